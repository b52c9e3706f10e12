#!/usr/bin/env python3
"""Configure and the runners install nothing: with a tool missing they stop
(or, for an optional tool, go on without it) after one line that names what
is missing and the setup.sh group that provides it. Each case hides one tool,
by pointing its cache variable at a path that does not exist or by running
with a PATH that lacks it, and checks the line and the exit status. The
setup_ cases check that setup.sh names, and asks apt-get for, the packages
of the tools missing from such a PATH.

Usage: missing_tools.py CASE WORK_DIR     (CASE: one of CASES below)
Exit status 77 when the case cannot run here (the web build without
Emscripten).
"""
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NOWHERE = "/nonexistent"


def configure(work, *options):
    return ["cmake", "-S", ROOT, "-B", os.path.join(work, "build"), "-DCMAKE_CXX_COMPILER=g++",
            "-DSUITE_TESTS=OFF", "-DSUITE_BENCH=OFF", *options]


def web_configure(work, *options):
    return ["cmake", "--preset", "web", "-B", os.path.join(work, "build"), *options]


def bare_path(work, *tools):
    """A folder with only the named tools, to stand for PATH."""
    folder = os.path.join(work, "bin")
    os.makedirs(folder, exist_ok=True)
    for tool in tools:
        os.symlink(shutil.which(tool), os.path.join(folder, tool))
    return folder


def fake_tools(work, **scripts):
    """A folder standing for PATH with a shell script for each named tool
    (the name's underscores as dashes), which prints what it was called with
    and runs the given shell code."""
    folder = os.path.join(work, "bin")
    os.makedirs(folder, exist_ok=True)
    for name, code in scripts.items():
        path = os.path.join(folder, name.replace("_", "-"))
        with open(path, "w", encoding="utf-8") as f:
            f.write(f'#!/bin/sh\n{code}\n')
        os.chmod(path, 0o755)
    return folder


def bench_table(work):
    table = os.path.join(work, "results.md")
    shutil.copy(os.path.join(ROOT, "bench", "results.md"), table)
    return table


# case: (command, expected status, expected line, PATH or None); the line
# must be one line of the output, as printed, less the indentation.
CASES = {
    "coverage": lambda work: (
        configure(work, "-DSUITE_COVERAGE=ON", f"-DSUITE_GCOVR={NOWHERE}/gcovr"), 1,
        f"The coverage report needs gcovr (not at {NOWHERE}/gcovr): run ./setup.sh --coverage "
        "(Debian package gcovr)", None),
    "lintian": lambda work: (
        configure(work, "-DSUITE_PACKAGE_TESTS=ON", f"-DSUITE_LINTIAN={NOWHERE}/lintian"), 1,
        f"The package test needs lintian (not at {NOWHERE}/lintian): run ./setup.sh --package "
        "(Debian package lintian)", None),
    # Optional: the fixed flags stand in, and configure goes on.
    "buildflags": lambda work: (
        configure(work, "-DSUITE_HARDENING=ON",
                  f"-DSUITE_DPKG_BUILDFLAGS={NOWHERE}/dpkg-buildflags"), 0,
        f"-- Reading the distribution's build flags needs dpkg-buildflags (not at "
        f"{NOWHERE}/dpkg-buildflags): run ./setup.sh --package (Debian package dpkg-dev)", None),
    "emscripten": lambda work: (
        web_configure(work, f"-DSUITE_EMSCRIPTEN={NOWHERE}"), 1,
        f"The web build needs Emscripten (no {NOWHERE}/cmake/Modules/Platform/Emscripten.cmake): "
        "run ./setup.sh --web (Debian package emscripten)", None),
    "node_modules": lambda work: (
        # node and chromium are checked first: any file that exists stands in
        # for them, so that only the node modules are missing.
        web_configure(work, f"-DSUITE_WEB_NODE_MODULES={NOWHERE}", f"-DSUITE_NODE={sys.executable}",
                      f"-DSUITE_CHROMIUM={sys.executable}"), 1,
        f"The browser test needs puppeteer-core in {NOWHERE}: run ./setup.sh --web "
        "(npm ci in web/)", None),
    "fuzz": lambda work: (
        ["/bin/bash", os.path.join(ROOT, "fuzz", "run.sh"), "1", os.path.join(work, "build")], 1,
        "fuzz/run.sh: libFuzzer needs clang++: run ./setup.sh --fuzz (Debian package clang)",
        bare_path(work, "dirname")),
    "bench": lambda work: (
        [sys.executable, os.path.join(ROOT, "bench", "run.py"), "--plot-only", bench_table(work)],
        0, "bench: plots skipped: gnuplot is missing: run ./setup.sh --bench "
        "(Debian package gnuplot-nox)", bare_path(work)),
    # Installing, as root, through an apt-get that only says how it was called.
    "setup_install": lambda work: (
        ["/bin/bash", os.path.join(ROOT, "setup.sh"), "--coverage"], 0,
        "apt-get -o DPkg::Lock::Timeout=120 install -y -q gcovr",
        fake_tools(work, id="echo 0", env='shift; exec "$@"', apt_get='echo "apt-get $*"')),
    "setup_dry_run": lambda work: (
        ["/bin/bash", os.path.join(ROOT, "setup.sh"), "--dry-run", "--coverage", "--package",
         "--bench"], 0, "setup.sh: would install gcovr lintian dpkg-dev gnuplot-nox",
        bare_path(work)),
}


def main(argv):
    if len(argv) != 3 or argv[1] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    case, work = argv[1], os.path.abspath(argv[2])
    if case == "node_modules" and not os.path.exists("/usr/share/emscripten/cmake"):
        print("skipped: the web configure needs Emscripten to reach the node modules")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    command, status, line, path = CASES[case](work)
    env = dict(os.environ)
    if path is not None:
        env["PATH"] = path
    proc = subprocess.run(command, cwd=ROOT, env=env, capture_output=True, text=True,
                          timeout=300)
    output = proc.stdout + proc.stderr
    problems = []
    if proc.returncode != status:
        problems.append(f"exit status {proc.returncode}, expected {status}")
    if line not in (printed.strip() for printed in output.splitlines()):
        problems.append(f"no line {line!r}")
    if problems:
        print(f"{case}: " + "; ".join(problems) + f"\n--- output of {' '.join(command)}:\n"
              + output)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
