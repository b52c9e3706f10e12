#!/usr/bin/env python3
"""Whole-tool tests of suite_gen and suite_check.

  check_tools.py fault BIN_DIR FAULTY PROGRAM FAULT KIND [OPTION...]
      suite_check PROGRAM [OPTION...] -- FAULTY PROGRAM FAULT must find a
      difference of the kind KIND ("wrong output", "crash", "too slow", ...)
      and save an input that
        - still shows that difference when checked again (--inputs);
        - is minimal: removing any single element the shrinker knows how to
          remove (an edge, an area, a candidate; a line, a node of a path,
          an ignored byte; a query, a row and its column; an operation, a
          multiset, a value, one from the limit) makes every difference
          disappear, the reductions being made here from the file alone;
      and the report and the saved input are the same with --jobs 1 and
      --jobs 4. An input of --shape errors loses single bytes instead. With
      --shrink-time the shrinking stops at a time, so only the kind and the
      saved input's difference are checked.

  check_tools.py agree BIN_DIR PROGRAM CASES [OPTION...] -- COMMAND...
  check_tools.py agree BIN_DIR PROGRAM CASES COMMAND...
      suite_check PROGRAM --cases CASES [OPTION...] finds no difference with
      COMMAND (our installed program, a model; --shape errors, --stderr).

  check_tools.py growth BIN_DIR PROGRAM VERDICT RUNS [OPTION...] -- COMMAND...
      suite_check PROGRAM --growth [OPTION...] -- COMMAND, RUNS times: each
      run reports VERDICT ("too fast": status 1, "grows too fast" and the
      input of the top size saved; "same": status 0 and never "grows too
      fast"), after the table of sizes and both times.

  check_tools.py generators BIN_DIR PROGRAM
      Two runs of suite_gen --count --out with the same arguments write the
      same files; the installed program answers every input with status 0,
      prints the .out file byte for byte and writes nothing to standard error
      but area_election's one warning line; suite_gen PROGRAM --seed S
      --shape X --size Z writes the input a report names by them; a test set
      of --shape errors holds inputs answered with status 1, with the .out
      and the one-line .err beside each.

  check_tools.py hostile PART BIN_DIR HOSTILE
      suite_check against the commands of HOSTILE (tests/support/
      hostile_command.cpp), PART one of:
        table   processes that leave the command's group and session, with
                their streams closed or holding standard output, and one that
                holds it from the group: the expected verdict and report line,
                the same with --jobs 1 and 8, and no such process left after;
        killed  suite_check killed by SIGKILL, then by SIGTERM, while commands
                run and have left processes outside their group: none is left;
        nproc   under a limit of processes (as another user, since root has
                none): no thread, then no command, can be made; one line and
                status 3 (skipped, status 77, when not root); suite_grade,
                which can make no thread to shrink with either, gives each
                submission its row;
        memory  an endless writer at --jobs 64: suite_check's peak memory is less
                than 1 MiB a job above its peak against a sound solution; a
                command's peak is its own, not suite_check's memory before
                its exec, so a large input held is no memory limit for it.

  check_tools.py reports BIN_DIR FAULTY
      The line under "no difference" says what was covered (shapes, sizes,
      how far the inputs reach, their bytes), for generated cases and files;
      a run that the --shrink-time limit cut short is no verdict.

  check_tools.py files BIN_DIR
      The tools' lines about files: a file of --inputs that cannot be read
      and a --save file that cannot be written are named with the reason;
      names of files and commands with control bytes in them are shown as
      visible text in the report and in the error lines.

  check_tools.py closed-pipe BIN_DIR PROGRAM...
      On a standard output whose reader has gone, each program and suite_gen
      end by SIGPIPE with nothing on standard error, as filters do, and
      suite_check (which ignores SIGPIPE) says it cannot write standard
      output, with status 1.
"""
import json
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from model_solution import parse_area_input

# The deepest path of leaf_word and leaf_word_trace: heap_max_depth of
# leaf_word/heap_tree.hpp.
HEAP_DEPTH_LIMIT = 30


def run(command, timeout=600, **kwargs):
    return subprocess.run(command, capture_output=True, timeout=timeout, **kwargs)


class Failed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failed(message)


# ------------------------------------------------- reductions of a saved input
# Each family's input is read back as suite_gen writes it, and every single
# element is removed in turn; a removal that would leave the grammar is skipped.


def area_removals(data):
    n, edges, hq = parse_area_input(data)
    k = len(hq)

    def text(n, edges, hq):
        lines = ["%d" % n] + ["%d %d" % e for e in edges] + ["-1 -1", "%d" % len(hq),
                                                              " ".join(map(str, hq))]
        return ("\n".join(lines) + "\n").encode()

    for i in range(len(edges)):
        yield text(n, edges[:i] + edges[i + 1:], hq)
    if k > 1:
        for i in range(k):
            yield text(n, edges, hq[:i] + hq[i + 1:])
    for v in range(n):
        kept_hq = [h - (h > v) for h in hq if h != v]
        if n > 1 and kept_hq:
            yield text(n - 1, [(a - (a > v), b - (b > v)) for a, b in edges if v not in (a, b)],
                       kept_hq)


def leaf_lines(data):
    """The lines of a leaf-word input as (forgotten, label, path, tail, rows),
    rows being the rows of one path letter (or none) that follow the line;
    bytes before the first label are returned apart."""
    final_newline = data.endswith(b"\n")
    first = re.search(rb"[a-z]", data)
    lead, data = (data[:first.start()], data[first.start():]) if first else (data, b"")
    rows = data.split(b"\n")
    if final_newline:
        rows.pop()
    lines = []
    for row in rows:
        if lines and row in (b"", b"L", b"R"):
            lines[-1][4].append(row)
            continue
        last = max(i for i, c in enumerate(row) if 97 <= c <= 122)
        forgotten, label, rest = row[:last], row[last:last + 1], row[last + 1:]
        if rest[:1] == b" " and rest[1:2] in (b"L", b"R"):
            rest = rest[1:]
        path = re.match(rb"[LR]*", rest).group(0)
        lines.append((forgotten, label, path, rest[len(path):], []))
    return lead, lines, final_newline


def leaf_text(lead, lines, final_newline):
    rows = []
    for forgotten, label, path, tail, more in lines:
        rows.append(forgotten + label + (b" " + path if path else b"") + tail)
        rows += more
    return lead + b"\n".join(rows) + (b"\n" if final_newline else b"")


