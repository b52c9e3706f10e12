#!/usr/bin/env python3
"""Whole-tool tests of the judge: suite_check --all and suite_grade.

  check_judge.py verdicts BIN_DIR FAULTY PAGE
      Each solution of a table (our program, faults of faulty_solution),
      judged with suite_check --all on a fixed set of cases, gives every case
      the verdict the table expects, exits with the status it expects, names
      the signal of a crash and the limit that stopped a run that is too slow;
      the saved input of each kind shows that kind when judged again; the JSON
      report has exactly the fields PAGE (man/suite_check.1) documents, and
      the JUnit file, read by xml.etree, has a testcase per case and a failure
      of the verdict's type for each failing one.

  check_judge.py outfiles BIN_DIR
      With --inputs, NAME.out is the expected output (a teacher's answer that
      differs from ours fails our own program), our answer where there is no
      .out, our exit status on an input we refuse; the failing files are named
      in the summary.

  check_judge.py grade BIN_DIR FAULTY PAGE
      suite_grade on six submissions (ours, four faulty, one not executable)
      gives the expected class table, the same with --jobs 1 and --jobs 8,
      writes a report, a JUnit file and the saved inputs of each, and
      --summary over the reports of two runs gives the table of one run over
      all; a damaged report is refused in one line, and what a hostile one
      says (names, verdicts, paths, the program) is shown as visible text.
"""
import json
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from check_tools import Failed, expect, run


# ---------------------------------------------------- the report's documented fields


def documented_fields(page):
    """The field paths the page's "The JSON report" subsection lists."""
    with open(page, encoding="ascii") as f:
        source = f.read()
    match = re.search(r'^\.SS "The JSON report"\n(.*?)^\.SS ', source, re.M | re.S)
    expect(match is not None, "%s has no subsection \"The JSON report\"" % page)
    fields = set()
    lines = match.group(1).split("\n")
    for tag, line in zip(lines, lines[1:]):
        # A field is the bold tag of a .TP paragraph.
        found = re.fullmatch(r"\.B ([a-z_]+(?:\[\])?(?:\.[a-z_]+(?:\[\])?)*)", line)
        if tag.startswith(".TP") and found:
            fields.add(found.group(1).replace("[]", ""))
    return fields


def report_fields(value, path=""):
    """Every path of the document, array items joined into their array's path."""
    fields = set()
    if isinstance(value, dict):
        for key, item in value.items():
            inner = path + "." + key if path else key
            fields.add(inner)
            fields |= report_fields(item, inner)
    elif isinstance(value, list):
        for item in value:
            fields |= report_fields(item, path)
    return fields


def check_report(path, page, kinds_present):
    """The report's fields are the documented ones, and their values agree."""
    with open(path, encoding="ascii") as f:
        report = json.load(f)
    fields = report_fields(report)
    documented = documented_fields(page)
    # A report without failures has no failure objects, so it cannot show their fields.
    if not kinds_present:
        documented = {f for f in documented if not f.startswith("extra_data.failures.")}
    expect(fields == documented,
           "%s: fields not documented: %s; documented, not there: %s"
           % (path, sorted(fields - documented), sorted(documented - fields)))
    tests = report["tests"]
    expect(report["score"] == sum(t["score"] for t in tests) and report["max_score"] == len(tests)
           and all(t["status"] in ("passed", "failed") and t["max_score"] == 1 and
                   t["score"] == (t["status"] == "passed") for t in tests),
           "%s: the scores do not add up" % path)
    summary = report["extra_data"]["summary"]
    expect(summary["passed"] == report["score"] and summary["total"] == len(tests),
           "%s: the summary is not the tests'" % path)
    return report


def check_junit(path, report):
    root = ElementTree.parse(path).getroot()
    cases = root.findall("testcase")
    tests = report["tests"]
    expect(root.tag == "testsuite" and int(root.get("tests")) == len(tests) == len(cases),
           "%s: not one testsuite with a testcase per case" % path)
    for case, test in zip(cases, tests):
        problems = case.findall("failure") + case.findall("error")
        verdict = test["extra_data"]["verdict"]
        expect(case.get("name") == test["name"], "%s: testcase %r is not the JSON's %r"
               % (path, case.get("name"), test["name"]))
        if verdict == "accepted":
            expect(not problems, "%s: an accepted case has a failure" % path)
        else:
            expect(len(problems) == 1 and problems[0].get("type") == verdict,
                   "%s: case %s has no failure of type %r" % (path, test["name"], verdict))


