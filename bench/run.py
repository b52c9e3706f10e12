#!/usr/bin/env python3
"""Benchmark runner for the six programs.

Runs every workload at a ladder of sizes, each rung at least five times, and
writes a markdown table: median wall time, input MB/s, the ratio to the floor
(bench_floor, which only reads every byte with getchar_unlocked) on the same
input, for the workloads dominated by what they write also the output floor
(bench_output_floor, which only writes the program's output bytes with
putchar_unlocked) and the ratio to the sum of both floors, peak resident memory (ru_maxrss of the child) and the memory the data
model itself needs.

    python3 bench/run.py --small --out build/bench-small.md   # CI, well under a minute
    python3 bench/run.py --out bench/results.md               # full ladder, 10^3 .. 10^8 bytes
    python3 bench/run.py --compare bench/results.md           # top rungs against the saved table
    python3 bench/run.py --plot-only bench/results.md         # redraw bench/plots/ from a table

It needs only a fresh clone and stock tools: it configures build/release with
the release preset if that tree is missing and builds what it uses. Inputs are
generated deterministically (bench_generate, by seed) into build/bench-inputs/.
Times are medians over the repetitions, with the program and the floor run
alternately, because the machines are shared and noisy. A full run also draws
one log-log plot (SVG, with gnuplot) per program into plots/ beside --out.
"""

import argparse
import dataclasses
import datetime
import hashlib
import json
import math
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MB = 1e6
SEED = 1
# Inputs at or above this size are deleted after their rung unless
# --keep-inputs: they take a second to regenerate and a lot of disk to keep.
KEEP_LIMIT = 20_000_000


@dataclasses.dataclass
class Rung:
    generator: list  # bench_generate workload and parameters (seed added later)
    label: str  # the parameters as shown in the table


@dataclasses.dataclass
class Workload:
    name: str
    program: str
    note: str
    rungs: object  # function(small) -> list of Rung
    model: object  # function(meta) -> bytes the data model needs
    show_growth: bool = False
    # The output is large against the input: the rungs also run the output
    # floor on the program's own output.
    output_floor: bool = False


# ---------------------------------------------------------------- size ladders


def digits(n):
    return len(str(max(n - 1, 0)))


def byte_ladder(small, top=8):
    return [10**e for e in range(3, 7 if small else top + 1)]


