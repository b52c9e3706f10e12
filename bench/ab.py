#!/usr/bin/env python3
"""Interleaved timing of a few programs on one input: the fair way to compare
two builds, or a program with its floor, on a machine whose load drifts.

    python3 bench/ab.py INPUT NAME=PROGRAM [NAME=PROGRAM ...] [--rounds N] [--cpu C]

Each round runs every program once on INPUT, in the order given, with
bench_measure (standard output to /dev/null); the first program is the
reference. Prints per program the median wall time over the rounds, and the
median over the rounds of its time over the reference's time in the same
round, so a drift of the machine's speed between rounds cancels out.
`--cpu C` pins every run to one CPU with taskset. `--measure PATH` names
bench_measure (default: build/release/bench/bench_measure).
"""
import argparse
import pathlib
import statistics
import subprocess
import sys


def run_once(measure, program, input_path, cpu):
    cmd = [str(measure), "600", str(input_path), str(program)]
    if cpu is not None:
        cmd = ["taskset", "-c", str(cpu)] + cmd
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if result.returncode != 0:
        sys.exit(f"ab: {program} could not be measured")
    seconds, _rss, status = result.stdout.split()[:3]
    if status != "0":
        sys.exit(f"ab: {program} ended with status {status} on {input_path}")
    return float(seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input", type=pathlib.Path)
    parser.add_argument("programs", nargs="+", metavar="NAME=PROGRAM")
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--measure", type=pathlib.Path,
                        default=pathlib.Path("build/release/bench/bench_measure"))
    args = parser.parse_args()
    programs = []
    for item in args.programs:
        name, sep, path = item.partition("=")
        if not sep or not name or not path:
            parser.error(f"{item!r}: expected NAME=PROGRAM")
        programs.append((name, pathlib.Path(path)))
    times = {name: [] for name, _ in programs}
    for _ in range(args.rounds):
        for name, path in programs:
            times[name].append(run_once(args.measure, path, args.input, args.cpu))
    reference = programs[0][0]
    print(f"{args.input.name}: {args.rounds} rounds, reference {reference}")
    for name, _ in programs:
        ratios = [t / r for t, r in zip(times[name], times[reference])]
        print(f"  {name:24} median {statistics.median(times[name]) * 1000:10.2f} ms"
              f"   / {reference}: {statistics.median(ratios):.3f}")


if __name__ == "__main__":
    main()