# ------------------------------------------------------------------ the verdicts

# solution (a fault of faulty_solution, or "ours"), program, options, the
# verdict of every case (or a function of the input's size), the status.
MIXED = {0: "accepted", 1: "wrong exit status", 2: "crash"}
VERDICTS = [
    ("ours", "leaf_word", [], "accepted", 0),
    ("exit_3", "leaf_word", [], "wrong exit status", 1),
    ("extra_line", "submatrix_classes", [], "wrong output", 1),
    ("abort", "multiset_merge", [], "crash", 1),
    ("crash_on_self_pair", "area_election", ["--shape", "self-pairs"], "crash", 1),
    ("busy_loop", "leaf_word", ["--timeout", "0.5", "--cases", "3"], "too slow", 1),
    ("sleep", "leaf_word", ["--timeout", "0.2", "--cases", "3"], "too slow", 1),
    ("endless_output", "leaf_word", ["--timeout", "0.2", "--cases", "3"],
     "output that never ends", 1),
    ("python_1g", "leaf_word", ["--memory", "256", "--cases", "2", "--jobs", "1"],
     "memory limit", 1),
    ("mixed", "leaf_word", ["--cases", "24"], MIXED, 1),
    ("stderr_line", "leaf_word", ["--stderr"], "wrong standard error", 1),
    ("stderr_line", "leaf_word", [], "accepted", 0),
]


def limits_of(options):
    """The options of a table row that --inputs takes too: its limits and --stderr."""
    kept, i = [], 0
    while i < len(options):
        if options[i] in ("--timeout", "--memory", "--jobs"):
            kept += options[i:i + 2]
            i += 1
        elif options[i] == "--stderr":
            kept.append(options[i])
        i += 1
    return kept


# Python, not faulty_solution, takes the 1 GiB: a sanitizer's runtime maps
# terabytes of shadow memory and cannot start under an address-space limit.
# Under 256 MiB the allocation fails (status 1), with 1 GiB more room the
# program prints a wrong answer: the limit changed how the run fails.
TAKES_1G = "import sys\nblock = bytearray(1 << 30)\nsys.stdout.write('x')\n"


def solution_command(faulty, bin_dir, solution, program):
    if solution == "ours":
        return [os.path.join(bin_dir, program)]
    if solution == "python_1g":
        return [sys.executable, "-S", "-c", TAKES_1G]
    if solution == "stderr_line":  # our answer, and a line on standard error
        return ["sh", "-c", "'%s'; echo note >&2" % os.path.join(bin_dir, program)]
    return [faulty, program, solution]


