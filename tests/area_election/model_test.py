#!/usr/bin/env python3
"""Compares area_election with a plain model on random small graphs.

The model simulates the rounds directly: every waiting area next to an area
that holds a candidate at the start of the round is decided from a snapshot
of the assignments, rule A taking the fewest votes among the candidates with
votes (a tie to the highest id) and rule B the most votes (a tie to the
lowest id). Graphs have repeated edges, self loops and areas that no
headquarters reaches; separators and the terminator vary in form.

Usage: model_test.py PROGRAM [CASES]   (a fixed seed, so every run is the same)
"""
import random
import subprocess
import sys


def model(n, edges, headquarters):
    """Returns (stdout, stderr) as the program must print them."""
    k = len(headquarters)
    lines = ["%d %d" % (n, n)]
    if k == n:
        return "\n".join(lines + ["1 1"] * k) + "\n", ""
    adjacent = [[] for _ in range(n)]
    for a, b in edges:
        adjacent[a].append(b)
        adjacent[b].append(a)
    holder_a = [None] * n
    holder_b = [None] * n
    for candidate, area in enumerate(headquarters):
        holder_a[area] = holder_b[area] = candidate
    while True:
        decided = {}
        for area in range(n):
            if holder_a[area] is not None:
                continue
            votes_a = [0] * k
            votes_b = [0] * k
            for other in adjacent[area]:
                if holder_a[other] is not None:
                    votes_a[holder_a[other]] += 1
                    votes_b[holder_b[other]] += 1
            if sum(votes_a) == 0:
                continue
            fewest = min(v for v in votes_a if v > 0)
            winner_a = max(c for c in range(k) if votes_a[c] == fewest)
            winner_b = min(c for c in range(k) if votes_b[c] == max(votes_b))
            decided[area] = (winner_a, winner_b)
        if not decided:
            break
        for area, (winner_a, winner_b) in decided.items():
            holder_a[area], holder_b[area] = winner_a, winner_b
    for candidate in range(k):
        lines.append("%d %d" % (holder_a.count(candidate), holder_b.count(candidate)))
    unreached = holder_a.count(None)
    err = ""
    if unreached == 1:
        err = "area_election: 1 area has no path to a headquarters\n"
    elif unreached > 1:
        err = "area_election: %d areas have no path to a headquarters\n" % unreached
    return "\n".join(lines) + "\n", err


def random_instance(rng):
    n = rng.randint(1, 12)
    edges = []
    if rng.random() < 0.7:
        # A random spanning tree first, so most graphs are connected.
        for area in range(1, n):
            edges.append((rng.randrange(area), area))
    for _ in range(rng.randint(0, 2 * n)):
        edges.append((rng.randrange(n), rng.randrange(n)))
    rng.shuffle(edges)
    edges = [(b, a) if rng.random() < 0.5 else (a, b) for a, b in edges]
    k = n if rng.random() < 0.1 else rng.randint(1, max(1, n - 1))
    headquarters = rng.sample(range(n), k)
    return n, edges, headquarters


def render(rng, n, edges, headquarters):
    tokens = [str(n)]
    for a, b in edges:
        tokens += [str(a), str(b)]
    tokens += ["-1", rng.choice(["-1", "0", "123"]), str(len(headquarters))]
    tokens += [str(h) for h in headquarters]
    text = ""
    for token in tokens:
        text += token + rng.choice(" \n")
    if rng.random() < 0.3:
        text = text[:-1]  # the last token may end with the end of input
    return text


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    program = argv[1]
    count = int(argv[2]) if len(argv) == 3 else 200
    rng = random.Random(20240611)
    failed = 0
    for number in range(count):
        n, edges, headquarters = random_instance(rng)
        text = render(rng, n, edges, headquarters)
        want_out, want_err = model(n, edges, headquarters)
        proc = subprocess.run([program], input=text.encode(), capture_output=True, timeout=60)
        got = (proc.returncode, proc.stdout.decode("latin-1"), proc.stderr.decode("latin-1"))
        if got != (0, want_out, want_err):
            failed += 1
            print("FAIL case %d, input %r\n  got      %r\n  expected %r"
                  % (number, text, got, (0, want_out, want_err)))
            if failed == 5:
                print("stopping after 5 differences")
                break
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
