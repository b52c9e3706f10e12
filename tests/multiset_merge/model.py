#!/usr/bin/env python3
"""Checks multiset_merge against a brute-force model on random small inputs.

The model reads the bytes exactly as the token reader does (every character
before the separator folded in as a digit, 32-bit wrap, a read at the end of
input storing -49), follows the grammar with the program's checks, and computes
the answer from the definition: the result after each operation is the
min(total, limit) smallest values of everything chosen so far. It predicts the
exit status, standard output and standard error of every run.

Most instances are small and valid; a few hold a multiset or a table of
multisets larger than the program's first block, so its blocks grow while the
values arrive. Some are cut at a random byte, get an index past the last
multiset, or get a stray character, so the error paths are checked too.

Usage: model.py PROGRAM [--count N] [--seed S]
"""
import argparse
import random
import subprocess
import sys

PROGRAM = "multiset_merge"
MASK = 0xFFFFFFFF


class Stop(Exception):
    """The program stops with this error line."""


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.ended = False

    def next_char(self):
        if self.pos >= len(self.data):
            return -1
        c = self.data[self.pos]
        self.pos += 1
        return c

    def follows(self):
        if self.ended or self.pos >= len(self.data):
            self.ended = True
            return False
        return True

    def read(self):
        value = (self.next_char() - 48) & MASK
        while True:
            c = self.next_char()
            if c == -1:
                self.ended = True
                return value
            if c in (32, 10):
                return value
            value = (value * 10 + c - 48) & MASK


def model(data):
    """Returns (status, stdout, stderr) for the input bytes."""
    r = Reader(data)
    try:
        if not r.follows():
            raise Stop("empty input")
        m = r.read()
        if not r.follows():
            raise Stop("input ends before the size limit")
        limit = r.read()
        if not r.follows():
            raise Stop("input ends before the operation count")
        ops = r.read()
        multisets = []
        for i in range(m):
            if not r.follows():
                raise Stop("input ends before the count of multiset %d" % i)
            c = r.read()
            values = []
            for position in range(1, c + 1):
                if r.ended or (position == c and not r.follows()):
                    raise Stop("input ends inside the values of multiset %d (count %d)" % (i, c))
                values.append(r.read())
            multisets.append(values)
        result = []
        for k in range(1, ops + 1):
            indices = []
            for which in ("first", "second"):
                if not r.follows():
                    raise Stop("input ends before the %s index of operation %d" % (which, k))
                index = r.read()
                if index >= m:
                    raise Stop("operation %d: %s index %d is not below the multiset count %d"
                               % (k, which, index, m))
                indices.append(index)
            chosen = indices[sum(result) % 2]
            result = sorted(result + multisets[chosen])[:limit]
    except Stop as stop:
        return 1, b"", ("%s: %s\n" % (PROGRAM, stop)).encode()
    return 0, ("%d %d\n" % (sum(result), len(set(result)))).encode(), b""


def random_values(rng, count):
    kind = rng.random()
    if kind < 0.6:
        values = [rng.randrange(10) for _ in range(count)]
    elif kind < 0.8:
        values = [rng.randrange(2**32) for _ in range(count)]
    else:
        values = [rng.choice([0, 1, 2**31 - 1, 2**31, 2**32 - 2, 2**32 - 1]) for _ in range(count)]
    order = rng.random()
    if order < 0.2:
        values.sort()
    elif order < 0.4:
        values.sort(reverse=True)
    return values


# The program's blocks (a multiset's values, the table of multisets) start
# at this many elements and grow as their contents arrive.
FIRST_BLOCK = 4096


def random_instance(rng):
    shape = rng.random()
    if shape < 0.04:
        # More multisets than the table's first block: the table grows.
        m = rng.randint(FIRST_BLOCK + 1, FIRST_BLOCK + 300)
        sizes = [rng.randrange(3) for _ in range(m)]
    else:
        m = rng.randrange(6)
        sizes = [rng.randrange(7) for _ in range(m)]
        if m and shape < 0.1:
            # One multiset larger than a first block: its values grow it.
            sizes[rng.randrange(m)] = rng.randint(FIRST_BLOCK, FIRST_BLOCK + 2000)
    limit = rng.choice([0, 1, 2, 3, 5, 8, 20, 1000, 2**32 - 1])
    ops = rng.randrange(9) if m else rng.randrange(2)
    numbers = [[m, limit, ops]]
    for c in sizes:
        numbers.append([c] + random_values(rng, c))
    for _ in range(ops):
        numbers.append([rng.randrange(m) if m else 0, rng.randrange(m) if m else 0])
    return numbers


def render(rng, numbers):
    lines = [" ".join(str(n) for n in line) for line in numbers]
    if rng.random() < 0.3:
        # Spaces and newlines are interchangeable separators.
        text = "".join(str(n) + rng.choice(" \n") for line in numbers for n in line)
    else:
        text = "\n".join(lines) + "\n"
    if rng.random() < 0.2:
        text = text[:-1]  # the last number closed by the end of input
    return text.encode()


def damage(rng, numbers, data):
    """Returns the input, sometimes broken in one of the ways the program checks."""
    kind = rng.random()
    if kind < 0.55:
        return data
    if kind < 0.75:
        return data[:rng.randrange(len(data) + 1)]
    if kind < 0.9:
        m, _, ops = numbers[0]
        if ops:
            line = numbers[-rng.randrange(1, ops + 1)]
            line[rng.randrange(2)] = m + rng.randrange(3)
        return render(rng, numbers)
    position = rng.randrange(len(data) + 1)
    return data[:position] + bytes([rng.choice(b" \n\r\t-x")]) + data[position:]


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--count", type=int, default=400)
    parser.add_argument("--seed", type=int, default=20261222)
    args = parser.parse_args(argv[1:])
    rng = random.Random(args.seed)
    failures = 0
    for case in range(args.count):
        numbers = random_instance(rng)
        data = damage(rng, numbers, render(rng, numbers))
        expected = model(data)
        proc = subprocess.run([args.program], input=data, capture_output=True, timeout=60)
        got = (proc.returncode, proc.stdout, proc.stderr)
        if got != expected:
            failures += 1
            print("case %d differs\n  input:    %r\n  got:      %r\n  expected: %r"
                  % (case, data, got, expected))
            if failures >= 5:
                break
    print("%d of %d cases differ" % (failures, args.count))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