def check_verdicts(bin_dir, faulty, page):
    suite_check = os.path.join(bin_dir, "suite_check")
    with tempfile.TemporaryDirectory() as work:
        for solution, program, options, wanted, status in VERDICTS:
            where = os.path.join(work, solution + "".join(options))
            os.mkdir(where)
            command = solution_command(faulty, bin_dir, solution, program)
            report_path = os.path.join(where, "report.json")
            junit_path = os.path.join(where, "junit.xml")
            saved = os.path.join(where, "failure.in")
            proc = run([suite_check, program, "--all", "--cases", "8", *options, "--shrink-time",
                        "10", "--save", saved, "--report", report_path, "--junit", junit_path,
                        "--", *command])
            shown = proc.stdout.decode("latin-1") + proc.stderr.decode("latin-1")
            expect(proc.returncode == status, "%s: status %d, not %d:\n%s"
                   % (solution, proc.returncode, status, shown))
            report = check_report(report_path, page, status != 0)
            check_junit(junit_path, report)
            kinds = set()
            for test in report["tests"]:
                data = test["extra_data"]
                expected = wanted if isinstance(wanted, str) else wanted[data["input_bytes"] % 3]
                expect(data["verdict"] == expected, "%s: %s is %r, not %r:\n%s"
                       % (solution, test["name"], data["verdict"], expected, shown))
                kinds.add(expected)
                if expected == "crash":
                    signal = 6 if solution in ("abort", "mixed") else 11
                    expect(data["signal"] == signal and
                           ("signal %d (" % signal) in data["difference"],
                           "%s: the crash does not name signal %d: %r"
                           % (solution, signal, data["difference"]))
                if solution == "busy_loop":
                    expect(data["stopped_by"] == "cpu time" and data["cpu_seconds"] >= 0.45,
                           "%s: not stopped by the CPU time: %r" % (solution, data))
                if solution == "sleep":
                    expect(data["stopped_by"] == "wall clock" and data["cpu_seconds"] < 0.2,
                           "%s: not stopped by the wall clock: %r" % (solution, data))
                if expected == "memory limit":
                    # The first run again with room shows the peak; a later case that
                    # fails the same way is said to fail as that one did.
                    first = "failing as case" not in data["difference"]
                    expect("256 MiB" in data["difference"] and
                           (not first or data["peak_kib"] > 256 * 1024),
                           "%s: no peak past the limit: %r" % (solution, data))
            kinds.discard("accepted")
            failures = report["extra_data"]["failures"]
            expect(sorted(f["verdict"] for f in failures) == sorted(kinds),
                   "%s: the kinds of failure are %r, not %r" % (solution, failures, kinds))
            slugs = {"wrong output": "wrong-output", "wrong exit status": "wrong-status",
                     "too slow": "too-slow", "memory limit": "memory-limit", "crash": "crash",
                     "output that never ends": "endless-output",
                     "wrong standard error": "wrong-stderr"}
            for failure in failures:
                file = os.path.join(where, "failure-%s.in" % slugs[failure["verdict"]])
                expect(failure["saved_input"] == file and os.path.isfile(file),
                       "%s: the %s input is not saved in %s: %r"
                       % (solution, failure["verdict"], file, failure))
                again = os.path.join(where, "again-" + slugs[failure["verdict"]])
                os.mkdir(again)
                shutil.copy(file, os.path.join(again, "saved.in"))
                proc = run([suite_check, program, "--all", "--no-shrink", "--inputs", again,
                            "--save", os.path.join(again, "x.in"),
                            *limits_of(options), "--", *command])
                expect(("(saved.in): %s" % failure["verdict"]).encode() in proc.stdout,
                       "%s: the saved %s input, judged again, is not that:\n%s"
                       % (solution, failure["verdict"], proc.stdout.decode("latin-1")))
            print("%s: %s" % (solution, ", ".join(sorted(kinds)) or "accepted"))


# ------------------------------------------------------------------ the .out files


def check_outfiles(bin_dir):
    suite_check = os.path.join(bin_dir, "suite_check")
    with tempfile.TemporaryDirectory() as work:
        tests = os.path.join(work, "tests")
        proc = run([os.path.join(bin_dir, "suite_gen"), "leaf_word", "--count", "4", "--out",
                    tests])
        expect(proc.returncode == 0, "suite_gen fails: %r" % proc.stderr)
        with open(os.path.join(tests, "0002.out"), "ab") as f:
            f.write(b"a teacher's second line\n")
        os.remove(os.path.join(tests, "0003.out"))
        with open(os.path.join(tests, "refused.in"), "wb") as f:
            f.write(b"")  # leaf_word refuses an empty input with status 1
        report_path = os.path.join(work, "report.json")
        proc = run([suite_check, "leaf_word", "--all", "--inputs", tests, "--report",
                    report_path, "--save", os.path.join(work, "f.in"), "--",
                    os.path.join(bin_dir, "leaf_word")])
        shown = proc.stdout.decode("latin-1")
        expect(proc.returncode == 1, "status %d, not 1:\n%s" % (proc.returncode, shown))
        with open(report_path) as f:
            report = json.load(f)
        got = [(t["name"], t["extra_data"]["verdict"], t["extra_data"]["expected_output"],
                t["extra_data"]["expected_exit_status"]) for t in report["tests"]]
        expect(got == [("0001.in", "accepted", "file", 0),
                       ("0002.in", "wrong output", "file", 0),
                       ("0003.in", "accepted", "ours", 0),
                       ("0004.in", "accepted", "file", 0),
                       ("refused.in", "accepted", "ours", 1)],
               "the verdicts against the .out files are %r" % got)
        expect("\n  failing files: 0002.in\n" in shown and
               "not shrunk: its expected output, from the .out file, is not our program's"
               in shown, "the summary does not name the failing file:\n%s" % shown)
        print(shown)


# ------------------------------------------------------------------ suite_grade

CPU = re.compile(r" +([0-9.]+ s|CPU)$", re.M)
SUBMISSIONS = ["ours", "exit_3", "abort", "extra_line", "mixed"]