def leaf_sound(lines, limit):
    paths = {path for _, _, path, _, _ in lines}
    return bool(lines) and all(
        len(path) + sum(len(r) for r in more) <= limit for _, _, path, _, more in lines) and \
        all(not p or p[:-1] in paths for p in paths)


def some(count):
    """The indices of a list to remove one at a time: all of a short one, the
    first, middle and last of a long one (a chain of 10^4 rows whose fault
    needs all of them)."""
    return range(count) if count <= 50 else (0, count // 2, count - 1)


def leaf_removals(data, limit):
    lead, lines, final_newline = leaf_lines(data)
    candidates = []
    for i in range(len(lines)):
        candidates.append(lines[:i] + lines[i + 1:])
    for node in sorted({path for _, _, path, _, _ in lines if path}):
        # The node goes, its subtree moves up one level into its place.
        candidates.append([(forgotten, label, path[:len(node) - 1] + path[len(node):]
                            if path.startswith(node) else path, tail, more)
                           for forgotten, label, path, tail, more in lines if path != node])
    for i, (forgotten, label, path, tail, more) in enumerate(lines):
        for j in range(len(tail)):
            candidates.append(lines[:i] + [(forgotten, label, path, tail[:j] + tail[j + 1:], more)]
                              + lines[i + 1:])
        for j in some(len(more)):
            candidates.append(lines[:i] + [(forgotten, label, path, tail, more[:j] + more[j + 1:])]
                              + lines[i + 1:])
        if forgotten:
            candidates.append(lines[:i] + [(b"", label, path, tail, more)] + lines[i + 1:])
    texts = [leaf_text(lead, c, final_newline) for c in candidates if leaf_sound(c, limit)]
    return texts + ([leaf_text(b"", lines, final_newline)] if lead else [])


def byte_removals(data):
    """An input outside the grammar loses any one byte."""
    return [data[:i] + data[i + 1:] for i in range(len(data))]


def submatrix_removals(data):
    numbers = [int(t) for t in data.split()]
    n, k = numbers[0], numbers[1]
    values = numbers[2:2 + n * n]
    queries = [numbers[2 + n * n + 4 * q:6 + n * n + 4 * q] for q in range(k)]

    def text(n, values, queries):
        rows = ["%d %d" % (n, len(queries))]
        rows += [" ".join(map(str, values[r * n:(r + 1) * n])) for r in range(n)]
        rows += [" ".join(map(str, q)) for q in queries]
        return ("\n".join(rows) + "\n").encode()

    def side(low, high, gone):
        if low > high:  # in reverse order: each corner to a kept index
            return min(low - (low > gone), n - 2), min(high - (high > gone), n - 2)
        new_low = low - (low > gone)
        new_high = high - (high >= gone)
        return (new_low, new_high) if new_low <= new_high else None

    for q in range(k):
        yield text(n, values, queries[:q] + queries[q + 1:])
    for gone in range(n if n > 1 else 0):
        kept = [values[r * n + c] for r in range(n) for c in range(n) if gone not in (r, c)]
        moved = []
        for top, left, bottom, right in queries:
            rows, cols = side(top, bottom, gone), side(left, right, gone)
            if rows and cols:
                moved.append([rows[0], cols[0], rows[1], cols[1]])
        yield text(n - 1, kept, moved)


def multiset_removals(data):
    numbers = [int(t) for t in data.split()]
    m, limit, ops = numbers[:3]
    at, multisets = 3, []
    for _ in range(m):
        multisets.append(numbers[at + 1:at + 1 + numbers[at]])
        at += 1 + numbers[at]
    operations = [numbers[at + 2 * i:at + 2 * i + 2] for i in range(ops)]

    def text(limit, multisets, operations):
        rows = ["%d %d %d" % (len(multisets), limit, len(operations))]
        rows += [" ".join(map(str, [len(s)] + s)) for s in multisets]
        rows += ["%d %d" % tuple(op) for op in operations]
        return ("\n".join(rows) + "\n").encode()

    for i in range(ops):
        yield text(limit, multisets, operations[:i] + operations[i + 1:])
    for i in range(m if m > 1 else 0):
        yield text(limit, multisets[:i] + multisets[i + 1:],
                   [[a - (a > i), b - (b > i)] for a, b in operations if i not in (a, b)])
    for i, values in enumerate(multisets):
        for j in range(len(values)):
            yield text(limit, multisets[:i] + [values[:j] + values[j + 1:]] + multisets[i + 1:],
                       operations)
    if limit > 0:
        yield text(limit - 1, multisets, operations)


def removals(program, data, options):
    if "errors" in options:
        return byte_removals(data)
    if program == "area_election":
        return list(area_removals(data))
    if program.startswith("leaf_word"):
        limit = 10**9 if program == "leaf_word_linked" else HEAP_DEPTH_LIMIT
        return list(leaf_removals(data, limit))
    if program == "submatrix_classes":
        return list(submatrix_removals(data))
    return list(multiset_removals(data))


# ------------------------------------------------------------------ the checks


def check_fault(bin_dir, faulty, program, fault, kind, options):
    suite_check = os.path.join(bin_dir, "suite_check")
    solution = ["--", faulty, program, fault]
    reports = []
    with tempfile.TemporaryDirectory() as work:
        for jobs in ("4", "1") if "--shrink-time" not in options else ("4",):
            saved = os.path.join(work, "failure-%s.in" % jobs)
            proc = run([suite_check, program, *options, "--jobs", jobs, "--save", saved,
                        *solution])
            report = proc.stdout.decode("latin-1")
            expect(proc.returncode == 1, "suite_check --jobs %s exits with %d, not 1:\n%s%s"
                   % (jobs, proc.returncode, report, proc.stderr.decode("latin-1")))
            expect(report.startswith(program + ": case ") and
                   report.split("\n")[0].endswith(" differs: " + kind),
                   "the report does not name a difference of kind %r:\n%s" % (kind, report))
            with open(saved, "rb") as f:
                reports.append((report.replace(saved, "FILE"), f.read()))
        expect(len(reports) == 1 or reports[0] == reports[1],
               "--jobs 4 and --jobs 1 differ:\n%s\n%s" % (reports[0][0], reports[-1][0]))
        report, smallest = reports[0]
        print(report)

        again = os.path.join(work, "again")
        os.mkdir(again)
        with open(os.path.join(again, "smallest.in"), "wb") as f:
            f.write(smallest)
        proc = run([suite_check, program, "--inputs", again, "--save",
                    os.path.join(work, "again.in"), *without_generation(options), *solution])
        expect(proc.returncode == 1 and (" differs: " + kind + "\n").encode() in proc.stdout,
               "the saved input, checked again, does not differ in the same way:\n%s"
               % proc.stdout.decode("latin-1"))

        if "--shrink-time" in options:
            # A shrink bound by time stops where it stands, so neither the same
            # result for any --jobs nor a minimal input is to be had.
            print("shrinking bound by --shrink-time: neither minimality nor --jobs checked")
            return
        smaller = removals(program, smallest, options)
        if not smaller:
            print("the saved input has no element left to remove")
            return
        folder = os.path.join(work, "smaller")
        os.mkdir(folder)
        for i, data in enumerate(smaller):
            with open(os.path.join(folder, "%04d.in" % i), "wb") as f:
                f.write(data)
        proc = run([suite_check, program, "--inputs", folder, "--save",
                    os.path.join(work, "smaller.in"), *without_generation(options), *solution])
        expect(proc.returncode == 0,
               "the saved input is not minimal: an input with one element less still "
               "differs:\n%s" % proc.stdout.decode("latin-1"))
        print("%d inputs with one element less show no difference" % len(smaller))


def without_generation(options):
    """The options that --inputs takes too."""
    kept, i = [], 0
    while i < len(options):
        if options[i] in ("--timeout", "--shrink-time"):
            kept += options[i:i + 2]
            i += 1
        elif options[i] == "--stderr":
            kept.append(options[i])
        i += 1
    return kept


COVERED = re.compile(rb"  covered: all \d+ shapes; [^\n]+; \d+ to \d+ bytes\n")
# The errors shape's inputs have bytes but no size.
COVERED_ONE_SHAPE = re.compile(rb"  covered: shape [a-z0-9-]+(; [^\n]+)?; \d+ to \d+ bytes\n")


def check_agree(bin_dir, program, cases, command):
    options = command[:command.index("--")] if "--" in command else []
    command = command[len(options) + 1:] if "--" in command else command
    proc = run([os.path.join(bin_dir, "suite_check"), program, "--cases", cases, *options, "--",
                *command])
    first = b"%s: no difference in %s cases\n" % (program.encode(), cases.encode())
    covered = COVERED if "--shape" not in options else COVERED_ONE_SHAPE
    expect(proc.returncode == 0 and proc.stdout.startswith(first) and
           covered.fullmatch(proc.stdout[len(first):]),
           "suite_check finds a difference (status %d):\n%s%s"
           % (proc.returncode, proc.stdout.decode("latin-1"), proc.stderr.decode("latin-1")))


def check_reports(bin_dir, faulty):
    """What suite_check says of a run: the summary of what was covered, the
    shrink line when the --shrink-time limit cuts the runs it started."""
    suite_check = os.path.join(bin_dir, "suite_check")
    with tempfile.TemporaryDirectory() as work:
        # Files, whose measures are fixed; one of them not in the form
        # suite_gen writes (two spaces).
        for program, files, covered in [
                ("area_election", [b"3\n0 1\n1 2\n-1 -1\n1\n0\n", b"1\n-1 -1\n1\n0\n",
                                   b"4\n0 1\n-1 -1\n2\n0 1\n"],
                 b"1 to 4 areas, up to 2 rounds; 12 to 20 bytes"),
                ("leaf_word_linked", [b"a\nb L\nc LR\n"], b"depth 2, up to 3 lines; 11 bytes"),
                ("submatrix_classes", [b"2 1\n1 2\n3 4\n0 0 1 1\n"],
                 b"side 2, up to 1 query; 20 bytes"),
                ("multiset_merge", [b"1 0 0\n0\n", b"1  0 0\n0\n", b"2 3 1\n1 7\n0\n0 1\n"],
                 b"1 to 2 multisets, up to 1 operation; 1 file not in the form suite_gen "
                 b"writes; 8 to 16 bytes")]:
            folder = os.path.join(work, program)
            os.mkdir(folder)
            for i, data in enumerate(files):
                with open(os.path.join(folder, "%d.in" % i), "wb") as f:
                    f.write(data)
            proc = run([suite_check, program, "--inputs", folder, "--",
                        os.path.join(bin_dir, program)])
            stdout = b"%s: no difference in %d case%s\n  covered: %s\n" % (
                program.encode(), len(files), b"" if len(files) == 1 else b"s", covered)
            expect(proc.returncode == 0 and proc.stdout == stdout,
                   "%s --inputs: status %d, and\n%s" % (program, proc.returncode,
                                                        proc.stdout.decode("latin-1")))

        # Generated cases: the shapes tried, the sizes and the reach.
        for args, pattern in [
                (["area_election", "--cases", "1"],
                 rb"area_election: no difference in 1 case\n"
                 # a single case has the largest size
                 rb"  covered: shape random; 6 areas, up to \d+ rounds?; \d+ bytes\n"),
                (["area_election", "--cases", "3", "--shape", "path", "--size", "9"],
                 rb"area_election: no difference in 3 cases\n"
                 rb"  covered: shape path; 1 to [7-9] areas, up to \d rounds?; 12 to \d+ bytes\n"),
                (["leaf_word_linked", "--shape", "deep", "--cases", "2", "--size", "200"],
                 rb"leaf_word_linked: no difference in 2 cases\n"
                 rb"  covered: shape deep; depth \d+ to \d{4,}, up to \d+ lines; \d+ to \d+ bytes\n"),
                (["submatrix_classes", "--cases", "4"],
                 rb"submatrix_classes: no difference in 4 cases\n"
                 rb"  covered: shapes random, zeros, all-equal, extreme \(4 of \d+\); sides 1 to "
                 rb"\d, up to \d+ quer(y|ies); \d+ to \d+ bytes\n")]:
            proc = run([suite_check, *args, "--", os.path.join(bin_dir, args[0])])
            expect(proc.returncode == 0 and re.fullmatch(pattern, proc.stdout),
                   "%r: status %d, and\n%s" % (args, proc.returncode,
                                               proc.stdout.decode("latin-1")))

        # Every reduction that keeps the path deeper than 40 hangs: each run
        # of one, started before the limit, reaches it well before its own
        # --timeout, which is no verdict, so the shrinking stops with nothing
        # taken.
        proc = run([suite_check, "leaf_word_linked", "--shape", "deep", "--cases", "1",
                    "--timeout", "4", "--shrink-time", "0.5", "--save",
                    os.path.join(work, "deep.in"), "--", faulty, "leaf_word_linked",
                    "loop_past_depth_40"])
        lines = proc.stdout.split(b"\n")
        expect(proc.returncode == 1 and lines[0].endswith(b" differs: too slow") and
               re.fullmatch(rb"  not shrunk: the --shrink-time limit came before any reduction "
                            rb"of its \d+ bytes was found to differ in the same way", lines[3]),
               "a run cut short by --shrink-time (status %d):\n%s"
               % (proc.returncode, proc.stdout.decode("latin-1")))


def check_growth(bin_dir, program, verdict, runs, rest):
    split = rest.index("--")
    options, command = rest[:split], rest[split + 1:]
    with tempfile.TemporaryDirectory() as work:
        saved = os.path.join(work, "top.in")
        for _ in range(int(runs)):
            proc = run([os.path.join(bin_dir, "suite_check"), program, "--growth", *options,
                        "--save", saved, "--", *command])
            report = proc.stdout.decode("latin-1")
            print(report)
            lines = report.split("\n")
            expect(lines[0].startswith(program + " --growth: shape ") and
                   lines[1].split() == ["size", "input", "bytes", "ours", "theirs"] and
                   len(lines) > 7, "no table of sizes and times:\n" + report)
            if verdict == "too fast":
                # A slow machine (or a sanitizer build) may take the top size past
                # the time limit, which is a difference of its own.
                expect(proc.returncode == 1 and ((program + ": grows too fast: ") in report or
                                                 (program + ": too slow at size ") in report),
                       "status %d and no \"grows too fast\":\n%s%s"
                       % (proc.returncode, report, proc.stderr.decode("latin-1")))
                with open(saved, "rb") as f:
                    top = f.read()
                rows = [line.split() for line in lines[2:]]
                rows = [row for row in rows if row and row[0].isdigit()]
                expect(len(top) == int(rows[-1][1]),
                       "the saved input is not the one of the last size measured")
            else:
                expect(proc.returncode == 0 and "grows too fast" not in report,
                       "status %d, a difference where there is none:\n%s%s"
                       % (proc.returncode, report, proc.stderr.decode("latin-1")))


WARNING = re.compile(rb"area_election: [0-9]+ areas? (has|have) no path to a headquarters\n")


def check_generators(bin_dir, program):
    suite_gen = os.path.join(bin_dir, "suite_gen")
    with tempfile.TemporaryDirectory() as work:
        sets = []
        # leaf_word's deep paths cost arrays of 2^(depth + 2) bytes: at size 7
        # its deepest is 26 letters.
        larger = "7" if program == "leaf_word" else "12"
        for copy in ("a", "b"):
            for size in ("6", larger):
                folder = os.path.join(work, copy, size)
                proc = run([suite_gen, program, "--count", "70", "--size", size, "--seed",
                            "20261225", "--out", folder])
                expect(proc.returncode == 0 and not proc.stdout and not proc.stderr,
                       "suite_gen --count exits with %d: %s" % (proc.returncode, proc.stderr))
            files = {}
            for root, _, names in os.walk(os.path.join(work, copy)):
                for name in names:
                    with open(os.path.join(root, name), "rb") as f:
                        files[os.path.relpath(os.path.join(root, name), work + "/" + copy)] = \
                            f.read()
            sets.append(files)
        expect(sets[0] == sets[1], "two runs with the same arguments write different files")
        expect(len(sets[0]) == 4 * 70, "the test sets hold %d files, not 280" % len(sets[0]))
        for name, data in sorted(sets[0].items()):
            if not name.endswith(".in"):
                continue
            proc = run([os.path.join(bin_dir, program)], input=data)
            expect(proc.returncode == 0, "%s answers %s with status %d: %s"
                   % (program, name, proc.returncode, proc.stderr))
            expect(proc.stdout == sets[0][name[:-3] + ".out"],
                   "%s's answer to %s is not the .out file beside it" % (program, name))
            expect(not proc.stderr or (program == "area_election" and
                                       WARNING.fullmatch(proc.stderr)),
                   "%s writes to standard error on %s: %r" % (program, name, proc.stderr))

    # A test set of error inputs: each answered with status 1, its standard
    # output and its one error line in the files beside it.
    with tempfile.TemporaryDirectory() as work:
        proc = run([suite_gen, program, "--shape", "errors", "--count", "12", "--out", work])
        expect(proc.returncode == 0 and not proc.stderr,
               "suite_gen --shape errors --count exits with %d: %s" % (proc.returncode, proc.stderr))
        for i in range(1, 13):
            stem = os.path.join(work, "%04d" % i)
            with open(stem + ".in", "rb") as f:
                ran = run([os.path.join(bin_dir, program)], input=f.read())
            with open(stem + ".out", "rb") as f, open(stem + ".err", "rb") as g:
                expect(ran.returncode == 1 and ran.stdout == f.read() and ran.stderr == g.read()
                       and ran.stderr.count(b"\n") == 1,
                       "%s.in of the errors shape: status %d, or not the .out and .err beside it"
                       % (stem, ran.returncode))

    # A report's seed, shape and size make its case again: a series of one
    # case has the first shape and the largest size.
    with tempfile.TemporaryDirectory() as work:
        proc = run([os.path.join(bin_dir, "suite_check"), program, "--cases", "1", "--save",
                    os.path.join(work, "failure.in"), "--", "false"])
        match = re.search(rb"\n  (suite_gen \S+ --seed \d+ --shape \S+ --size \d+)\n",
                          proc.stdout)
        expect(match is not None, "no suite_gen command in the report:\n%r" % proc.stdout)
        again = run([suite_gen] + match.group(1).decode().split()[1:])
        run([suite_gen, program, "--count", "1", "--out", work])
        with open(os.path.join(work, "0001.in"), "rb") as f:
            expect(again.stdout == f.read(),
                   "the report's suite_gen command does not make the case again")


def check_files(bin_dir):
    suite_check = os.path.join(bin_dir, "suite_check")
    with tempfile.TemporaryDirectory() as work:
        shown = work.encode()

        # A name that would clear the screen and end the line.
        odd = os.path.join(work, "odd")
        os.mkdir(odd)
        with open(os.path.join(odd, "a\x1b[2J\nb.in"), "wb") as f:
            f.write(b"a\n")
        proc = run([suite_check, "leaf_word", "--inputs", odd, "--save",
                    os.path.join(work, "s\tq.in"), "--", "false"])
        lines = proc.stdout.split(b"\n")
        expect(proc.returncode == 1 and lines[1] == b"  from %s/odd/a\\x1b[2J\\x0ab.in" % shown
               and lines[3] == b"  saved in %s/s\\tq.in" % shown and b"\x1b" not in proc.stdout,
               "the report does not show the names as visible text (status %d):\n%r"
               % (proc.returncode, proc.stdout))

        # Reading the memory of a process at address 0 fails after the open.
        unreadable = os.path.join(work, "unreadable")
        os.mkdir(unreadable)
        os.symlink("/proc/self/mem", os.path.join(unreadable, "m\x07.in"))
        proc = run([suite_check, "leaf_word", "--inputs", unreadable, "--", "cat"])
        expect(proc.returncode == 2 and not proc.stdout and proc.stderr ==
               b"suite_check: cannot read %s/unreadable/m\\x07.in: Input/output error\n" % shown,
               "an unreadable input (status %d): %r" % (proc.returncode, proc.stderr))

        # A (sparse) file larger than memory is one that cannot be read, not
        # an abort; --summary reads its reports the same way.
        huge = os.path.join(work, "huge")
        os.makedirs(os.path.join(huge, "s"))
        for name in ("h.in", "s/report.json"):
            with open(os.path.join(huge, name), "wb") as f:
                f.truncate(1 << 40)
        proc = run([suite_check, "leaf_word", "--all", "--inputs", huge, "--", "cat"])
        expect(proc.returncode == 2 and not proc.stdout and proc.stderr ==
               b"suite_check: cannot read %s/huge/h.in: Cannot allocate memory\n" % shown,
               "a file larger than memory (status %d): %r" % (proc.returncode, proc.stderr))
        proc = run([os.path.join(bin_dir, "suite_grade"), "--summary", huge])
        expect(proc.returncode == 1 and not proc.stdout and proc.stderr ==
               b"suite_grade: cannot read %s/huge/s/report.json: Cannot allocate memory\n"
               % shown, "a report larger than memory (status %d): %r"
               % (proc.returncode, proc.stderr))

        # /dev/full takes the bytes into the stream's buffer and fails at the
        # close.
        proc = run([suite_check, "leaf_word", "--cases", "1", "--save", "/dev/full", "--",
                    "false"])
        expect(proc.returncode == 1 and b"\n  not saved\n" in proc.stdout and proc.stderr ==
               b"suite_check: cannot write /dev/full: No space left on device\n",
               "a --save file that cannot be written (status %d): %r"
               % (proc.returncode, proc.stderr))

        # Entries named *.in that are no file: each named with its reason, in
        # name order, and counted in the summary.
        broken = os.path.join(work, "broken")
        os.mkdir(broken)
        with open(os.path.join(broken, "1.in"), "wb") as f:
            f.write(b"a\n")
        os.symlink("nowhere", os.path.join(broken, "2.in"))
        os.symlink("3.in", os.path.join(broken, "3.in"))
        os.mkfifo(os.path.join(broken, "4.in"))
        os.mkdir(os.path.join(broken, "5.in"))
        proc = run([suite_check, "leaf_word", "--inputs", broken, "--",
                    os.path.join(bin_dir, "leaf_word")], timeout=60)
        expect(proc.returncode == 0 and
               proc.stdout == b"leaf_word: no difference in 1 case, 4 *.in entries skipped\n"
               b"  covered: depth 0, up to 1 line; 2 bytes\n" and
               proc.stderr == b"".join(b"suite_check: skipping %s/broken/%s\n" % (shown, line)
                                       for line in [b"2.in: a symbolic link to nothing",
                                                    b"3.in: a loop of symbolic links",
                                                    b"4.in: a FIFO", b"5.in: a folder"]),
               "entries of --inputs that are no file (status %d): %r %r"
               % (proc.returncode, proc.stdout, proc.stderr))

        # Cases 1 to 4 differ and file 5 cannot be read: case 1 is reported,
        # whatever --jobs, since the cases are decided in order.
        ordered = os.path.join(work, "ordered")
        os.mkdir(ordered)
        for i in range(1, 5):
            with open(os.path.join(ordered, "%d.in" % i), "wb") as f:
                f.write(b"a\n")
        os.symlink("/proc/self/mem", os.path.join(ordered, "5.in"))
        outcomes = set()
        for jobs in ("1", "4"):
            proc = run([suite_check, "leaf_word", "--inputs", ordered, "--jobs", jobs, "--save",
                        os.path.join(work, "ordered.in"), "--", "false"], timeout=60)
            outcomes.add((proc.returncode, proc.stdout, proc.stderr))
            expect(proc.returncode == 1 and
                   proc.stdout.startswith(b"leaf_word: case 1 of 5 differs: wrong exit status\n"),
                   "--jobs %s, a file after the first difference cannot be read (status %d): %r %r"
                   % (jobs, proc.returncode, proc.stdout, proc.stderr))
        expect(len(outcomes) == 1, "--jobs 1 and --jobs 4 differ: %r" % outcomes)

        # --save naming a FIFO (refused at the start, or found at the save
        # when the command made it), a folder, or one of the --inputs files,
        # directly or through a link: one line, nothing blocks, no input
        # is replaced.
        fifo = os.path.join(work, "fifo.in")
        os.mkfifo(fifo)
        os.symlink(os.path.join(broken, "1.in"), os.path.join(work, "link.in"))
        for save, inputs, status, line in [
                (fifo, [], 2, b"cannot save in %s/fifo.in: a FIFO, not a regular file" % shown),
                (broken, [], 2, b"cannot save in %s/broken: a folder, not a regular file" % shown),
                (os.path.join(broken, "1.in"), ["--inputs", broken], 2,
                 b"--save %s/broken/1.in is the input %s/broken/1.in: give another file"
                 % (shown, shown)),
                (os.path.join(work, "link.in"), ["--inputs", broken], 2,
                 b"--save %s/link.in is the input %s/broken/1.in: give another file"
                 % (shown, shown))]:
            proc = run([suite_check, "leaf_word", *(inputs or ["--cases", "1"]), "--save", save,
                        "--", "false"], timeout=60)
            expect(proc.returncode == status and not proc.stdout and
                   proc.stderr.endswith(b"suite_check: " + line + b"\n") and
                   proc.stderr.count(b"--save") + proc.stderr.count(b"cannot save") == 1,
                   "--save %r (status %d): %r" % (save, proc.returncode, proc.stderr))
        with open(os.path.join(broken, "1.in"), "rb") as f:
            expect(f.read() == b"a\n", "--save replaced an input of --inputs")
        late = os.path.join(work, "late.in")
        proc = run([suite_check, "leaf_word", "--cases", "1", "--save", late, "--", "sh", "-c",
                    'mkfifo "$0" 2>/dev/null; exit 1', late], timeout=60)
        expect(proc.returncode == 1 and b"\n  not saved\n" in proc.stdout and proc.stderr ==
               b"suite_check: cannot write %s/late.in: a FIFO, not a regular file\n" % shown,
               "--save made a FIFO during the run (status %d): %r"
               % (proc.returncode, proc.stderr))

        # A lost report or summary is no success.
        with open("/dev/full", "wb") as full:
            proc = subprocess.run([suite_check, "leaf_word", "--cases", "1", "--",
                                   os.path.join(bin_dir, "leaf_word")],
                                  stdout=full, stderr=subprocess.PIPE, timeout=60)
        expect(proc.returncode == 1 and
               proc.stderr == b"suite_check: cannot write standard output\n",
               "the summary on a full disk (status %d): %r" % (proc.returncode, proc.stderr))

        # suite_gen past a file-size limit, on the input and on the answer
        # (leaf_word_trace's is longer): the write fails with its own reason,
        # and no file is left half-written under its name or a temporary one.
        suite_gen = os.path.join(bin_dir, "suite_gen")
        sizes = os.path.join(work, "sizes")
        run([suite_gen, "leaf_word_trace", "--count", "1", "--out", sizes])
        in_size = os.path.getsize(os.path.join(sizes, "0001.in"))
        out_size = os.path.getsize(os.path.join(sizes, "0001.out"))
        expect(in_size < out_size, "the trace is no longer than its input")
        for limit, name, kept in [(in_size // 2, "0001.in", []), (in_size, "0001.out", ["0001.in"])]:
            folder = os.path.join(work, "limit-%d" % limit)
            proc = run([suite_gen, "leaf_word_trace", "--count", "1", "--out", folder],
                       preexec_fn=lambda limit=limit: resource.setrlimit(
                           resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY)))
            # A coverage build's counters meet the same limit at the exit
            # and say so on standard error: those lines are not the tool's.
            if os.environ.get("SUITE_COVERAGE"):
                proc.stderr = b"".join(line for line in proc.stderr.splitlines(keepends=True)
                                       if not line.startswith(b"libgcov profiling error:"))
            expect(proc.returncode == 1 and proc.stderr ==
                   b"suite_gen: cannot write %s/limit-%d/%s: File too large\n"
                   % (shown, limit, name.encode()) and sorted(os.listdir(folder)) == kept,
                   "suite_gen past a file-size limit of %d bytes (status %d): %r, left %r"
                   % (limit, proc.returncode, proc.stderr, os.listdir(folder)))
        with_fifo = os.path.join(work, "with-fifo")
        os.mkdir(with_fifo)
        os.mkfifo(os.path.join(with_fifo, "0001.out"))
        proc = run([suite_gen, "leaf_word", "--count", "1", "--out", with_fifo], timeout=60)
        expect(proc.returncode == 1 and proc.stderr ==
               b"suite_gen: cannot write %s/with-fifo/0001.out: a FIFO, not a regular file\n"
               % shown, "suite_gen --out on a FIFO (status %d): %r" % (proc.returncode, proc.stderr))

        for command, status, line in [
                ([suite_check, "leaf_word", "--inputs", work + "/no\x1bsuch", "--", "cat"], 2,
                 b"suite_check: cannot read the folder %s/no\\x1bsuch: No such file or directory"
                 % shown),
                ([suite_check, "leaf_word", "--cases", "1", "--", work + "/no\nprogram"], 3,
                 b"suite_check: cannot start %s/no\\x0aprogram: No such file or directory"
                 % shown),
                ([suite_check, "leaf_word", "--cases", "1", "--save", work + "/no\rsuch/f.in",
                  "--", "false"], 1,
                 b"suite_check: cannot write %s/no\\rsuch/f.in: No such file or directory"
                 % shown),
                ([os.path.join(bin_dir, "suite_gen"), "leaf_word", "--count", "1", "--out",
                  "/proc/no\x1b/x"], 1,
                 b"suite_gen: cannot write /proc/no\\x1b/x: No such file or directory")]:
            proc = run(command)
            expect(proc.returncode == status and proc.stderr == line + b"\n",
                   "%r: status %d, not %d, and %r" % (command, proc.returncode, status,
                                                      proc.stderr))


# --------------------------------------------------------- hostile commands


def processes_with(marker):
    """The pids of the processes alive (not zombies) whose command line holds marker."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % name, "rb") as f:
                words = f.read()
            with open("/proc/%s/stat" % name, "rb") as f:
                stat = f.read()
        except OSError:
            continue
        if marker.encode() in words and stat[stat.rfind(b")") + 2:][:1] != b"Z":
            found.append(int(name))
    return found


def none_left(marker, seconds=20):
    """True once no process holds marker: a bounded wait for a fact, not a timing.
    What is left after `seconds` is killed, so that a failing test leaves nothing."""
    end = time.monotonic() + seconds
    while processes_with(marker) and time.monotonic() < end:
        time.sleep(0.05)
    left = processes_with(marker)
    for pid in left:
        os.kill(pid, signal.SIGKILL)
    return not left


def marker_of(what):
    """A word no other test's process holds: no marker is a part of another."""
    return "suite-check-test-%s.%d" % (what, os.getpid())


def check_hostile_table(bin_dir, hostile):
    suite_check = os.path.join(bin_dir, "suite_check")
    leaf_word = os.path.join(bin_dir, "leaf_word")
    held = ("theirs: exit status 0, but its output stayed open after 1 s (a process it "
            "started held it), stopped")
    # One input with no reduction: one run, which the command ends well within the limit.
    slow = ["--inputs", "ONE", "--timeout", "1"]
    # name, options, command (MARKER in it replaced), status, first line, a line of the report
    table = [
        ("escape", ["--cases", "30"], [hostile, "escape", "MARKER", leaf_word], 0,
         "leaf_word: no difference in 30 cases", None),
        ("escape-shrunk", ["--cases", "5"], [hostile, "escape", "MARKER", "false"], 1,
         "leaf_word: case 1 of 5 differs: wrong exit status", "theirs: exit status 1"),
        ("hold", slow, [hostile, "hold", "MARKER", leaf_word], 1,
         "leaf_word: case 1 of 1 differs: too slow", held),
        ("hold-in-group", slow,
         ["/bin/sh", "-c", '"$0" linger "$1" & exec "$2"', hostile, "MARKER", leaf_word], 1,
         "leaf_word: case 1 of 1 differs: too slow", held),
    ]
    with tempfile.TemporaryDirectory() as work:
        one = os.path.join(work, "one")
        os.mkdir(one)
        with open(os.path.join(one, "root.in"), "wb") as f:
            f.write(b"a\n")
        for name, options, command, status, first, line in table:
            options = [one if word == "ONE" else word for word in options]
            marker = marker_of(name)
            command = [marker if word == "MARKER" else word for word in command]
            reports = []
            for jobs in ("1", "8"):
                proc = run([suite_check, "leaf_word", *options, "--jobs", jobs, "--save",
                            os.path.join(work, "failure.in"), "--", *command])
                report = proc.stdout.decode("latin-1")
                reports.append(report)
                lines = report.split("\n")
                expect(proc.returncode == status and lines[0] == first and
                       (line is None or line in lines),
                       "%s, --jobs %s: status %d, not %d, or not the report expected:\n%s%s"
                       % (name, jobs, proc.returncode, status, report,
                          proc.stderr.decode("latin-1")))
                expect(none_left(marker, seconds=0),
                       "%s, --jobs %s: processes the command started are left" % (name, jobs))
            expect(reports[0] == reports[1],
                   "%s: --jobs 1 and --jobs 8 differ:\n%s\n%s" % (name, reports[0], reports[1]))
            print("%s: %s" % (name, first))
        # The judge: a run that ended while a process it started held its
        # output is stopped by the wall clock, and said to have ended.
        marker = marker_of("hold-all")
        report = os.path.join(work, "report.json")
        proc = run([suite_check, "leaf_word", "--all", "--inputs", one, "--timeout", "0.5",
                    "--no-shrink", "--save", os.path.join(work, "failure.in"), "--report",
                    report, "--", hostile, "hold", marker, leaf_word])
        first = proc.stdout.decode("latin-1").split("\n")[0]
        expect(proc.returncode == 1 and re.fullmatch(
            r"case 1 of 1 \(root\.in\): too slow, ended \(exit status 0\), but a process it "
            r"started held its output open until the wall-clock limit of 1\.5 s; CPU .*", first),
               "hold-all: status %d, %r" % (proc.returncode, first))
        with open(report) as f:
            stopped = json.load(f)["tests"][0]["extra_data"]["stopped_by"]
        expect(stopped == "wall clock", "hold-all: stopped_by %r" % stopped)
        expect(none_left(marker, seconds=0), "hold-all: processes the command started are left")
        print("hold-all: %s" % first)


def wait_for_processes(marker, seconds=20):
    end = time.monotonic() + seconds
    while not processes_with(marker) and time.monotonic() < end:
        time.sleep(0.05)
    return bool(processes_with(marker))


def check_hostile_killed(bin_dir, hostile):
    suite_check = os.path.join(bin_dir, "suite_check")
    for name, how in [("sigkill", signal.SIGKILL), ("sigterm", signal.SIGTERM)]:
        lingering, escaped = marker_of(name), marker_of(name + "-escaped")
        # Each run leaves a process outside its group, then lingers.
        proc = subprocess.Popen([suite_check, "leaf_word", "--cases", "4", "--jobs", "2",
                                 "--timeout", "100", "--", hostile, "escape", escaped, hostile,
                                 "linger", lingering],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started = wait_for_processes(lingering) and wait_for_processes(escaped)
        proc.send_signal(how)
        proc.wait()
        expect(started, "%s: the command did not start" % name)
        expect(proc.returncode == -how, "%s: suite_check ended with %d" % (name, proc.returncode))
        # By SIGKILL, only the commands die with suite_check (their parent-death
        # signal); what they left outside their group is beyond its reach.
        expect(none_left(lingering), "%s: the command outlives suite_check" % name)
        if how == signal.SIGTERM:
            expect(none_left(escaped), "%s: what the command started outlives suite_check"
                   % name)
        none_left(escaped, seconds=0)
        print("%s: the commands are gone" % name)


def check_hostile_nproc(bin_dir):
    if os.geteuid() != 0 or not shutil.which("setpriv") or not shutil.which("prlimit"):
        print("skipped: a limit of processes binds only a user without privileges, which "
              "this test becomes through setpriv as root")
        return 77
    if os.environ.get("SUITE_COVERAGE"):
        print("skipped: run as another user, a coverage build cannot write its counters and "
              "says so on standard error, which this test reads")
        return 77
    suite_check = os.path.join(bin_dir, "suite_check")
    leaf_word = os.path.join(bin_dir, "leaf_word")
    # LeakSanitizer's check at the exit makes a thread of its own.
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    for limit, jobs, pattern in [
            # The main thread and one worker, then the second worker fails.
            (2, "8", rb"suite_check: cannot start job 2 of 8: Resource temporarily unavailable\n"),
            # The main thread and its worker: the command cannot be made.
            (2, "1", rb"suite_check: cannot start " + re.escape(leaf_word.encode()) +
             rb": Resource temporarily unavailable\n")]:
        proc = run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "prlimit",
                    "--nproc=%d" % limit, suite_check, "leaf_word", "--cases", "3", "--jobs",
                    jobs, "--", leaf_word], env=env)
        expect(proc.returncode == 3 and not proc.stdout and re.fullmatch(pattern, proc.stderr),
               "--nproc=%d, --jobs %s: status %d, %r, %r"
               % (limit, jobs, proc.returncode, proc.stdout, proc.stderr))
        print("--nproc=%d, --jobs %s: %s" % (limit, jobs, proc.stderr.decode().strip()))
    # suite_grade: the main thread and two workers, so no command, then no
    # thread to shrink with, can be made; each submission is a row.
    with tempfile.TemporaryDirectory() as work:
        os.chmod(work, 0o777)
        out = os.path.join(work, "grades")
        proc = run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "prlimit",
                    "--nproc=3", os.path.join(bin_dir, "suite_grade"), "leaf_word", "--cases",
                    "3", "--jobs", "2", "--out", out, leaf_word, leaf_word + "_trace"], env=env)
        rows = re.findall(rb"^(leaf_word\S*) +0/3 +0\.0% +cannot start ", proc.stdout, re.M)
        expect(proc.returncode == 0 and not proc.stderr and
               rows == [b"leaf_word", b"leaf_word_trace"],
               "suite_grade --nproc=3, --jobs 2: status %d, %r, %r"
               % (proc.returncode, proc.stdout, proc.stderr))
        print("suite_grade --nproc=3, --jobs 2: every submission a row of \"cannot start\"")
    return 0


