#!/usr/bin/env python3
"""Runs submatrix_classes on random small instances and compares it with a
brute-force model: every query summed cell by cell, 64-bit wrapping applied
to the exact result, and the grouping of the sorted sums redone from scratch.
Query lists run from empty to many times the depth of the program's query
pipeline, every length up to 20 among them, and one table outgrows the
program's first block. Some instances carry a corner out of range or are cut
short, and must fail with status 1 and nothing on standard output. One large
instance makes the total of the sums wrap past 2^63.

Usage: model.py PROGRAM
"""
import random
import subprocess
import sys

MASK = (1 << 64) - 1


def to_int64(value):
    value &= MASK
    return value - (1 << 64) if value >> 63 else value


def weight(index, first, last):
    """How often the query formula counts row (or column) `index`: once for
    first <= index <= last; for corners in reverse order the formula counts
    the rows strictly between them negatively."""
    return (index <= last) - (index <= first - 1)


def brute_sum(matrix, query):
    top, left, bottom, right = query
    n = len(matrix)
    total = 0
    for r in range(n):
        row_weight = weight(r, top, bottom)
        if row_weight:
            for c in range(n):
                total += row_weight * weight(c, left, right) * matrix[r][c]
    return to_int64(total)


def expected_output(sums):
    k = len(sums)
    if k == 0:
        return b"0 0 0"
    ordered = sorted(sums)
    lines = []
    classes, last, repeat, largest, largest_count = 1, ordered[0], 1, 1, 1
    for value in ordered[1:]:
        lines.append("Current submatrix sum: %d\n" % value)
        if value == last:
            repeat += 1
            if repeat > largest:
                largest, largest_count = repeat, 1
                lines.append("New max-sized abstraction class, max_class_count = %d\n" % largest)
            elif repeat == largest:
                largest_count += 1
                lines.append("New member of this max-sized abstraction class\n")
        else:
            classes, last, repeat = classes + 1, value, 1
            if largest == 1:
                largest_count += 1
                lines.append("Another single element abstraction class\n")
    total = to_int64(sum(sums))
    mean = abs(total) // k * (1 if total >= 0 else -1)
    lines.append("%d %d %d" % (classes, largest_count, mean))
    return "".join(lines).encode()


def render(numbers, rng):
    """The numbers with a random space or newline after each but the last,
    which ends the input or is followed by a newline."""
    text = "".join("%d%s" % (v, rng.choice(" \n")) for v in numbers[:-1])
    return text + str(numbers[-1]) + rng.choice(["", "\n"])


def run(program, data):
    proc = subprocess.run([program], input=data, capture_output=True, timeout=120)
    return proc.returncode, proc.stdout, proc.stderr


# Queries in flight in the program's query pipeline: read and prefetched,
# summed this many queries later.
PIPELINE_DEPTH = 8


def random_instance(rng):
    n = rng.randint(0, 6) if rng.random() < 0.05 else rng.randint(1, 6)
    # Lists shorter than, as long as and a little longer than the pipeline,
    # and some much longer, so every query is summed both inside the loop and
    # in the drain after it.
    if rng.random() < 0.8:
        k = rng.randint(0, 2 * PIPELINE_DEPTH + 4)
    else:
        k = rng.randint(10 * PIPELINE_DEPTH, 40 * PIPELINE_DEPTH)
    extreme = rng.random() < 0.2
    matrix = [[rng.choice([-2**31, 2**31 - 1]) if extreme and rng.random() < 0.5
               else rng.randint(-3, 3) for _ in range(n)] for _ in range(n)]
    # With n = 0 every corner is out of range.
    queries = [[rng.randrange(max(n, 1)) for _ in range(4)] for _ in range(k)]
    # Mostly ordered corners, so classes of equal sums form often.
    for q in queries:
        if rng.random() < 0.7:
            q[0], q[2] = sorted((q[0], q[2]))
            q[1], q[3] = sorted((q[1], q[3]))
    return n, k, matrix, queries