def make_class(folder, bin_dir, faulty):
    os.mkdir(folder)
    for name in SUBMISSIONS:
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            if name == "ours":
                f.write("#!/bin/sh\nexec '%s'\n" % os.path.join(bin_dir, "leaf_word"))
            else:
                f.write("#!/bin/sh\nexec '%s' leaf_word %s\n" % (faulty, name))
        os.chmod(path, 0o755)
    with open(os.path.join(folder, "not_executable"), "w") as f:
        f.write("#!/bin/sh\nexec cat\n")
    return [os.path.join(folder, n) for n in sorted(SUBMISSIONS + ["not_executable"])]


def expected_table(tests, grades):
    sizes = [os.path.getsize(os.path.join(tests, n)) for n in sorted(os.listdir(tests))
             if n.endswith(".in")]
    n = len(sizes)
    mixed = [MIXED[s % 3] for s in sizes]
    kinds = []
    for kind in ("wrong exit status", "crash"):
        if kind in mixed:
            kinds.append((mixed.index(kind), kind, mixed.count(kind)))
    mixed_failures = ", ".join("%s %d" % (k, c) for _, k, c in sorted(kinds))
    first = sorted(kinds)[0][1]
    slug = {"wrong exit status": "wrong-status", "crash": "crash"}[first]
    passed = mixed.count("accepted")
    rows = [("abort", "0/%d" % n, "0.0%", "crash %d" % n, grades + "/abort/leaf_word-crash.in"),
            ("exit_3", "0/%d" % n, "0.0%", "wrong exit status %d" % n,
             grades + "/exit_3/leaf_word-wrong-status.in"),
            ("extra_line", "0/%d" % n, "0.0%", "wrong output %d" % n,
             grades + "/extra_line/leaf_word-wrong-output.in"),
            ("mixed", "%d/%d" % (passed, n), "%.1f%%" % (100.0 * passed / n), mixed_failures,
             "%s/mixed/leaf_word-%s.in" % (grades, slug)),
            ("not_executable", "0/%d" % n, "0.0%", "cannot start", "-"),
            ("ours", "%d/%d" % (n, n), "100.0%", "-", "-")]
    return rows


def table_rows(text):
    lines = CPU.sub("", text).split("\n")
    return [tuple(re.split(r"  +", line.strip())) for line in lines[2:] if line]


def grade(bin_dir, cwd, subs, tests, jobs, out="grades"):
    proc = run([os.path.join(bin_dir, "suite_grade"), "leaf_word", "--inputs", tests, "--jobs",
                jobs, "--shrink-time", "20", "--out", out, *subs], cwd=cwd)
    expect(proc.returncode == 0 and not proc.stderr,
           "suite_grade --jobs %s: status %d\n%s%s" % (jobs, proc.returncode,
                                                       proc.stdout.decode("latin-1"),
                                                       proc.stderr.decode("latin-1")))
    return proc.stdout.decode("latin-1")


def without_cpu_column(csv_text):
    return [line.rsplit(",", 2)[0] + "," + line.rsplit(",", 1)[1]
            for line in csv_text.strip().split("\n")]


