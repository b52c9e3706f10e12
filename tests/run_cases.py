#!/usr/bin/env python3
"""Whole-program tests: run a program on the input of one case from a table
and compare standard output byte for byte, the exit status and the shape of
standard error.

A table is a JSON list of cases. Strings stand for bytes: every character is
one byte (U+0000 to U+00FF), so "\\r", "\\t" and "\\u00ff" are exact and a
missing final newline is visible. Fields of a case:

  name      unique within the table; the CTest name is <program>.<name>
  input     a string, or a list of pieces: strings and {"repeat": s, "times": n};
            default empty
  args      the program's arguments, a list of strings; default none
  stdin_closed  true: run with standard input closed (as `<&-` does), no input
  stdout    the exact expected standard output (same forms as input);
            @VERSION@ stands for the project's version (CMakeLists.txt)
  status    expected exit status, default 0
  stderr    the exact expected standard error; when absent, a status of 0
            requires an empty standard error and a status of 1 or 2 (a usage
            error) requires exactly one line "<program>: ..."
  stack_kib run the program under this stack limit (ulimit -s)

Usage: run_cases.py PROGRAM TABLE [--case NAME]   (no --case: every case)
       run_cases.py --list TABLE                  (case names, one a line)
"""
import glob
import json
import os
import re
import resource
import subprocess
import sys


def to_bytes(value):
    if isinstance(value, str):
        return value.encode("latin-1")
    out = bytearray()
    for piece in value:
        if isinstance(piece, str):
            out += piece.encode("latin-1")
        else:
            out += piece["repeat"].encode("latin-1") * int(piece["times"])
    return bytes(out)


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(\S+ VERSION (\S+)", f.read()).group(1)


def table_cases(tests_dir):
    """Every case of the case tables in tests_dir, a folder's tests/<folder>/
    as CMake passes it (*.json at the top, in name order)."""
    for table in sorted(glob.glob(os.path.join(tests_dir, "*.json"))):
        with open(table, encoding="utf-8") as f:
            yield from json.load(f)


def known_inputs(program, tests_dir):
    """The program's example input (examples/<program>.in), then every input
    of the case tables in tests_dir, repeats included."""
    example = os.path.join(ROOT, "examples", os.path.basename(program) + ".in")
    if os.path.exists(example):
        with open(example, "rb") as f:
            yield f.read()
    for case in table_cases(tests_dir):
        yield to_bytes(case.get("input", ""))


def show(data, limit=2000):
    text = repr(data[:limit])
    return text + (" ... (%d bytes in all)" % len(data) if len(data) > limit else "")


def run_case(program, case):
    """Returns a list of failure messages, empty when the case passes."""
    name = os.path.basename(program)
    limit = case.get("stack_kib")
    closed = case.get("stdin_closed", False)

    def set_limits():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_STACK, (limit * 1024, limit * 1024))
        if closed:
            os.close(0)

    # A closed input starts as /dev/null, so descriptor 0 is there to close.
    feed = {"stdin": subprocess.DEVNULL} if closed else {"input": to_bytes(case.get("input", ""))}
    proc = subprocess.run([program] + case.get("args", []), capture_output=True,
                          preexec_fn=set_limits, timeout=case.get("timeout", 120), **feed)
    problems = []
    status = case.get("status", 0)
    if proc.returncode < 0:
        problems.append("killed by signal %d" % -proc.returncode)
    elif proc.returncode != status:
        problems.append("exit status %d, expected %d" % (proc.returncode, status))
    expected = to_bytes(case["stdout"]).replace(b"@VERSION@", project_version().encode())
    if proc.stdout != expected:
        problems.append("stdout differs\n  got:      %s\n  expected: %s"
                        % (show(proc.stdout), show(expected)))
    if "stderr" in case:
        if proc.stderr != to_bytes(case["stderr"]):
            problems.append("stderr differs\n  got:      %s\n  expected: %s"
                            % (show(proc.stderr), show(to_bytes(case["stderr"]))))
    elif status == 0 and proc.stderr:
        problems.append("unexpected stderr: %s" % show(proc.stderr))
    elif status in (1, 2):
        prefix = (name + ": ").encode()
        lines = proc.stderr.split(b"\n")
        if not (len(lines) == 2 and lines[1] == b"" and lines[0].startswith(prefix)):
            problems.append("stderr is not one line '%s: ...': %s" % (name, show(proc.stderr)))
    return problems


def main(argv):
    if len(argv) == 3 and argv[1] == "--list":
        for case in json.load(open(argv[2], encoding="utf-8")):
            print(case["name"])
        return 0
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--case"):
        print(__doc__, file=sys.stderr)
        return 2
    program, table = argv[1], json.load(open(argv[2], encoding="utf-8"))
    wanted = argv[4] if len(argv) == 5 else None
    cases = [c for c in table if wanted is None or c["name"] == wanted]
    if not cases:
        print("no case named %r" % wanted, file=sys.stderr)
        return 2
    failed = 0
    for case in cases:
        problems = run_case(program, case)
        if problems:
            failed += 1
            print("FAIL %s\n  %s" % (case["name"], "\n  ".join(problems)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