def check_hostile_memory(bin_dir, hostile):
    suite_check = os.path.join(bin_dir, "suite_check")
    leaf_word = os.path.join(bin_dir, "leaf_word")
    peaks = []
    # AddressSanitizer's quarantine holds freed blocks back, which would count
    # as the tool's memory; without the sanitizers the option is not read.
    env = dict(os.environ, ASAN_OPTIONS="quarantine_size_mb=0:thread_local_quarantine_size_kb=0:"
               + os.environ.get("ASAN_OPTIONS", ""))
    with tempfile.TemporaryDirectory() as work:
        for command, timeout, status, first in [
                ([leaf_word], "30", 0, b"leaf_word: no difference in 64 cases\n"),
                ([hostile, "write_forever"], "0.5", 1,
                 b"leaf_word: case 1 of 64 differs: output that never ends\n")]:
            proc = run([suite_check, "leaf_word", "--cases", "64", "--jobs", "64", "--timeout",
                        timeout, "--shrink-time", "2", "--save", os.path.join(work, "f.in"),
                        "--", *command], env=env)
            expect(proc.returncode == status and proc.stdout.startswith(first),
                   "%s: status %d:\n%s" % (command[-1], proc.returncode,
                                           proc.stdout.decode("latin-1")))
            # The largest peak of the children waited for so far: the second
            # is the endless writer's when it is the larger.
            peaks.append(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
        # Until its exec a command runs in suite_check's memory, which holds
        # a 48 MiB input here: that peak is not the command's, and no case
        # is a memory limit for it.
        folder = os.path.join(work, "held")
        os.mkdir(folder)
        for name, text in [("big", b"a\n" + b"b" * (48 << 20) + b"\n"), ("tiny", b"a\n")]:
            with open(os.path.join(folder, name + ".in"), "wb") as f:
                f.write(text)
            open(os.path.join(folder, name + ".out"), "wb").close()
        proc = run([suite_check, "leaf_word", "--all", "--no-shrink", "--inputs", folder,
                    "--memory", "32", "--save", os.path.join(work, "f.in"), "--", hostile,
                    "allocate", "1"], env=env)
        lines = proc.stdout.decode("latin-1").split("\n")
        expect(proc.returncode == 0 and all(
            re.fullmatch(r"case %d of 2 \(%s\.in\): accepted; .*, peak ([0-9.]+) MiB" % (i, n),
                         lines[i - 1]) and
            float(lines[i - 1].rsplit(" ", 2)[1]) < 32 for i, n in [(1, "big"), (2, "tiny")]),
               "a command under --memory 32 beside a large input: status %d:\n%s"
               % (proc.returncode, proc.stdout.decode("latin-1")))
    growth = (peaks[1] - peaks[0]) / 64
    print("peak memory at --jobs 64: %d KiB against a solution, %d KiB against an endless "
          "writer: %.0f KiB more a job" % (peaks[0], peaks[1], growth))
    expect(growth < 1024, "an endless writer costs %.0f KiB more a job" % growth)


def check_hostile(part, bin_dir, hostile):
    if part == "table":
        check_hostile_table(bin_dir, hostile)
    elif part == "killed":
        check_hostile_killed(bin_dir, hostile)
    elif part == "nproc":
        return check_hostile_nproc(bin_dir)
    elif part == "memory":
        check_hostile_memory(bin_dir, hostile)
    else:
        raise Failed("no part %r" % part)
    return 0
def closed_pipe_run(command, data):
    """The command's exit status and standard error, its standard output a
    pipe whose reading end is closed before it starts."""
    reading, writing = os.pipe()
    os.close(reading)
    try:
        proc = subprocess.run(command, input=data, stdout=writing, stderr=subprocess.PIPE,
                              timeout=60)
    finally:
        os.close(writing)
    return proc.returncode, proc.stderr


def check_closed_pipe(bin_dir, programs):
    suite_gen = os.path.join(bin_dir, "suite_gen")
    for program in programs:
        data = run([suite_gen, program, "--seed", "7"]).stdout
        for command in ([os.path.join(bin_dir, program)], [suite_gen, program]):
            status, error = closed_pipe_run(command, data)
            expect(status == -signal.SIGPIPE and not error,
                   "%s on a closed pipe: status %d, %r" % (command[0], status, error))
    status, error = closed_pipe_run([os.path.join(bin_dir, "suite_check"), programs[0],
                                     "--cases", "1", "--", os.path.join(bin_dir, programs[0])],
                                    b"")
    expect(status == 1 and error == b"suite_check: cannot write standard output\n",
           "suite_check on a closed pipe: status %d, %r" % (status, error))


def main(argv):
    try:
        if len(argv) >= 7 and argv[1] == "fault":
            check_fault(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7:])
        elif len(argv) >= 6 and argv[1] == "agree":
            check_agree(argv[2], argv[3], argv[4], argv[5:])
        elif len(argv) >= 7 and argv[1] == "growth" and "--" in argv:
            check_growth(argv[2], argv[3], argv[4], argv[5], argv[6:])
        elif len(argv) == 4 and argv[1] == "generators":
            check_generators(argv[2], argv[3])
        elif len(argv) == 3 and argv[1] == "files":
            check_files(argv[2])
        elif len(argv) == 5 and argv[1] == "hostile":
            return check_hostile(argv[2], argv[3], argv[4])
        elif len(argv) == 4 and argv[1] == "reports":
            check_reports(argv[2], argv[3])
        elif len(argv) >= 4 and argv[1] == "closed-pipe":
            check_closed_pipe(argv[2], argv[3:])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Failed as failure:
        print("FAIL: %s" % failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