def check_grade(bin_dir, faulty, page):
    with tempfile.TemporaryDirectory() as work:
        subs = make_class(os.path.join(work, "subs"), bin_dir, faulty)
        tests = os.path.join(work, "tests")
        run([os.path.join(bin_dir, "suite_gen"), "leaf_word", "--count", "18", "--size", "5",
             "--out", tests])
        wanted = expected_table(tests, "grades")
        tables, csvs = [], []
        for jobs in ("1", "8"):
            cwd = os.path.join(work, "jobs" + jobs)
            os.mkdir(cwd)
            text = grade(bin_dir, cwd, subs, tests, jobs)
            expect(text.startswith("leaf_word: 6 submissions\nsubmission  "),
                   "no heading:\n%s" % text)
            expect(table_rows(text) == wanted, "--jobs %s: the table\n%s\nis not\n%s"
                   % (jobs, text, "\n".join("  ".join(r) for r in wanted)))
            tables.append(CPU.sub("", text))
            with open(os.path.join(cwd, "grades", "summary.csv")) as f:
                csvs.append(without_cpu_column(f.read()))
            with open(os.path.join(cwd, "grades", "summary.json")) as f:
                summary = json.load(f)
            expect([s["name"] for s in summary["submissions"]] == [r[0] for r in wanted] and
                   summary["program"] == "leaf_word",
                   "summary.json does not list the submissions: %r" % summary)
            for name in (r[0] for r in wanted):
                folder = os.path.join(cwd, "grades", name)
                report = check_report(os.path.join(folder, "report.json"), page,
                                      name != "ours")
                check_junit(os.path.join(folder, "junit.xml"), report)
                for failure in report["extra_data"]["failures"]:
                    if failure["verdict"] != "cannot start":
                        expect(os.path.isfile(os.path.join(cwd, failure["saved_input"])),
                               "%s: %s is not saved" % (name, failure["verdict"]))
        expect(tables[0] == tables[1] and csvs[0] == csvs[1],
               "--jobs 1 and --jobs 8 differ:\n%s\n%s" % (tables[0], tables[1]))

        # The same class in two runs, as on two machines, then --summary.
        parts = os.path.join(work, "parts")
        os.mkdir(parts)
        grade(bin_dir, parts, subs[:3], tests, "4")
        grade(bin_dir, parts, subs[3:], tests, "4")
        proc = run([os.path.join(bin_dir, "suite_grade"), "--summary", "--out", "class",
                    "grades"], cwd=parts)
        expect(proc.returncode == 0 and CPU.sub("", proc.stdout.decode("latin-1")) == tables[0],
               "--summary over two runs gives\n%s\nnot\n%s" % (proc.stdout.decode("latin-1"),
                                                               tables[0]))
        with open(os.path.join(parts, "class", "summary.csv")) as f:
            expect(without_cpu_column(f.read()) == csvs[0],
                   "--summary writes another summary.csv")
        print(tables[0])

        # A damaged report is one line and status 1, not a crash.
        damaged = os.path.join(parts, "grades", "abort", "report.json")
        for text, line in [(b'{"score": 1', b"is not JSON: no , or } after a member at byte 12"),
                           (b"[" * 100000, b"is not JSON: nesting deeper than 64 at byte 66"),
                           (b'{"extra_data": {}}', b"lacks the fields of suite_grade's reports")]:
            with open(damaged, "wb") as f:
                f.write(text)
            proc = run([os.path.join(bin_dir, "suite_grade"), "--summary", "grades"], cwd=parts)
            expect(proc.returncode == 1 and proc.stderr ==
                   b"suite_grade: the report grades/abort/report.json " + line + b"\n",
                   "a damaged report: status %d, %r" % (proc.returncode, proc.stderr))

        # A report made elsewhere may hold any byte: the table shows it as
        # visible text, never a byte that moves the terminal or ends a line.
        sound = next(os.path.join(parts, "grades", name, "report.json")
                     for name in sorted(os.listdir(os.path.join(parts, "grades")))
                     if name != "abort" and os.path.isdir(os.path.join(parts, "grades", name)))
        with open(sound) as f:
            report = json.load(f)
        hostile = os.path.join(work, "hostile")
        os.mkdir(hostile)
        report["extra_data"]["submission"] = "x\x1b[2J\ny"
        report["extra_data"]["failures"] = [{"verdict": "crash\x1b]0;t\x07", "count": 1,
                                             "saved_input": "f\r.in"}]
        with open(os.path.join(hostile, "report.json"), "w") as f:
            json.dump(report, f)
        proc = run([os.path.join(bin_dir, "suite_grade"), "--summary", hostile])
        row = proc.stdout.split(b"\n")[2]
        expect(proc.returncode == 0 and b"\x1b" not in proc.stdout and
               row.startswith(b"x\\x1b[2J\\x0ay ") and b"crash\\x1b]0;t\\x07" in row and
               b"f\\r.in" in row, "a hostile report: status %d, %r"
               % (proc.returncode, proc.stdout))
        report["extra_data"]["program"] = "p\x1b[2J"
        with open(os.path.join(parts, "grades", "abort", "report.json"), "w") as f:
            json.dump(report, f)
        proc = run([os.path.join(bin_dir, "suite_grade"), "--summary", "grades"], cwd=parts)
        expect(proc.returncode == 1 and b"\x1b" not in proc.stderr and
               proc.stderr.endswith(b" is of leaf_word, not of p\\x1b[2J\n"),
               "a report of another program: status %d, %r" % (proc.returncode, proc.stderr))


def main(argv):
    try:
        if len(argv) == 5 and argv[1] == "verdicts":
            check_verdicts(argv[2], argv[3], argv[4])
        elif len(argv) == 3 and argv[1] == "outfiles":
            check_outfiles(argv[2])
        elif len(argv) == 5 and argv[1] == "grade":
            check_grade(argv[2], argv[3], argv[4])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Failed as failure:
        print("FAIL: %s" % failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
