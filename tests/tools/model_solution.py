#!/usr/bin/env python3
"""The brute-force models of the test suite as solutions: reads an input of
PROGRAM on standard input and prints what the model says the program prints.
suite_check against these finds no difference.

Usage: model_solution.py PROGRAM < input

The inputs are the tools' own, inside each program's grammar: tokens between
single spaces and newlines, maybe followed by bytes never read, or lines of a
label and a path.
"""
import os
import runpy
import sys
import types

TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load(folder):
    """A model's functions by the path of its script, tests/<folder>/model.py
    (every folder's is named so; run by path, not imported by name)."""
    return types.SimpleNamespace(**runpy.run_path(os.path.join(TESTS, folder, "model.py")))


def parse_area_input(data):
    """(n, edges, headquarters) of an area_election input in the tools' form."""
    tokens = data.split()
    n, at, edges = int(tokens[0]), 1, []
    while tokens[at] != b"-1":
        edges.append((int(tokens[at]), int(tokens[at + 1])))
        at += 2
    k = int(tokens[at + 2])
    return n, edges, [int(t) for t in tokens[at + 3:at + 3 + k]]


def area_election(data):
    n, edges, headquarters = parse_area_input(data)
    out, err = load("area_election").model(n, edges, headquarters)
    sys.stderr.write(err)
    return out.encode()


def leaf_word(data):
    return load("leaf_word").expected_result(data)[1]


leaf_word_linked = leaf_word


def leaf_word_trace(data):
    return load("leaf_word").heap_trace(data)


def submatrix_classes(data):
    model = load("submatrix_classes")
    tokens = data.split()  # what follows the last query is never read
    n, k = int(tokens[0]), int(tokens[1])
    numbers = [int(t) for t in tokens[:2 + n * n + 4 * k]]
    matrix = [numbers[2 + r * n:2 + (r + 1) * n] for r in range(n)]
    queries = numbers[2 + n * n:]
    return model.expected_output([model.brute_sum(matrix, queries[4 * i:4 * i + 4])
                                  for i in range(k)])


def multiset_merge(data):
    status, out, err = load("multiset_merge").model(data)
    return out


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    sys.stdout.buffer.write(globals()[argv[1]](sys.stdin.buffer.read()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
