#!/usr/bin/env python3
"""Malformed input: runs a program on many inputs outside its grammar and
checks only the rules that hold for every input:

  - the program ends by itself (no hang) with exit status 0 or 1, never by a
    signal or a sanitizer's own status;
  - after status 1 standard error is exactly one line "<program>: ...";
  - after status 0 standard error is empty or that one line (a warning).

The inputs, all from a fixed seed:
  - every input of the case tables of the program's folder (TESTS_DIR, the
    tests/<folder>/ that CMake passes: its *.json) and its example
    (examples/<program>.in), cut short at every position (a dense sample of
    positions for long inputs), plus a few one-byte mutations of each;
  - a few hundred random inputs biased towards the program's alphabet.

Memory is limited so that a huge count fails an allocation, which the
program reports as "out of memory", instead of exhausting the machine: an
ordinary build runs under a 4 GiB address-space limit; under AddressSanitizer
(which needs a vast address space) a block above 2 GiB is refused, a failed
allocation returns null instead of aborting, and a run may not go beyond
4 GiB resident. The sanitizer's own warning line for a refused block is not
counted as the program's output.

Usage: malformed.py PROGRAM TESTS_DIR [--seed N] [--random N] [--jobs N] [--verbose]
"""
import argparse
import concurrent.futures
import os
import random
import re
import resource
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from run_cases import known_inputs  # noqa: E402

# Seconds per run. Most runs take milliseconds; the allowance is for a
# loaded two-core machine running the whole suite under the sanitizers.
RUN_TIMEOUT = 60
MEMORY_LIMIT = 4 << 30  # bytes
ASAN_LARGEST_BLOCK_MB = 2048
ASAN_REFUSED_BLOCK = re.compile(
    rb"==[0-9]+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes\n")

# Whole-input cuts: every position up to this length, a sample beyond it.
ALL_CUTS_UP_TO = 400
SAMPLED_CUTS = 200
LONG_INPUT = 1 << 16
MUTANTS_PER_INPUT = 4
# Cuts and mutants beyond this many are sampled, so the test's time stays
# bounded as the case tables grow.
MOST_TABLE_INPUTS = 1200


def table_inputs(program, tests_dir):
    return list(dict.fromkeys(known_inputs(program, tests_dir)))  # distinct, in order


def cut_positions(length, rng):
    if length <= ALL_CUTS_UP_TO:
        return range(length)
    # Every short prefix; a run on a long one costs about the whole input, so
    # a long input gets fewer of them.
    edge = ALL_CUTS_UP_TO // 4
    sampled, tail = (SAMPLED_CUTS, edge) if length <= LONG_INPUT else (20, 5)
    middle = rng.sample(range(edge, length - edge), min(sampled, length - 2 * edge))
    return sorted(set(range(edge)) | set(middle) | set(range(length - tail, length)))


# ---- random inputs ------------------------------------------------------

# Numbers that hit the edges of 32-bit counts, of n * n and of allocation sizes.
EDGE_NUMBERS = ["65535", "65536", "46341", "2147483647", "2147483648", "4294967295",
                "4294967296", "4294967297", "99999999999", "00", "007"]


def random_token(rng):
    roll = rng.random()
    if roll < 0.50:
        return str(rng.randrange(10))
    if roll < 0.70:
        return str(rng.randrange(10, 300))
    if roll < 0.76:
        return rng.choice(EDGE_NUMBERS)
    if roll < 0.86:
        return rng.choice(["-1", "-7", "-", "-0", "-2147483648", "--1"])
    if roll < 0.96:
        return rng.choice(["\r", "\t", "x", "1\r", "2\t", "+3", chr(rng.randrange(256))])
    return ""


def random_separator(rng):
    roll = rng.random()
    if roll < 0.45:
        return " "
    if roll < 0.90:
        return "\n"
    return rng.choice(["\r\n", "  ", "\n\n", "\t", ""])


def random_token_input(rng):
    tokens = rng.randrange(0, 60)
    text = "".join(random_token(rng) + random_separator(rng) for _ in range(tokens))
    if text and rng.random() < 0.3:
        text = text[:-1]  # last token ended by the end of input
    return text.encode("latin-1")


# The heap-indexed builds allocate and scan 2^depth bytes for the deepest
# node stored, and an L or R without a label of its own goes on from the node
# of the line before, so depth adds up over lines. Inputs that store a node
# deeper than the build's limit here (the programs take up to 30) cost the
# builds' documented price rather than finding a fault, and are left out. A
# path that reaches depth 31 lies outside the tree and must be refused at
# once, so what follows it does not count.
HEAP_DEPTH_LIMIT = {"leaf_word": 16, "leaf_word_trace": 12}


def deepest_stored(data):
    depth = deepest = 0
    for byte in data:
        if 97 <= byte <= 122:
            depth = 0
        elif byte in (76, 82):
            depth += 1
            if depth > 30:
                return deepest
        elif byte == 10:
            deepest = max(deepest, depth)
    return max(deepest, depth)


def affordable(program, data):
    limit = HEAP_DEPTH_LIMIT.get(program)
    return limit is None or deepest_stored(data) <= limit


def random_path(rng, deep_paths_cheap):
    roll = rng.random()
    if roll < 0.85:
        length = rng.randrange(0, 11)
    elif deep_paths_cheap:
        length = rng.randrange(11, 200)
    else:
        length = rng.choice([31, 32, 33, 40, 64, 100])
    return "".join(rng.choice("LR") for _ in range(length))


