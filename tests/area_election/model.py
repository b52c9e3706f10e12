#!/usr/bin/env python3
"""Compares area_election with a plain model on random graphs.

The model simulates the rounds directly: every waiting area next to an area
that holds a candidate at the start of the round is decided from a snapshot
of the assignments, rule A taking the fewest votes among the candidates with
votes (a tie to the highest id) and rule B the most votes (a tie to the
lowest id). Graphs have repeated edges, self loops and areas that no
headquarters reaches; separators and the terminator vary in form.

Small graphs (up to 12 areas) come first. Larger ones follow: a few hundred
areas with hubs of more than 32 neighbours and more than 16 candidates,
dense and sparse, edges in random order; long paths with many rounds, edges
in path order; and one sparse graph too large for the caches. They grow the
block of edge pairs several times and lay out lists of every length.

Usage: model.py PROGRAM [CASES]   (a fixed seed, so every run is the same;
CASES small graphs, 200 by default)
"""
import collections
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
    waiting = [area for area in range(n) if holder_a[area] is None]
    while True:
        decided = {}
        for area in waiting:
            holders = [other for other in adjacent[area] if holder_a[other] is not None]
            if not holders:
                continue
            # Tallies of the candidates with votes; the others take no part.
            votes_a = collections.Counter(holder_a[other] for other in holders)
            votes_b = collections.Counter(holder_b[other] for other in holders)
            fewest = min(votes_a.values())
            winner_a = max(c for c, v in votes_a.items() if v == fewest)
            most = max(votes_b.values())
            winner_b = min(c for c, v in votes_b.items() if v == most)
            decided[area] = (winner_a, winner_b)
        if not decided:
            break
        for area, (winner_a, winner_b) in decided.items():
            holder_a[area], holder_b[area] = winner_a, winner_b
        waiting = [area for area in waiting if area not in decided]
    held_a = collections.Counter(holder_a)
    held_b = collections.Counter(holder_b)
    for candidate in range(k):
        lines.append("%d %d" % (held_a[candidate], held_b[candidate]))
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


def spanning_tree(rng, n, keep=1.0):
    """A random tree over the areas; with keep < 1 some of its edges are left
    out, so parts of the graph may have no headquarters."""
    return [(rng.randrange(area), area) for area in range(1, n) if rng.random() < keep]


def hub_graph(rng, dense):
    """A few hundred areas around hubs of 33 or more neighbours. Dense graphs
    average at least four list nodes per area; sparse ones have a single hub
    and stay below that."""
    n = rng.randint(150, 400)
    edges = spanning_tree(rng, n, 1.0 if rng.random() < 0.8 else 0.9)
    hubs = rng.sample(range(n), rng.randint(2, 5) if dense else 1)
    for hub in hubs:
        degree = rng.randint(33, 3 * n // 4) if dense else rng.randint(33, n // 2)
        edges += [(hub, rng.randrange(n)) for _ in range(degree)]
    if dense:
        edges += [(rng.randrange(n), rng.randrange(n)) for _ in range(rng.randint(2 * n, 4 * n))]
    k = rng.randint(1, min(60, n - 1))
    return n, edges, hubs, k


def path_graph(rng, dense):
    """A path of a few hundred areas and few headquarters: many rounds, most
    areas already decided when the walk passes them. Its edges stay in path
    order, so the lists lie in the order of the walk. Dense paths give every
    edge again and add self loops."""
    n = rng.randint(200, 400)
    edges = [(area - 1, area) for area in range(1, n)]
    if dense:
        edges += edges + [(area, area) for area in range(n)]
    return n, edges, [], rng.randint(1, 4)


def large_instance(rng, shape):
    if shape == "big":
        # Larger than the caches, its edges in random order.
        n = 140000
        edges = spanning_tree(rng, n)
        hubs, k = [], 2000
    elif shape in ("hubs_dense", "hubs_sparse"):
        n, edges, hubs, k = hub_graph(rng, shape == "hubs_dense")
    else:
        n, edges, hubs, k = path_graph(rng, shape == "path_dense")
    if not shape.startswith("path"):
        rng.shuffle(edges)
    edges = [(b, a) if rng.random() < 0.5 else (a, b) for a, b in edges]
    others = [area for area in range(n) if area not in hubs]
    # A hub is a headquarters now and then; usually it waits with a long list.
    headquarters = rng.sample(others, k)
    if hubs and rng.random() < 0.25:
        headquarters[0] = hubs[0]
    return n, edges, headquarters


LARGE_SHAPES = ["hubs_dense"] * 12 + ["hubs_sparse"] * 6 + ["path"] * 3 + ["path_dense"] * 3
LARGE_SHAPES += ["big"]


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
    command = [argv[1]]
    count = int(argv[2]) if len(argv) == 3 else 200
    rng = random.Random(20240611)
    large_rng = random.Random(20261222)
    shapes = [None] * count + LARGE_SHAPES
    failed = 0
    for number, shape in enumerate(shapes):
        if shape is None:
            n, edges, headquarters = random_instance(rng)
            text = render(rng, n, edges, headquarters)
        else:
            n, edges, headquarters = large_instance(large_rng, shape)
            text = render(large_rng, n, edges, headquarters)
        want = (0,) + model(n, edges, headquarters)
        proc = subprocess.run(command, input=text.encode(), capture_output=True, timeout=60)
        got = (proc.returncode, proc.stdout.decode("latin-1"), proc.stderr.decode("latin-1"))
        if got != want:
            failed += 1
            shown = text if len(text) < 2000 else text[:2000] + "..."
            print("FAIL case %d (%s), input %r\n  got      %r\n  expected %r"
                  % (number, shape or "small", shown, got, want))
        if failed >= 5:
            print("stopping after 5 differences")
            break
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
