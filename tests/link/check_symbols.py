#!/usr/bin/env python3
"""A console program links only the code it runs: no symbol of the
executable (nm, demangled) may match any of the given regular expressions,
such as the picture entry points and their helpers, or the trace code in the
build without a trace.

Usage: check_symbols.py PROGRAM REGEX...   (exit 77, skipped, without nm)
"""
import re
import shutil
import subprocess
import sys


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    nm = shutil.which("nm")
    if nm is None:
        print("nm not found (binutils): skipped")
        return 77
    symbols = subprocess.run([nm, "-C", argv[1]], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    found = [line for line in symbols if any(re.search(p, line) for p in argv[2:])]
    for line in found:
        print("linked but never run: " + line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
