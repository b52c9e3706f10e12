#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target: the program's example input
(examples/<program>.in) and every input of the case tables in its test folder
(TESTS_DIR/*.json, TESTS_DIR being tests/<folder>/, read as tests/run_cases.py
reads them), one file per distinct input, named by its hash. Inputs longer
than --max-bytes are cut, since the fuzzer would cut them anyway.

Usage: seed_corpus.py OUT_DIR PROGRAM=TESTS_DIR... [--max-bytes N]
Writes OUT_DIR/<program>/ for each program (emptied first).
"""
import argparse
import hashlib
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from run_cases import known_inputs  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    parser.add_argument("programs", nargs="+", metavar="PROGRAM=TESTS_DIR")
    parser.add_argument("--max-bytes", type=int, default=1 << 16)
    args = parser.parse_args()
    for source in args.programs:
        program, _, tests_dir = source.partition("=")
        if not tests_dir:
            parser.error("%r is not PROGRAM=TESTS_DIR" % source)
        target = os.path.join(args.out_dir, program)
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
        seeds = {data[: args.max_bytes] for data in known_inputs(program, tests_dir)}
        for data in seeds:
            name = hashlib.sha1(data).hexdigest()
            with open(os.path.join(target, name), "wb") as f:
                f.write(data)
        print("%s: %d seed inputs" % (program, len(seeds)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
