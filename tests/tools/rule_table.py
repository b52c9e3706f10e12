#!/usr/bin/env python3
"""Every rule of input handling the manual pages state, with the shape of
suite_gen that reaches it and a check that the shape's inputs hold it.

  rule_table.py BIN_DIR PROGRAM

Writes the default series (300 cases at the default size, the shapes in
turn) and, for every rule of the program's family, checks that some case of
its shape holds the rule; then that the errors shape, not in the series,
makes every input error the manual's DIAGNOSTICS list. A rule whose shape is
missing, is not in the series or never makes it fails.
"""
import os
import re
import subprocess
import sys
import tempfile


def lines(data):
    return data.split(b"\n")


def pairs(data):
    """The edge pairs of an area_election input as the tools write it."""
    rows = lines(data)
    end = rows.index(b"-1 -1")
    return [tuple(r.split()) for r in rows[1:end]]


def has_repeated_pair(data):
    seen = set()
    for a, b in pairs(data):
        if (a, b) in seen or (b, a) in seen:
            return True
        seen.add((a, b))
    return False


def has_self_pair(data):
    return any(a == b for a, b in pairs(data))


def every_area_a_headquarters(data):
    rows = lines(data)
    end = rows.index(b"-1 -1")
    return rows[1 + end] == rows[0] and int(rows[0]) > 1


def one_candidate(data):
    rows = lines(data)
    return rows[1 + rows.index(b"-1 -1")] == b"1"


def unreached(program):
    def check(data):
        return b"no path to a headquarters" in subprocess.run(
            [program], input=data, capture_output=True).stderr
    return check


def queries(data):
    numbers = [int(t) for t in data.split()]
    n, k = numbers[0], numbers[1]
    return n, [numbers[2 + n * n + 4 * q:6 + n * n + 4 * q] for q in range(k)]


def multisets(data):
    numbers = [int(t) for t in data.split()]
    m, limit, ops = numbers[:3]
    at, sets = 3, []
    for _ in range(m):
        sets.append(numbers[at + 1:at + 1 + numbers[at]])
        at += 1 + numbers[at]
    return limit, sets, [numbers[at + 2 * i:at + 2 * i + 2] for i in range(ops)]


def regex(pattern):
    return lambda data: re.search(pattern, data, re.M) is not None


def area_needed(tokens):
    at = tokens.index(b"-1")
    return at + 3 + int(tokens[at + 2])


def submatrix_needed(tokens):
    n, k = int(tokens[0]), int(tokens[1])
    return 2 + n * n + 4 * k


def multiset_needed(tokens):
    m, at = int(tokens[0]), 3
    for _ in range(m):
        at += 1 + int(tokens[at])
    return at + 2 * int(tokens[2])


# The rules of the three number-reading programs' token reader; `needed`
# counts the tokens the grammar reads.
def token_rules(needed):
    def one_line(data):
        before_last = data.split(b" ")[:needed(data.split()) - 1]
        return b"\n" not in b" ".join(before_last)

    def ends_in_a_number(data):
        return data[-1:].isdigit() and len(data.split()) == needed(data.split())

    def unread(data):
        return len(data.split()) > needed(data.split()) or data.endswith((b"\n\n", b"\r\n"))

    return [
        ("the division into lines is free: all on one line", "mixed", one_line),
        ("the last number may end at the end of the input", "mixed", ends_in_a_number),
        ("nothing after the last number is read", "mixed", unread),
    ]