def random_leaf_input(rng, deep_paths_cheap):
    pieces = []
    for _ in range(rng.randrange(0, 25)):
        roll = rng.random()
        if roll < 0.70:
            line = rng.choice("abcdyz") + " " + random_path(rng, deep_paths_cheap)
        elif roll < 0.80:
            line = random_path(rng, deep_paths_cheap)  # no label
        elif roll < 0.90:
            line = rng.choice("abz") + rng.choice(["", " "]) + rng.choice("abz") + " LR"
        else:
            line = "".join(chr(rng.randrange(256)) for _ in range(rng.randrange(1, 8)))
        pieces.append(line + rng.choice(["\n", "\n", "\n", "\r\n", "", " \n"]))
    text = "".join(pieces)
    if text and rng.random() < 0.3:
        text = text[:-1]
    return text.encode("latin-1")


def random_inputs(program, count, rng):
    if program.startswith("leaf_word"):
        cheap = program == "leaf_word_linked"
        make = lambda: random_leaf_input(rng, cheap)  # noqa: E731
    else:
        make = lambda: random_token_input(rng)  # noqa: E731
    inputs = [make() for _ in range(count)]
    # A few of raw bytes, whatever the program.
    inputs += [bytes(rng.randrange(256) for _ in range(rng.randrange(1, 40)))
               for _ in range(count // 10)]
    return inputs


def mutants(data, count, rng, alphabet):
    out = []
    for _ in range(count):
        where = rng.randrange(len(data) + 1)
        kind = rng.randrange(3)
        byte = bytes([rng.choice(alphabet)])
        if kind == 0 and where < len(data):
            out.append(data[:where] + byte + data[where + 1:])
        elif kind == 1:
            out.append(data[:where] + byte + data[where:])
        else:
            out.append(data[:where] + data[where + 1:])
    return out


# ---- running ------------------------------------------------------------

def is_asan_build(program):
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


def run_environment(asan):
    env = dict(os.environ)
    if asan:
        # Ours first, so options already in the environment win.
        ours = ("detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=%d:"
                "hard_rss_limit_mb=%d" % (ASAN_LARGEST_BLOCK_MB, MEMORY_LIMIT >> 20))
        env["ASAN_OPTIONS"] = ours + ":" + env.get("ASAN_OPTIONS", "")
    return env


def check_run(program, data, env, asan):
    """Returns None when the run keeps the rules, else what went wrong."""
    name = os.path.basename(program)
    try:
        proc = subprocess.run([program], input=data, capture_output=True, env=env,
                              timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        return "no exit within %d s" % RUN_TIMEOUT
    if proc.returncode < 0:
        return "killed by signal %d; stderr %r" % (-proc.returncode, proc.stderr[:3000])
    if proc.returncode not in (0, 1):
        return "exit status %d; stderr %r" % (proc.returncode, proc.stderr[:3000])
    stderr = ASAN_REFUSED_BLOCK.sub(b"", proc.stderr) if asan else proc.stderr
    lines = stderr.split(b"\n")
    one_line = len(lines) == 2 and lines[1] == b"" and lines[0].startswith(name.encode() + b": ")
    if proc.returncode == 1 and not one_line:
        return "status 1 without one line '%s: ...' on stderr: %r" % (name, proc.stderr[:3000])
    if proc.returncode == 0 and stderr and not one_line:
        return "status 0 with more than one line '%s: ...' on stderr: %r" % (
            name, proc.stderr[:3000])
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("tests_dir")
    parser.add_argument("--seed", type=int, default=20240601)
    parser.add_argument("--random", type=int, default=400)
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    name = os.path.basename(program)
    rng = random.Random("%s/%d" % (name, args.seed))

    alphabet = (b"abczLR \n\r\t-0" if name.startswith("leaf_word") else b"0123456789 \n\r\t-x")
    inputs = []
    for data in table_inputs(name, args.tests_dir):
        inputs += [data[:cut] for cut in cut_positions(len(data), rng)]
        if len(data) <= 4096:
            inputs += mutants(data, MUTANTS_PER_INPUT, rng, alphabet)
    inputs = list(dict.fromkeys(inputs))
    if len(inputs) > MOST_TABLE_INPUTS:
        inputs = rng.sample(inputs, MOST_TABLE_INPUTS)
    inputs += random_inputs(name, args.random, rng)
    inputs = [data for data in dict.fromkeys(inputs) if affordable(name, data)]

    asan = is_asan_build(program)
    env = run_environment(asan)
    if not asan:
        # Inherited by every run; set here rather than between fork and exec,
        # which would make each start copy this process.
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))
    start = time.monotonic()
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for data, problem in zip(inputs, pool.map(lambda d: check_run(program, d, env, asan),
                                                  inputs)):
            if problem is not None:
                failures.append((data, problem))
    elapsed = time.monotonic() - start
    print("%s: %d inputs in %.1f s%s, %d broke a rule"
          % (name, len(inputs), elapsed, " (AddressSanitizer build)" if asan else "",
             len(failures)))
    for data, problem in failures[:10]:
        shown = repr(data[:500]) + (" ... (%d bytes)" % len(data) if len(data) > 500 else "")
        print("FAIL input %s\n  %s" % (shown, problem))
    if len(failures) > 10:
        print("... and %d more" % (len(failures) - 10))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