def check(program, name, data, status, stdout):
    got_status, got_out, got_err = run(program, data)
    problems = []
    if got_status != status:
        problems.append("status %d, expected %d" % (got_status, status))
    if got_out != stdout:
        problems.append("stdout %r, expected %r" % (got_out[-300:], stdout[-300:]))
    if status == 0 and got_err:
        problems.append("stderr %r" % got_err)
    if status == 1 and not (got_err.startswith(b"submatrix_classes: ")
                            and got_err.count(b"\n") == 1 and got_err.endswith(b"\n")):
        problems.append("stderr is not one line: %r" % got_err)
    if problems:
        print("FAIL %s\n  input: %r\n  %s" % (name, data[:500], "\n  ".join(problems)))
        return False
    return True


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = argv[1]
    rng = random.Random(20240611)
    ok = True
    for case in range(400):
        n, k, matrix, queries = random_instance(rng)
        numbers = [n, k] + [v for row in matrix for v in row] + [c for q in queries for c in q]
        kind = rng.random()
        if kind < 0.15 and k > 0:
            # One corner out of range: nothing may be printed.
            q, j = rng.randrange(k), rng.randrange(4)
            numbers[2 + n * n + 4 * q + j] = rng.choice([-1, n, n + 5, -2**31, 2**31 - 1])
            data, status, stdout = render(numbers, rng), 1, b""
        elif kind < 0.3:
            # Cut short: the input ends after some number, with or without
            # a separator after it.
            cut = rng.randrange(len(numbers))
            data = render(numbers[:cut], rng) if cut > 0 else ""
            if cut > 0 and rng.random() < 0.5:
                data = data.rstrip("\n") + rng.choice([" ", "\n"])
            status, stdout = 1, b""
        elif n == 0 and k > 0:
            data, status, stdout = render(numbers, rng), 1, b""
        else:
            sums = [brute_sum(matrix, q) for q in queries]
            data, status, stdout = render(numbers, rng), 0, expected_output(sums)
        ok &= check(program, "random %d" % case, data.encode(), status, stdout)

    # Every list length up to a little past twice the pipeline's depth.
    for k in range(2 * PIPELINE_DEPTH + 5):
        n = rng.randint(1, 6)
        matrix = [[rng.randint(-3, 3) for _ in range(n)] for _ in range(n)]
        queries = [sorted(rng.sample(range(n), 2) if n > 1 else [0, 0]) for _ in range(2 * k)]
        queries = [[a[0], b[0], a[1], b[1]] for a, b in zip(queries[::2], queries[1::2])]
        numbers = [n, k] + [v for row in matrix for v in row] + [c for q in queries for c in q]
        sums = [brute_sum(matrix, q) for q in queries]
        ok &= check(program, "%d queries" % k, render(numbers, rng).encode(), 0,
                    expected_output(sums))

    # A table larger than the program's first block, so it grows while the
    # values arrive.
    n, k = 70, 40
    matrix = [[rng.randint(-1000, 1000) for _ in range(n)] for _ in range(n)]
    queries = [[rng.randrange(n) for _ in range(4)] for _ in range(k)]
    numbers = [n, k] + [v for row in matrix for v in row] + [c for q in queries for c in q]
    sums = [brute_sum(matrix, q) for q in queries]
    ok &= check(program, "growing table", render(numbers, rng).encode(), 0, expected_output(sums))

    # Every query the whole matrix of the largest values: the total of the
    # sums passes 2^63 and wraps negative.
    n, k = 1000, 4400
    data = "%d %d\n" % (n, k) + ("2147483647 " * (n - 1) + "2147483647\n") * n
    data += ("0 0 %d %d\n" % (n - 1, n - 1)) * k
    sums = [to_int64(n * n * (2**31 - 1))] * k
    ok &= check(program, "sum total wraps", data.encode(), 0, expected_output(sums))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
