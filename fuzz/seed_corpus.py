#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target listed in TARGETS_FILE
(<build>/fuzz/targets.txt, cmake/suite_fuzz.cmake): one line a target, its
name and where its seeds come from, separated by tabs:

  inputs PROGRAM TESTS_DIR  the program's example input (examples/<program>.in)
                            and every input of the case tables in TESTS_DIR
                            (its tests/<folder>/, *.json at the top, read as
                            tests/run_cases.py reads them)
  args TESTS_DIR...         the argument lists of those tables' cases, each
                            joined with NUL bytes, and no arguments at all
  files DIR                 every file of DIR as it is

One file per distinct seed, named by its hash; seeds longer than --max-bytes
are cut, since the fuzzer would cut them anyway.

Usage: seed_corpus.py OUT_DIR TARGETS_FILE [--max-bytes N]
Writes OUT_DIR/<target>/ for each target (emptied first).
"""
import argparse
import hashlib
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from run_cases import known_inputs, table_cases, to_bytes  # noqa: E402


def case_arguments(tests_dirs):
    yield b""
    for tests_dir in tests_dirs:
        for case in table_cases(tests_dir):
            if "args" in case:
                yield b"\0".join(to_bytes(arg) for arg in case["args"])


def folder_files(folder):
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            yield f.read()


def seeds_of(kind, arguments):
    if kind == "inputs" and len(arguments) == 2:
        return known_inputs(*arguments)
    if kind == "args" and arguments:
        return case_arguments(arguments)
    if kind == "files" and len(arguments) == 1:
        return folder_files(arguments[0])
    raise ValueError("unknown seeds %r" % " ".join([kind] + arguments))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    parser.add_argument("targets_file")
    parser.add_argument("--max-bytes", type=int, default=1 << 16)
    args = parser.parse_args()
    with open(args.targets_file, encoding="utf-8") as f:
        lines = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for target, kind, *arguments in lines:
        out = os.path.join(args.out_dir, target)
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        seeds = {data[: args.max_bytes] for data in seeds_of(kind, arguments)}
        for data in seeds:
            with open(os.path.join(out, hashlib.sha1(data).hexdigest()), "wb") as f:
                f.write(data)
        print("%s: %d seed inputs" % (target, len(seeds)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
