#!/usr/bin/env python3
"""Runs leaf_word, leaf_word_trace and leaf_word_linked on the same inputs and
checks each against the models of model.py:

- all three print the brute-force answer (for leaf_word_trace, the text after
  its last newline, since the answer itself has none) with status 0, or all
  three stop with status 1 and the same error line, naming the same node;
- leaf_word_trace prints exactly the modelled trace, also up to an error;
- leaf_word_linked alone, on paths deeper than the heap builds take
  (LINKED_ONLY, with the shared inputs), prints the brute-force answer.

Usage: check_builds.py shared LEAF_WORD LEAF_WORD_TRACE LEAF_WORD_LINKED
       check_builds.py random SEED COUNT LEAF_WORD LEAF_WORD_TRACE LEAF_WORD_LINKED
"""
import itertools
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model import error_line, expected_result, heap_trace  # noqa: E402

def listed(depth, path=""):
    """A complete tree listed depth first, a node before its subtree: each
    line shares most of its path with the line before."""
    if len(path) > depth:
        return b""
    line = b"%c %s\n" % (ord("a") + len(path) * 7 % 26, path.encode()) if path else b"m\n"
    return line + listed(depth, path + "L") + listed(depth, path + "R")


# Inputs every build must treat alike, with the answer or error each implies.
SHARED = [
    b"a\nb L\nc R\nd LL\n",
    b"a", b"a\n", b"q",
    b"z\ny L\n",
    b"a\na L\nb R\nb LL\nb RL\n",
    b"a\nb R\na L\nb LL\n",            # a shorter word that is a prefix of the best
    b"a\nb L\nb R\n",                  # two equal leaf words
    b"a\na L\na R",
    b"b L\na",                         # a child before its parent
    b"a\nb L\nc L\n",                  # a leaf relabelled
    b"c\nb La R\n",                    # a second label on a line forgets the path before it
    b"c\nb LLRa R\nd RL\n",            # ... also in the linked tree, several levels deep
    b"c\na R\nb RLa R\n",              # ... below a node that exists already
    b"a\n\nb L\r\n\t1\xff c 7R\n\n",   # blank lines, CR, tab, digits, high bytes
    b"\nLR\n\na",                      # L, R and newlines before the first label
    b"a\nd L\nc LL\nz LLL\nb R\nb RR\nb RRR\nb RRRR\n",  # an old deepest-level leaf stays one
    b"z LLLLLL\na\nb L\nc LL\nd LLL\ne LLLL\nf LLLLL\n",  # growth by three levels at once
    b"b\n" + b"L\n" * 12 + b"c " + b"L" * 13,  # labels carried down by bare L lines
    listed(5),                         # consecutive lines that share their paths
    b"",                               # errors from here on
    b" L R\n\n",
    b"a\nb LL\n",
    b"b L\n",
    b"a\nb L\nc LLLL\nd RR\n",         # the first unlabelled node depth-first, not by index
    b"a\nb La RR\n",
    b"a\nb LLLLLLL\n",                 # the label below the gap is found a word at a time
    b"a\nc L\nb RRRRRRRR\nd RLRRRRRRR\n",  # ... in the second word of its level
]

# Paths deeper than the heap builds take, for leaf_word_linked alone: lines
# of more steps than one line record of its batched reader holds, alone, as a
# path that goes on after a newline, and abandoned.
def chain(depth, letter=b"L"):
    return b"".join(b"%c %s\n" % (ord("a") + k % 26, letter * k) for k in range(depth + 1))


def shuffled_tree(depth, seed):
    """A complete tree in a fixed random order: more lines than one batch of
    the batched reader holds, whose walks go side by side."""
    lines = [b"%c %s\n" % (ord("a") + (len(p) * 5 + p.count("R")) % 26, p.encode())
             for d in range(depth + 1) for p in map("".join, itertools.product("LR", repeat=d))]
    random.Random(seed).shuffle(lines)
    return b"".join(lines)


LINKED_ONLY = [
    shuffled_tree(9, 28),
    chain(70),
    chain(130, b"R") + b"z " + b"R" * 131,
    b"a\n" + b"L\n" * 70 + b"b " + b"L" * 71,
    b"a\n" + b"L" * 100 + b"\n",                  # an unlabelled gap below the root
    chain(66) + b"b " + b"L" * 200 + b"c " + b"L" * 67,  # an abandoned long path
]


def run(program, data):
    proc = subprocess.run([program], input=data, capture_output=True, timeout=60)
    return proc.returncode, proc.stdout, proc.stderr