# (rule as the manual states it, shape, check on an input's bytes)
AREA = [
    ("no edge pairs at all", "random", regex(rb"\A\d+\n-1 -1\n")),
    ("a pair given twice counts twice", "repeated-pairs", has_repeated_pair),
    ("a pair a a is allowed", "self-pairs", has_self_pair),
    ("k = n: every area a headquarters", "many-candidates", every_area_a_headquarters),
    ("a single candidate", "path", one_candidate),
    ("pairs in either order", "tree", lambda d: any(int(a) > int(b) for a, b in pairs(d))),
    ("many areas next to one", "star", lambda d: len(pairs(d)) >= 3),
    ("repeated pairs and self-pairs together", "mixed",
     lambda d: has_repeated_pair(d) and has_self_pair(d)),
] + token_rules(area_needed)
LEAF = [
    ("a child before its parent", "random",
     lambda d: any(len(a.split(b" ")[-1]) > len(b.split(b" ")[-1]) for a, b in
                   zip(lines(d), lines(d)[1:]) if b" " in a)),
    ("a node given again takes the later label", "repeated",
     lambda d: len({r[2:] for r in lines(d) if r}) < len([r for r in lines(d) if r])),
    ("the last newline may be missing", "random", lambda d: not d.endswith(b"\n")),
    ("ignored bytes: carriage return, tab, digits, bytes above z", "noise",
     regex(rb"[\r\t0-9\x7b-\xff]")),
    ("a later label on the same line restarts the line", "mixed",
     regex(rb"^[^\n]*[a-z][^\n]*[a-z]")),
    ("path letters after a newline go on from the stored node", "mixed",
     regex(rb"[a-z][^\n]*\n[LR]\n")),
    ("an empty line stores the same node again", "mixed", regex(rb"[a-z][^\n]*\n\n")),
    ("L, R or a newline before the first label are ignored", "mixed", regex(rb"\A[^a-z]+[a-z]")),
    ("every node down to a depth", "full", lambda d: len(lines(d)) >= 15),
    ("a path of 16 levels and more", "deep", regex(rb"[LR]{16}")),
    ("lines in depth-first order, a node before its subtree", "listed",
     lambda d: [r.split(b" ")[-1] for r in lines(d) if b" " in r] ==
     sorted(r.split(b" ")[-1] for r in lines(d) if b" " in r)),
]
SUBMATRIX = [
    ("k = 0 prints 0 0 0", "no-queries", lambda d: d.split()[1] == b"0"),
    ("negative values", "random", regex(rb"(^| )-[1-9]")),
    ("values at the ends of 32 bits", "extreme", regex(rb"-2147483648|2147483647")),
    ("equal sums make classes", "equal-sums",
     lambda d: len({tuple(q) for q in queries(d)[1]}) < len(queries(d)[1])),
    ("a rectangle whose corners lie in reverse order", "mixed",
     lambda d: any(q[0] > q[2] or q[1] > q[3] for q in queries(d)[1])),
    ("every value 0", "zeros", lambda d: set(d.split()[2:2 + int(d.split()[0]) ** 2]) == {b"0"}),
] + token_rules(submatrix_needed)
MULTISET = [
    ("a count of 0: an empty multiset", "empty", lambda d: any(not s for s in multisets(d)[1])),
    ("a limit of 0", "limit-0", lambda d: multisets(d)[0] == 0),
    ("a limit of 1", "limit-1", lambda d: multisets(d)[0] == 1),
    ("values in any order", "random", lambda d: any(s != sorted(s) for s in multisets(d)[1])),
    ("equal values in a multiset", "duplicates",
     lambda d: any(len(set(s)) < len(s) for s in multisets(d)[1])),
    ("sums past 32 bits", "large-values", lambda d: any(v > 2**31 for s in multisets(d)[1]
                                                         for v in s)),
    ("the two indices of an operation may be equal", "mixed",
     lambda d: any(a == b for a, b in multisets(d)[2])),
] + token_rules(multiset_needed)