def area_random_rungs(small):
    rungs = []
    for target in byte_ladder(small):
        # Five edges per area; an edge line is two ids, a space and a newline.
        n = 10
        for _ in range(4):
            n = max(10, int(target / (5 * (2 * digits(n) + 2))))
        k = max(1, min(256, n // 64))
        rungs.append(Rung(["area_random", n, 5 * n, k], f"n={n} edges={5 * n} k={k}"))
    return rungs


def area_star_rungs(small):
    rungs = []
    for target in byte_ladder(small):
        n = 10
        for _ in range(4):
            n = max(10, int(target / (digits(n) + 3)))
        rungs.append(Rung(["area_star", n, 8], f"n={n} k=8"))
    return rungs


def area_one_round_rungs(small):
    sizes = [1000, 10000, 100000] if small else [1000, 10000, 100000, 1000000]
    return [Rung(["area_one_round", n, 4 * n, 64], f"n={n} edges={4 * n} k=64") for n in sizes]


def area_path_rungs(small):
    sizes = [500, 1000, 2000] if small else [1000, 2000, 4000, 8000, 16000, 32000, 64000]
    return [Rung(["area_path", n, 2], f"n={n} k=2 rounds={(n - 1) // 2}") for n in sizes]


def leaf_shape(target):
    # Deepest tree (up to 20) whose distinct nodes fill at most half the input;
    # the other half are repeated lines.
    depth = 1
    while depth < 20 and 1.5 * 2 ** (depth + 1) * (depth + 3) <= target / 2:
        depth += 1
    lines = max(int(target / (depth + 2)), 2**depth)
    return depth, lines


def leaf_rungs(small, generator="leaf_tree"):
    rungs = []
    for target in byte_ladder(small):
        depth, lines = leaf_shape(target)
        rungs.append(Rung([generator, depth, lines], f"depth={depth} lines={lines}"))
    return rungs


def leaf_listed_rungs(small):
    return leaf_rungs(small, "leaf_tree_listed")


def leaf_trace_rungs(small):
    # The trace is some 30 times the input, so the ladder stops at 10^6 bytes.
    rungs = []
    for target in [10**3, 10**4, 10**5] if small else [10**3, 10**4, 10**5, 10**6]:
        depth, lines = leaf_shape(target)
        rungs.append(Rung(["leaf_tree", depth, lines], f"depth={depth} lines={lines}"))
    return rungs


def submatrix_matrix_rungs(small):
    rungs = []
    for target in byte_ladder(small):
        # A value is about 6.4 bytes (five digits, a sign half the time, a
        # separator); 6.25 makes the top rung n = 4000 (about 102 MB).
        n = min(4000, max(2, round((target / 6.25) ** 0.5)))
        k = min(1000, max(1, n // 4))
        rungs.append(Rung(["submatrix", n, k], f"n={n} k={k}"))
    return rungs


def submatrix_query_rungs(small):
    n = 100 if small else 1000
    counts = [10**2, 10**3, 10**4] if small else [10**3, 10**4, 10**5, 10**6]
    return [Rung(["submatrix", n, k], f"n={n} k={k}") for k in counts]


def submatrix_sorted_rungs(small):
    sizes = [16, 32, 64] if small else [32, 64, 128, 256]
    return [Rung(["submatrix_sorted", n], f"n={n} k={n * n}, ascending") for n in sizes]


def multiset_many_rungs(small):
    rungs = []
    for target in byte_ladder(small):
        # 1 .. 200 values of about 10.6 bytes: some 1070 bytes per multiset.
        m = max(1, int(target / 1070))
        ops = min(100, 4 * m)
        rungs.append(Rung(["multiset", m, 1, 200, 1000, ops], f"m={m} limit=1000 ops={ops}"))
    return rungs


def multiset_ops_rungs(small):
    rungs = []
    for target in byte_ladder(small):
        # 16 multisets; the limit grows with the input, so the merge steps
        # (operations times limit) grow with it too.
        limit = max(16, target // 100)
        count = max(1, limit // 4)
        ops = 2000
        rungs.append(
            Rung(["multiset", 16, count, count, limit, ops],
                 f"m=16 count={count} limit={limit} ops={ops}"))
    return rungs


def multiset_sorted_rungs(small):
    sizes = [1000, 2000, 4000] if small else [2000, 4000, 8000, 16000, 32000, 64000]
    return [Rung(["multiset_sorted", c], f"one multiset of {c}, ascending") for c in sizes]


# ------------------------------------------------------------ memory models
# Bytes the data model itself needs on LP64: `area` is three 32-bit words and
# a link (24 bytes), `neighbour` a 32-bit id and a 32-bit index (8 bytes, two
# an edge; the edges as read, 8 bytes each, are released before the nodes
# take their full size); `node` a byte and three 32-bit indices (16 bytes).


def area_model(meta):
    n, edges, k = meta["n"], meta["edges"], meta["k"]
    return 24 * n + 2 * 8 * edges + 2 * 4 * n + 3 * 4 * (n - k) + 2 * 4 * k


def heap_tree_model(meta):
    return 2 * 2 ** (max(meta["depth"], 3) + 1) + meta["depth"] + 2


def linked_tree_model(meta):
    return 16 * meta["nodes"] + meta["depth"] + 2


def submatrix_model(meta):
    n, k = meta["n"], meta["k"]
    return 8 * n * n + 8 * n + 8 * k


def multiset_model(meta):
    m, values, limit = meta["m"], meta["values"], meta["limit"]
    # Counted arrays, the pointer table, the flags, and the old and the new
    # result side by side inside a merge.
    return 4 * (values + m) + 8 * m + 4 * m + 2 * 4 * (min(limit, values) + 1)


WORKLOADS = [
    Workload("area_random", "area_election",
             "random connected graph, five edges per area, many headquarters (few rounds)",
             area_random_rungs, area_model),
    Workload("area_star", "area_election", "a star: area 0 and 7 leaves are headquarters",
             area_star_rungs, area_model),
    Workload("area_one_round", "area_election",
             "random graph, four edges per area, every area next to one of 64 headquarters: "
             "one round, every edge read and walked once",
             area_one_round_rungs, area_model),
    Workload("area_path", "area_election",
             "a path with a headquarters at each end: every round walks all areas, "
             "so time grows as n times the rounds (n^2 / 2)",
             area_path_rungs, area_model, show_growth=True),
    Workload("leaf_word_listed", "leaf_word",
             "bushy tree listed in depth-first order (a node before its subtree), the "
             "listing repeated: reading-dominated",
             leaf_listed_rungs, heap_tree_model),
    Workload("leaf_word", "leaf_word",
             "the same tree, lines in random order, half of them repeats: every line "
             "lands on a random node, so deep trees are bound by cache misses",
             leaf_rungs, heap_tree_model),
    Workload("leaf_word_linked_listed", "leaf_word_linked",
             "the inputs of leaf_word_listed", leaf_listed_rungs, linked_tree_model),
    Workload("leaf_word_linked", "leaf_word_linked",
             "the inputs of leaf_word (random order): each line walks its path from the "
             "root through nodes scattered over memory",
             leaf_rungs, linked_tree_model),
    Workload("leaf_word_trace", "leaf_word_trace",
             "the same inputs at moderate sizes (the trace is large)",
             leaf_trace_rungs, heap_tree_model, output_floor=True),
    Workload("submatrix_matrix", "submatrix_classes", "matrix-dominated: few queries",
             submatrix_matrix_rungs, submatrix_model),
    Workload("submatrix_queries", "submatrix_classes",
             "query-dominated: fixed matrix, many queries (sort and trace)",
             submatrix_query_rungs, submatrix_model, output_floor=True),
    Workload("submatrix_sorted", "submatrix_classes",
             "one-cell queries whose sums come in ascending order: the first-element "
             "pivot makes the sort of the sums quadratic",
             submatrix_sorted_rungs, submatrix_model, show_growth=True),
    Workload("multiset_many", "multiset_merge",
             "many multisets of 1 .. 200 values in random order, few operations",
             multiset_many_rungs, multiset_model),
    Workload("multiset_ops", "multiset_merge",
             "16 large multisets, 2000 operations at a large limit",
             multiset_ops_rungs, multiset_model),
    Workload("multiset_sorted", "multiset_merge",
             "one multiset given in ascending order: the first-element pivot makes "
             "the sort quadratic",
             multiset_sorted_rungs, multiset_model, show_growth=True),
]

# ------------------------------------------------------------------ building


def run_checked(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
    return result.returncode == 0


def build(build_dir, programs):
    """Configures the release tree if needed and builds the tools and programs.

    Returns the set of programs that built; a program whose folder is not there
    yet is reported as skipped instead of failing the whole run."""
    if not (build_dir / "CMakeCache.txt").exists():
        if build_dir == ROOT / "build" / "release":
            configure = ["cmake", "--preset", "release"]
        else:
            configure = ["cmake", "-S", str(ROOT), "-B", str(build_dir),
                         "-DCMAKE_BUILD_TYPE=Release"]
        if not run_checked(configure, cwd=ROOT):
            sys.exit("bench: configuring the release tree failed")
    jobs = str(os.cpu_count() or 2)
    tools = ["bench_generate", "bench_floor", "bench_output_floor", "bench_measure"]
    if not run_checked(["cmake", "--build", str(build_dir), "-j", jobs, "--target", *tools]):
        sys.exit("bench: building the benchmark tools failed")
    if run_checked(["cmake", "--build", str(build_dir), "-j", jobs, "--target", *programs]):
        return set(programs)
    built = set()
    for program in programs:
        if run_checked(["cmake", "--build", str(build_dir), "-j", jobs, "--target", program]):
            built.add(program)
        else:
            print(f"bench: {program} does not build; its workloads are skipped",
                  file=sys.stderr)
    return built


def compiler_summary(build_dir):
    cache = {}
    for line in (build_dir / "CMakeCache.txt").read_text().splitlines():
        if ":" in line and "=" in line and not line.startswith(("//", "#")):
            key, value = line.split("=", 1)
            cache[key.split(":", 1)[0]] = value
    compiler = cache.get("CMAKE_CXX_COMPILER", "?")
    build_type = cache.get("CMAKE_BUILD_TYPE", "")
    flags = (cache.get("CMAKE_CXX_FLAGS", "") + " " +
             cache.get(f"CMAKE_CXX_FLAGS_{build_type.upper()}", "")).strip()
    try:
        version = subprocess.run([compiler, "--version"], capture_output=True,
                                 text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        version = compiler
    return f"{version}; CMAKE_BUILD_TYPE={build_type}; flags: `{flags}`"


def cpu_summary():
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                return f"{line.split(':', 1)[1].strip()}, {os.cpu_count()} cores"
    except OSError:
        pass
    return f"{platform.processor() or platform.machine()}, {os.cpu_count()} cores"


# ------------------------------------------------------------------- running


def generate(tools, inputs_dir, rung):
    args = [str(a) for a in rung.generator]
    stem = "-".join(args) + f"-s{SEED}"
    path = inputs_dir / f"{stem}.in"
    meta_path = inputs_dir / f"{stem}.json"
    if path.exists() and meta_path.exists():
        return path, json.loads(meta_path.read_text())
    tmp = path.with_suffix(".tmp")
    with open(tmp, "wb") as out:
        result = subprocess.run([str(tools / "bench_generate"), args[0], str(SEED), *args[1:]],
                                stdout=out, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        sys.exit(f"bench: bench_generate {' '.join(args)} failed: {result.stderr}")
    meta = json.loads(result.stderr.strip().splitlines()[-1])
    tmp.rename(path)
    meta_path.write_text(json.dumps(meta))
    return path, meta


@dataclasses.dataclass
class Sample:
    seconds: float
    max_rss: int  # bytes
    status: int
    stderr: str


def run_once(tools, exe, input_path, timeout):
    with tempfile.TemporaryFile() as ferr:
        result = subprocess.run(
            [str(tools / "bench_measure"), str(int(timeout)), str(input_path), str(exe)],
            stdout=subprocess.PIPE, stderr=ferr, text=True)
        ferr.seek(0)
        err = ferr.read(400).decode("latin-1")
    if result.returncode != 0:
        return Sample(0, 0, -1, err)
    seconds, max_rss_kib, status = result.stdout.split()[:3]
    return Sample(float(seconds), int(max_rss_kib) * 1024, int(status), err)


@dataclasses.dataclass
class Row:
    label: str
    input_bytes: int
    seconds: float
    floor_seconds: float
    ratio: float  # median over the runs of program time / floor time of the same run
    peak: int
    model: int
    failure: str = ""
    # With the output floor: the output's size, the floor's median time and
    # the median over the runs of program time / (floor + output floor).
    output_bytes: int = 0
    output_floor_seconds: float = 0
    both_ratio: float = 0


def capture_output(exe, input_path, timeout):
    """Runs the program once with its output kept in a file beside the input,
    for the output floor to write. Returns the path, or None when the run
    fails."""
    out_path = input_path.with_name(f"{input_path.stem}.{exe.name}.out")
    with open(input_path, "rb") as source, open(out_path, "wb") as sink:
        try:
            result = subprocess.run([str(exe)], stdin=source, stdout=sink,
                                    stderr=subprocess.DEVNULL, timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
    return out_path if result.returncode == 0 else None


def measure(workload, rung, exe, floor, inputs_dir, tools, repeat, timeout, keep_inputs):
    path, meta = generate(tools, inputs_dir, rung)
    size = path.stat().st_size
    times, floor_times, ratios, peaks = [], [], [], []
    out_floor_times, both_ratios = [], []
    failure = ""
    output = capture_output(exe, path, timeout) if workload.output_floor else None
    if workload.output_floor and output is None:
        failure = "the run that keeps the output failed"
    for _ in range(repeat if not failure else 0):
        # The floors and the program back to back: the ratio of one run sees
        # the same load on the machine, which drifts between runs.
        base = run_once(tools, floor, path, timeout)
        if output is not None:
            out_base = run_once(tools, tools / "bench_output_floor", output, timeout)
        sample = run_once(tools, exe, path, timeout)
        if sample.status != 0:
            failure = f"exit status {sample.status}: {sample.stderr.strip()[:120]}"
            break
        floor_times.append(base.seconds)
        times.append(sample.seconds)
        ratios.append(sample.seconds / base.seconds)
        peaks.append(sample.max_rss)
        if output is not None:
            out_floor_times.append(out_base.seconds)
            both_ratios.append(sample.seconds / (base.seconds + out_base.seconds))
    output_bytes = output.stat().st_size if output is not None else 0
    if not keep_inputs:
        if size >= KEEP_LIMIT:
            path.unlink()
        if output is not None and output_bytes >= KEEP_LIMIT:
            output.unlink()
    if failure:
        return Row(rung.label, size, 0, 0, 0, 0, workload.model(meta), failure)
    row = Row(rung.label, size, statistics.median(times), statistics.median(floor_times),
              statistics.median(ratios), max(peaks), workload.model(meta))
    if output is not None:
        row.output_bytes = output_bytes
        row.output_floor_seconds = statistics.median(out_floor_times)
        row.both_ratio = statistics.median(both_ratios)
    return row


# ------------------------------------------------------------------- output


def fmt_bytes(n):
    return f"{n / MB:.3f}" if n < 10 * MB else f"{n / MB:.1f}"


def fmt_seconds(s):
    return f"{s * 1000:.2f} ms" if s < 1 else f"{s:.3f} s"


def table(workload, rows):
    head = ["parameters", "input MB", "median", "MB/s", "floor", "× floor", "peak MB",
            "model MB", "(peak − base) / model"]
    if workload.show_growth:
        head.append("× previous rung")
    if workload.output_floor:
        head += ["output MB", "out floor", "× both floors"]
    lines = [f"### {workload.name} (`{workload.program}`)", "", workload.note, "",
             "| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    # The process baseline (C and C++ runtime, stdio buffers): the program's
    # peak beyond its model on the workload's smallest rung. (A large run may
    # peak below model + base: pages of a buffer it never touches take nothing.)
    measured = [row for row in rows if not row.failure]
    base = measured[0].peak - measured[0].model if measured else 0
    previous = None
    for row in rows:
        if row.failure:
            cells = [row.label, fmt_bytes(row.input_bytes), f"FAILED: {row.failure}"]
            cells += [""] * (len(head) - len(cells))
            lines.append("| " + " | ".join(cells) + " |")
            previous = None
            continue
        cells = [
            row.label,
            fmt_bytes(row.input_bytes),
            fmt_seconds(row.seconds),
            f"{row.input_bytes / MB / row.seconds:.0f}",
            fmt_seconds(row.floor_seconds),
            f"{row.ratio:.2f}",
            fmt_bytes(row.peak),
            fmt_bytes(row.model),
            f"{(row.peak - base) / row.model:.2f}" if row.model >= MB else "",
        ]
        if workload.show_growth:
            cells.append(f"{row.seconds / previous.seconds:.2f}" if previous else "")
        if workload.output_floor:
            cells += [fmt_bytes(row.output_bytes), fmt_seconds(row.output_floor_seconds),
                      f"{row.both_ratio:.2f}"]
        lines.append("| " + " | ".join(cells) + " |")
        previous = row
    return lines


# ------------------------------------------------------------ saved tables


@dataclasses.dataclass
class SavedRow:
    label: str
    input_bytes: int
    seconds: float
    floor_seconds: float
    ratio: float


def parse_seconds(text):
    value, unit = text.split()
    return float(value) / 1000 if unit == "ms" else float(value)


def read_table(path):
    """Reads a table written by this runner: workload name -> its measured rows
    (failed rows are left out). The input size keeps the table's rounding."""
    saved = {}
    rows = None
    for line in path.read_text().splitlines():
        heading = re.match(r"### (\S+) \(`", line)
        if heading:
            rows = saved.setdefault(heading.group(1), [])
            continue
        if rows is None or not line.startswith("| ") or line.startswith("| parameters "):
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 6 or cells[2].startswith("FAILED"):
            continue
        try:
            rows.append(SavedRow(cells[0], round(float(cells[1]) * MB),
                                 parse_seconds(cells[2]), parse_seconds(cells[4]),
                                 float(cells[5])))
        except ValueError:
            continue
    return saved


# ------------------------------------------------------------------ compare
SLOWER = 1.20  # a row this much slower than the saved one is marked


def compare_table(saved_path, results):
    """Markdown table of the new rows against the saved ones, rung by rung."""
    saved = read_table(saved_path)
    head = ["workload", "parameters", "saved", "new", "new / saved", "floor saved",
            "floor new", "floor new / saved", "× floor saved", "× floor new", ""]
    lines = [f"Comparison with `{saved_path}` (more than {SLOWER - 1:.0%} slower is marked).",
             "", "| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    time_ratios, floor_ratios, slower = [], [], 0
    for workload, rows in results:
        old_rows = {row.label: row for row in saved.get(workload.name, [])}
        for row in rows:
            old = old_rows.get(row.label)
            if row.failure or old is None:
                note = f"FAILED: {row.failure}" if row.failure else "not in the saved table"
                cells = [workload.name, row.label, note] + [""] * (len(head) - 3)
                lines.append("| " + " | ".join(cells) + " |")
                continue
            time_ratio = row.seconds / old.seconds
            floor_ratio = row.floor_seconds / old.floor_seconds
            time_ratios.append(time_ratio)
            floor_ratios.append(floor_ratio)
            mark = ""
            if time_ratio > SLOWER:
                slower += 1
                mark = "**slower**"
            lines.append("| " + " | ".join([
                workload.name, row.label, fmt_seconds(old.seconds), fmt_seconds(row.seconds),
                f"{time_ratio:.2f}", fmt_seconds(old.floor_seconds),
                fmt_seconds(row.floor_seconds), f"{floor_ratio:.2f}", f"{old.ratio:.2f}",
                f"{row.ratio:.2f}", mark]) + " |")
    lines.append("")
    if floor_ratios:
        lines.append(
            f"{slower} of {len(time_ratios)} rows more than {SLOWER - 1:.0%} slower. Median "
            f"new / saved: program {statistics.median(time_ratios):.2f}, floor "
            f"{statistics.median(floor_ratios):.2f} (a floor well away from 1.00 means the "
            "machine, not the program, changed speed; then read the `× floor` columns).")
    else:
        lines.append("No row of this run is in the saved table.")
    return lines


# -------------------------------------------------------------------- plots
# One SVG per program: median time against input size on log-log axes, each
# workload solid and its floor dashed in the same colour, so that a straight
# line's slope is the growth (1 linear, 2 quadratic; the guide shows both).
COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e"]
SIZE_UNITS = [(1e9, "GB"), (1e6, "MB"), (1e3, "kB"), (1, "B")]
TIME_UNITS = [(1, "s"), (1e-3, "ms"), (1e-6, "µs")]


def decade_label(value, units):
    for scale, unit in units:
        if value >= scale * 0.999:
            return f"{value / scale:.0f} {unit}"
    scale, unit = units[-1]
    return f"{value / scale:g} {unit}"


def decade_tics(low, high, units):
    tics = []
    for e in range(low, high + 1):
        tics.append(f'"{decade_label(10.0**e, units)}" {10.0**e:.0e}')
    return "(" + ", ".join(tics) + ")"


def gnuplot_script(program, series, svg):
    """series: list of (workload name, [(input bytes, seconds, floor seconds)])."""
    sizes = [p[0] for _, points in series for p in points]
    times = [t for _, points in series for p in points for t in p[1:]]
    # A margin of a fifth of a decade around the data; tics on the decades.
    x_min, x_max = math.log10(min(sizes)) - 0.2, math.log10(max(sizes)) + 0.2
    y_min, y_max = math.log10(min(times)) - 0.2, math.log10(max(times)) + 0.2
    # Room for the slope guide above the data and for a decade tic on each axis.
    x_max = max(x_max, x_min + 1.4)
    y_max = max(y_max, y_min + 3.2)
    x_low, x_high = math.ceil(x_min), math.floor(x_max)
    y_low, y_high = math.ceil(y_min), math.floor(y_max)
    lines = [
        f'set terminal svg size 720,480 fixed noenhanced font "sans,12" background "white"',
        f'set output "{svg}"',
        "set encoding utf8",
        f'set title "{program}: median wall time against input size"',
        "set logscale xy",
        f"set xrange [{10**x_min:.3g}:{10**x_max:.3g}]",
        f"set yrange [{10**y_min:.3g}:{10**y_max:.3g}]",
        f"set xtics {decade_tics(x_low, x_high, SIZE_UNITS)}",
        f"set ytics {decade_tics(y_low, y_high, TIME_UNITS)}",
        "set mxtics 10",
        "set mytics 10",
        'set xlabel "input size (dashed: the floor on the same inputs)"',
        'set ylabel "median wall time"',
        'set grid xtics ytics lc rgb "#dddddd" lw 1 lt 1',
        "set key outside below center horizontal width 2",
        "set border 3",
        "set tics nomirror",
    ]
    # Slope guide in the top-left corner: one decade of input against one
    # decade (linear) and two decades (quadratic) of time.
    gx, gy = 10 ** (x_min + 0.15), 10 ** (y_max - 2.2)
    for slope, text in ((1, "linear"), (2, "quadratic")):
        lines.append(f'set arrow from {gx:.4g},{gy:.4g} to {gx * 10:.4g},{gy * 10**slope:.4g} '
                     'nohead lc rgb "#888888" lw 1 dt 3')
        lines.append(f'set label "{text}" at {gx * 10 * 1.15:.4g},{gy * 10**slope:.4g} '
                     'tc rgb "#888888"')
    plots = []
    for index, (name, points) in enumerate(series):
        lines.append(f"${name} << EOD")
        lines += [f"{b} {t:.4g} {f:.4g}" for b, t, f in points]
        lines.append("EOD")
        colour = COLOURS[index % len(COLOURS)]
        plots.append(f'${name} using 1:2 with linespoints lc rgb "{colour}" lw 2 pt 7 '
                     f'ps 0.6 title "{name}"')
        plots.append(f'${name} using 1:3 with lines lc rgb "{colour}" lw 1.5 dt 2 notitle')
    lines.append("plot " + ", \\\n     ".join(plots))
    return "\n".join(lines) + "\n"


def find_gnuplot():
    """The gnuplot binary; None, after one line saying what provides it, when
    it is missing (the plots are then skipped)."""
    found = shutil.which("gnuplot")
    if not found:
        print("bench: plots skipped: gnuplot is missing: run ./setup.sh --bench "
              "(Debian package gnuplot-nox)", file=sys.stderr)
    return found


def write_plots(table_path, series_by_workload):
    """Draws plots/<program>.svg beside table_path from
    {workload name: [(input bytes, seconds, floor seconds)]}."""
    families = {}
    for workload in WORKLOADS:
        # Log axes: a zero (a time below the table's rounding) has no place.
        points = [p for p in series_by_workload.get(workload.name, []) if min(p) > 0]
        if points:
            families.setdefault(workload.program, []).append((workload.name, points))
    if not families:
        print(f"bench: no measured rows to plot for {table_path}", file=sys.stderr)
        return
    gnuplot = find_gnuplot()
    if not gnuplot:
        return
    plots_dir = table_path.parent / "plots"
    plots_dir.mkdir(parents=True, exist_ok=True)
    for program, series in families.items():
        svg = plots_dir / f"{program}.svg"
        script = gnuplot_script(program, series, svg.name)
        result = subprocess.run([gnuplot], input=script, capture_output=True, text=True,
                                cwd=plots_dir)
        if result.returncode != 0:
            print(f"bench: gnuplot failed on {svg}: {result.stderr.strip()}", file=sys.stderr)
            continue
        print(f"bench: wrote {svg}", file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--small", action="store_true",
                        help="short ladders (up to about 10^6 bytes), for CI; draws no plots")
    parser.add_argument("--out", type=Path, help="markdown file to write")
    parser.add_argument("--build-dir", type=Path, default=ROOT / "build" / "release")
    parser.add_argument("--repeat", type=int,
                        help="runs per rung, at least 3 (default: 5 with --small or "
                        "--compare, else 7)")
    parser.add_argument("--only", action="append", default=[],
                        help="run only workloads whose name starts with this (repeatable)")
    parser.add_argument("--last", type=int, default=0,
                        help="run only the last N rungs of each ladder (--compare: default 2)")
    parser.add_argument("--timeout", type=float, default=120, help="seconds per run")
    parser.add_argument("--no-build", action="store_true",
                        help="use the binaries already in the build tree as they are")
    parser.add_argument("--keep-inputs", action="store_true",
                        help="keep inputs of 20 MB and more after their rung")
    parser.add_argument("--compare", type=Path, metavar="TABLE",
                        help="rerun the top rungs and print each against this saved table "
                        "(--out then writes the comparison)")
    parser.add_argument("--no-plots", action="store_true",
                        help="draw no plots beside --out")
    parser.add_argument("--plot-only", type=Path, metavar="TABLE",
                        help="run nothing: draw the plots of a saved table into plots/ "
                        "beside it")
    args = parser.parse_args()
    if args.plot_only:
        if not args.plot_only.is_file():
            parser.error(f"--plot-only: no table at {args.plot_only}")
        saved = read_table(args.plot_only)
        write_plots(args.plot_only, {
            name: [(row.input_bytes, row.seconds, row.floor_seconds) for row in rows]
            for name, rows in saved.items()})
        return 0
    if args.compare:
        if not args.compare.is_file():
            parser.error(f"--compare: no table at {args.compare}")
        if args.out and args.out.resolve() == args.compare.resolve():
            parser.error("--out would overwrite the table compared with")
        if not args.last:
            args.last = 2
    if args.repeat is None:
        args.repeat = 5 if args.small or args.compare else 7
    if args.repeat < 3:
        parser.error("--repeat must be at least 3")

    build_dir = args.build_dir.resolve()
    workloads = [w for w in WORKLOADS
                 if not args.only or any(w.name.startswith(o) for o in args.only)]
    programs = sorted({w.program for w in workloads})
    if args.no_build:
        built = {p for p in programs if (build_dir / "bin" / p).exists()}
    else:
        built = build(build_dir, programs)
    tools = build_dir / "bench"
    digest = hashlib.sha256((ROOT / "bench" / "generate.cpp").read_bytes()).hexdigest()[:10]
    inputs_dir = ROOT / "build" / "bench-inputs" / digest
    inputs_dir.mkdir(parents=True, exist_ok=True)

    started = time.monotonic()
    out = [
        "# Benchmark results",
        "",
        f"{'Small' if args.small else 'Full'} run of `bench/run.py`, "
        f"{datetime.date.today().isoformat()}, {args.repeat} runs per rung, seed {SEED}.",
        f"Machine: {cpu_summary()}. Compiler: {compiler_summary(build_dir)}.",
        "Reproduce: `python3 bench/run.py --out bench/results.md` (it configures and builds "
        "build/release if needed; `--only NAME` and `--last N` run a part).",
        "",
        "Columns: `median` is the median wall time of the program, `MB/s` input megabytes "
        "(10^6 bytes) per second of it, `floor` the median time of `bench_floor` (reads every "
        "byte with getchar_unlocked and nothing else) on the same input, `× floor` the median, "
        "over the runs, of the program's time over the floor's time in the same run (the two "
        "run back to back, so each ratio sees one load of the machine). `peak MB` is the largest ru_maxrss over the runs; `model MB` what the data "
        "model itself needs; `base` is the program's peak beyond its model on the smallest "
        "rung (the C and C++ runtime and stdio buffers, some 3 MB), so the last column is "
        "1.00 when the program takes nothing beyond its data (shown from a 1 MB model up). "
        "Output goes to /dev/null. Where the output is large against the input "
        "(leaf_word_trace, submatrix_queries), `output MB` is its size, `out floor` the median "
        "time of `bench_output_floor` (writes the program's output bytes with putchar_unlocked "
        "and nothing else, taking them in first with a few large reads), run in the same runs, "
        "and `× both floors` the median of the program's time over the sum of the two floors.",
        "",
    ]
    failed = False
    results = []
    for workload in workloads:
        if workload.program not in built:
            out += [f"### {workload.name} (`{workload.program}`)", "",
                    "skipped: the program does not build yet", ""]
            continue
        exe = build_dir / "bin" / workload.program
        rows = []
        for rung in workload.rungs(args.small)[-args.last if args.last else 0:]:
            print(f"bench: {workload.name} {rung.label}", file=sys.stderr, flush=True)
            row = measure(workload, rung, exe, tools / "bench_floor", inputs_dir, tools,
                          args.repeat, args.timeout, args.keep_inputs)
            failed |= bool(row.failure)
            rows.append(row)
        out += table(workload, rows) + [""]
        results.append((workload, rows))
    out.append(f"Total time of this run: {time.monotonic() - started:.0f} s.")
    if args.compare:
        out = compare_table(args.compare, results)
    text = "\n".join(out) + "\n"
    if args.out:
        args.out.parent.mkdir(parents=True, exist_ok=True)
        args.out.write_text(text)
        if not (args.compare or args.small or args.no_plots):
            write_plots(args.out, {
                workload.name: [(row.input_bytes, row.seconds, row.floor_seconds)
                                for row in rows if not row.failure]
                for workload, rows in results})
    print(text)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