def check_input(programs, data):
    """Returns a list of problems with the runs of programs on data."""
    expected = expected_result(data)
    problems = []
    for program in programs:
        name = os.path.basename(program)
        status, out, err = run(program, data)
        trace = name == "leaf_word_trace"
        if trace and out != heap_trace(data):
            problems.append("%s: trace differs from the model" % name)
        if expected[0] == "answer":
            answer = out.rsplit(b"\n", 1)[-1] if trace else out
            if (status, answer, err) != (0, expected[1], b""):
                problems.append("%s: status %d, answer %r, stderr %r; expected %r"
                                % (name, status, answer[:200], err[:200], expected[1]))
        else:
            want = error_line(name, expected)
            if status != 1 or err != want or (not trace and out != b""):
                problems.append("%s: status %d, stdout %r, stderr %r; expected status 1, %r"
                                % (name, status, out[:200], err[:200], want))
    return problems


def random_input(rng):
    """A random small tree as input lines in random order, with relabelled
    nodes, noise the programs ignore, abandoned paths, bare L/R lines, and now
    and then a missing line (an unlabelled ancestor) or no label at all."""
    if rng.random() < 0.02:
        return bytes(rng.choice(b" \n\tLR7\r") for _ in range(rng.randint(0, 6)))
    depth = rng.choice([0, 1, 2, 3, 3, 4, 4, 5, 6])
    nodes = {""}
    for _ in range(rng.randint(0, 10) if depth else 0):
        path = "".join(rng.choice("LR") for _ in range(rng.randint(1, depth)))
        nodes.update(path[:k] for k in range(len(path) + 1))
    alphabet = rng.choice(["ab", "abc", "xyz", "abcdefghijklmnopqrstuvwxyz"])
    entries = [(p, rng.choice(alphabet)) for p in sorted(nodes)]
    rng.shuffle(entries)
    for _ in range(rng.randint(0, 3)):  # an earlier label of a node, replaced later
        at = rng.randrange(len(entries))
        entries.insert(rng.randint(0, at), (entries[at][0], rng.choice(alphabet)))
    if rng.random() < 0.1:
        del entries[rng.randrange(len(entries))]
    noise = [b"\t", b"\r", b"7", b"X", b"\xff", b" ", b"{"]

    def noisy(text):
        out = bytearray()
        for ch in text:
            if rng.random() < 0.05:
                out += rng.choice(noise)
            out.append(ch)
        return bytes(out)

    lines = []
    if rng.random() < 0.1:
        lines.append(b"LR\n\n")
    for path, label in entries:
        line = b""
        if rng.random() < 0.1:  # a path abandoned by a second label
            line += rng.choice(alphabet).encode() + b" " + bytes(
                rng.choice(b"LR") for _ in range(rng.randint(1, 3)))
        line += label.encode() + ((b" " + path.encode()) if path else b"")
        lines.append(noisy(line) + (b"\r\n" if rng.random() < 0.1 else b"\n"))
        if rng.random() < 0.05:
            lines.append(b"\n")
        if rng.random() < 0.05:
            lines.append(rng.choice([b"L\n", b"R\n"]))
    data = b"".join(lines)
    if data.endswith(b"\n") and rng.random() < 0.5:
        data = data[:-1]
    return data


def deep_input(rng):
    """A sparse tree 7 to 10 levels deep: a few long paths in random order,
    mostly with a run of six or more ancestors of one node left unlabelled,
    so that the search for the first unlabelled node scans levels of 64
    nodes and more a word at a time."""
    depth = rng.randint(7, 10)
    paths = ["".join(rng.choice("LR") for _ in range(rng.randint(7, depth)))
             for _ in range(rng.randint(1, 4))]
    nodes = {p[:k] for p in paths for k in range(len(p) + 1)}
    if rng.random() < 0.8:
        gap_below = max(paths, key=len)
        start = rng.randint(1, len(gap_below) - 6)
        nodes -= {gap_below[:k] for k in range(start, start + rng.randint(6, len(gap_below) - start))}
    entries = [(p, rng.choice("abcz")) for p in sorted(nodes)]
    rng.shuffle(entries)
    return b"".join(label.encode() + ((b" " + path.encode()) if path else b"") + b"\n"
                    for path, label in entries)


def main(argv):
    if len(argv) == 5 and argv[1] == "shared":
        programs, inputs = argv[2:5], SHARED
    elif len(argv) == 7 and argv[1] == "random":
        rng = random.Random(int(argv[2]))
        programs, inputs = argv[4:7], [random_input(rng) for _ in range(int(argv[3]))]
        deep_rng = random.Random(int(argv[2]) + 1)  # leaves the inputs above as they were
        inputs += [deep_input(deep_rng) for _ in range(int(argv[3]) // 10)]
    else:
        print(__doc__, file=sys.stderr)
        return 2
    checks = [(programs, data) for data in inputs]
    if argv[1] == "shared":
        checks += [(programs[2:], data) for data in LINKED_ONLY]
    failed = 0
    for programs, data in checks:
        problems = check_input(programs, data)
        if problems:
            failed += 1
            print("FAIL on input %r\n  %s" % (data, "\n  ".join(problems)))
    print("%d of %d inputs failed" % (failed, len(checks)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