# The input errors of each manual's DIAGNOSTICS (not: out of memory, failed
# reads and writes, usage errors, and a linked path of 2^32 letters).
ERRORS = {
    "area": [r"empty input", r"the number of areas is 0",
             r"input ends before the end of the edges, at edge pair \d+",
             r"edge pair \d+: area id \d+ is not below \d+",
             r"input ends before the number of candidates", r"the number of candidates is 0",
             r"the number of candidates \d+ is above the number of areas \d+",
             r"input ends before the headquarters of candidate \d+",
             r"headquarters of candidate \d+: area id \d+ is not below \d+",
             r"headquarters of candidate \d+: area \d+ is already the headquarters of "
             r"candidate \d+"],
    "leaf": [r"no label in the input", r"the root has no label but a node below it has",
             r"node [LR]+ has no label but a node below it has"],
    "heap": [r"line \d+: path reaches depth 31, deeper than 30"],
    "submatrix": [r"empty input", r"input ends at the query count k",
                  r"negative matrix side n = -\d+", r"negative query count k = -\d+",
                  r"input ends at the matrix value in row \d+, column \d+",
                  r"input ends at corner \d of query \d+",
                  r"query \d+, corner \d \([a-z ]+\) is \d+, outside 0 \.\. \d+",
                  r"query \d+, corner \d \([a-z ]+\) is \d+, but the matrix is empty"],
    "multiset": [r"empty input", r"input ends before the size limit",
                 r"input ends before the operation count",
                 r"input ends before the count of multiset \d+",
                 r"input ends inside the values of multiset \d+ \(count \d+\)",
                 r"input ends before the first index of operation \d+",
                 r"input ends before the second index of operation \d+",
                 r"operation \d+: first index \d+ is not below the multiset count \d+",
                 r"operation \d+: second index \d+ is not below the multiset count \d+"],
}


def family_shapes(help_text, program):
    """The shapes suite_gen --help lists for the program, in order."""
    shapes, inside = [], False
    for row in help_text.splitlines():
        if re.match(r"  \S.*: ", row):
            inside = program in re.split(r"[:,] ", row.strip())
        elif inside and row.startswith("    "):
            shapes.append(row.split()[0])
    return shapes


def main(argv):
    bin_dir, program = argv[1], argv[2]
    suite_gen = os.path.join(bin_dir, "suite_gen")
    ours = os.path.join(bin_dir, program)
    family = program.split("_")[0] if not program.startswith("leaf") else "leaf"
    table = {"area": AREA, "leaf": LEAF, "submatrix": SUBMATRIX, "multiset": MULTISET}[family]
    if family == "area":
        table = table + [("areas with no path to a headquarters", "disconnected", unreached(ours))]
    shapes = family_shapes(subprocess.run([suite_gen, "--help"], capture_output=True,
                                          text=True).stdout, program)
    series = [s for s in shapes if s != "errors"]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([suite_gen, program, "--count", "300", "--out", work], check=True)
        names = sorted(n for n in os.listdir(work) if n.endswith(".in"))
        inputs = {}
        for i, name in enumerate(names):
            with open(os.path.join(work, name), "rb") as f:
                inputs.setdefault(series[i % len(series)], []).append(f.read())
        for rule, shape, check in table:
            if shape not in series:
                failures.append("%s: shape %r is not in the series" % (rule, shape))
            elif not any(check(data) for data in inputs[shape]):
                failures.append("%s: no input of shape %s in 300 cases holds it" % (rule, shape))
            else:
                print("%-70s %s" % (rule, shape))

        wanted = ERRORS[family] + (ERRORS["heap"] if program in ("leaf_word", "leaf_word_trace")
                                   else [])
        seen = set()
        for seed in range(1, 201):
            text = subprocess.run([suite_gen, program, "--shape", "errors", "--seed", str(seed),
                                   "--size", str(1 + seed % 7)], capture_output=True).stdout
            ran = subprocess.run([ours], input=text, capture_output=True)
            if ran.returncode != 1:
                failures.append("errors seed %d: status %d" % (seed, ran.returncode))
            seen.add(ran.stderr.decode("latin-1").split(": ", 1)[-1].rstrip("\n"))
        for error in wanted:
            if not any(re.fullmatch(error, line) for line in seen):
                failures.append("no errors input makes %r" % error)
            else:
                print("%-70s errors" % error)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
