#!/usr/bin/env python3
"""Checks one manual page of man/.

  check_man_page.py render PAGE VERSION
      The page renders without a single warning, both through groff
      (groff -man -ww -z -t) and through man itself (man --warnings -l, UTF-8,
      80 columns); its .TH names the program of the file name and carries
      VERSION, the project's version, as the last word of its source field
      (the fourth, "console suite 1.0.0"); it has the
      sections every page of the suite has, in order; and the rendered
      EXAMPLES section shows the example input and output lines verbatim, so
      what a reader copies from the screen is what the program reads and prints.
      Skips (status 77) when groff or man is not installed.

  check_man_page.py diagnostics PAGE TESTS_DIR
      Every error line "<program>: ..." that a case table under TESTS_DIR
      (tests/**/*.json, field "stderr") expects from the program is one of the
      lines the page's DIAGNOSTICS section lists: a bold macro line (.B, .BI,
      .BR) whose text starts with "<program>: ", its italic parts (.BI)
      standing for any text. So a message changed in the code and its tests
      cannot leave the page behind.

  check_man_page.py example PAGE PROGRAM EXAMPLE_INPUT
      The example input of the page is byte for byte the file EXAMPLE_INPUT
      (examples/<program>.in), its example output byte for byte the expected
      output beside it (examples/<program>.out), and running PROGRAM on it
      prints byte for byte that output, with exit status 0 and nothing on
      standard error. Skips (status 77) while PROGRAM has not been built.

  check_man_page.py command-example PAGE BIN_DIR
      For a tool's page, whose example is a command line instead of an input:
      the command runs through sh in an empty folder with BIN_DIR first in
      PATH, and prints byte for byte the page's example output, with the exit
      status the page gives (0 unless the marker says otherwise) and nothing on
      standard error. Skips (status 77) while BIN_DIR does not exist.

The example blocks are found in the page source: a comment line
`.\\" example-input`, `.\\" example-command` or `.\\" example-output` stands
right before an .EX block, and the block's lines up to .EE are the bytes, each
line ended by a newline; ` without-final-newline` after the marker says the
last line has none, and ` exit-status N` after example-command gives the
command's exit status. Inside a block only the escapes \\- (minus), \\e (backslash), \\&
(nothing: an empty line, or a leading dot) and \\(aq (apostrophe) may
appear; anything else fails the check rather than being guessed at.
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "INPUT", "OUTPUT", "EXIT STATUS",
            "DIAGNOSTICS", "EXAMPLES", "SEE ALSO"]

ESCAPES = {"-": "-", "e": "\\", "&": "", "(aq": "'"}
ESCAPE_RE = re.compile(r"\\(\(..|.)")


class PageError(Exception):
    pass


def unescape(line, where):
    def replace(match):
        name = match.group(1)
        if name not in ESCAPES:
            raise PageError("%s: escape \\%s is not allowed here" % (where, name))
        return ESCAPES[name]

    return ESCAPE_RE.sub(replace, line)


def read_examples(page):
    """Returns {"input" or "command": (lines, final_newline), "output": (...)},
    and for a command "status": its exit status."""
    with open(page, encoding="ascii") as f:
        source = f.read().split("\n")
    examples = {}
    i = 0
    while i < len(source):
        match = re.fullmatch(r'\.\\" example-(input|output|command)'
                             r'( without-final-newline| exit-status (\d+))?', source[i])
        i += 1
        if not match:
            continue
        kind = match.group(1)
        if kind in examples:
            raise PageError("%s: a second example-%s block" % (page, kind))
        if i >= len(source) or source[i] != ".EX":
            raise PageError("%s:%d: example-%s is not followed by .EX" % (page, i, kind))
        i += 1
        lines = []
        while i < len(source) and source[i] != ".EE":
            where = "%s:%d" % (page, i + 1)
            if source[i][:1] in (".", "'"):
                raise PageError("%s: request inside an example block" % where)
            lines.append(unescape(source[i], where))
            i += 1
        if i >= len(source):
            raise PageError("%s: example-%s block has no .EE" % (page, kind))
        examples[kind] = (lines, match.group(2) != " without-final-newline")
        if kind == "command":
            examples["status"] = int(match.group(3) or 0)
    if "output" not in examples:
        raise PageError("%s: no example-output block" % page)
    if ("input" in examples) == ("command" in examples):
        raise PageError("%s: one example-input or example-command block wanted" % page)
    return examples


def as_bytes(block):
    lines, final_newline = block
    text = "\n".join(lines) + ("\n" if final_newline else "")
    return text.encode("ascii")


def run_quiet(command, env=None):
    proc = subprocess.run(command, capture_output=True, env=env, timeout=60)
    problems = []
    if proc.returncode != 0:
        problems.append("%s: exit status %d" % (" ".join(command), proc.returncode))
    if proc.stderr:
        problems.append("%s: warnings:\n%s" % (" ".join(command),
                                                proc.stderr.decode(errors="replace")))
    return proc.stdout.decode("utf-8", errors="replace"), problems


def find_run(rendered, lines):
    """True when the lines stand as consecutive rendered lines, under one indent."""
    for start in range(len(rendered) - len(lines) + 1):
        first = rendered[start]
        indent = len(first) - len(lines[0].rstrip(" "))
        if indent <= 0 or first[:indent].strip() != "" or first[indent:] != lines[0].rstrip(" "):
            continue
        if all(rendered[start + j][:indent].strip() == ""
               and rendered[start + j][indent:] == lines[j].rstrip(" ")
               for j in range(len(lines))):
            return True
    return False


def check_render(page, version):
    missing = [tool for tool in ("groff", "man") if shutil.which(tool) is None]
    if missing:
        print("skipped: %s not installed" % " and ".join(missing))
        return None
    problems = []
    program = os.path.basename(page)[:-len(".1")]
    with open(page, encoding="ascii") as f:
        source = f.read()

    th = re.search(r"^\.TH (.*)$", source, re.M)
    fields = roff_arguments(th.group(1)) if th else []
    if fields[:2] != [program.upper(), "1"]:
        problems.append(".TH does not name %s in section 1" % program.upper())
    if len(fields) < 4 or fields[3].split()[-1:] != [version]:
        problems.append(".TH does not carry the version %s at the end of its source field: %s"
                        % (version, th.group(0) if th else "no .TH line"))
    headings = [h.strip('"') for h in re.findall(r"^\.SH (.+)$", source, re.M)]
    if headings != SECTIONS:
        problems.append("sections are %s, expected %s" % (headings, SECTIONS))
    name_line = re.search(r"^\.SH NAME\n(.*)$", source, re.M)
    if not name_line or not name_line.group(1).startswith(program + " \\- "):
        problems.append("the NAME line does not read '%s \\- ...'" % program)

    _, found = run_quiet(["groff", "-man", "-ww", "-z", "-t", page])
    problems += found
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="")
    env.pop("MANPAGER", None)
    env.pop("PAGER", None)
    text, found = run_quiet(["man", "--warnings", "-l", page], env)
    problems += found
    if found:
        return problems

    rendered = text.split("\n")
    try:
        start = rendered.index("EXAMPLES")
        end = rendered.index("SEE ALSO", start)
    except ValueError:
        return problems + ["no EXAMPLES section in the rendered page"]
    section = rendered[start + 1:end]
    examples = read_examples(page)
    for kind in ("input" if "input" in examples else "command", "output"):
        lines = examples[kind][0]
        if not find_run(section, lines):
            problems.append("the rendered EXAMPLES section does not show the example %s "
                            "verbatim:\n%s" % (kind, "\n".join(section)))
    return problems


def roff_arguments(text):
    """The arguments of a macro line: words, or double-quoted strings."""
    return [quoted if quoted or not bare else bare
            for quoted, bare in re.findall(r'"([^"]*)"|(\S+)', text)]


def documented_patterns(page, program):
    """Regular expressions for the error lines listed under DIAGNOSTICS."""
    with open(page, encoding="ascii") as f:
        source = f.read()
    match = re.search(r"^\.SH DIAGNOSTICS\n(.*?)^\.SH ", source, re.M | re.S)
    if not match:
        raise PageError("%s: no DIAGNOSTICS section" % page)
    patterns = []
    for line in match.group(1).split("\n"):
        macro = re.match(r"\.(B|BI|BR) (.*)$", line)
        if not macro:
            continue
        parts = roff_arguments(macro.group(2))
        if not parts or not parts[0].startswith(program + ": "):
            continue
        parts = [unescape(part, page) for part in parts]
        if macro.group(1) == "BR":
            parts = parts[:1]  # the rest is roman punctuation
        regex = "".join(re.escape(part) if i % 2 == 0 or macro.group(1) != "BI" else ".+?"
                        for i, part in enumerate(parts))
        patterns.append(re.compile(regex))
    if not patterns:
        raise PageError("%s: DIAGNOSTICS lists no line starting with '%s: '" % (page, program))
    return patterns


def check_diagnostics(page, tests_dir):
    program = os.path.basename(page)[:-len(".1")]
    patterns = documented_patterns(page, program)
    expected = set()
    for table in sorted(glob.glob(os.path.join(tests_dir, "**", "*.json"), recursive=True)):
        with open(table, encoding="utf-8") as f:
            cases = json.load(f)
        if not isinstance(cases, list):
            continue
        for case in cases:
            if isinstance(case, dict) and isinstance(case.get("stderr"), str):
                for line in case["stderr"].split("\n"):
                    if line.startswith(program + ": "):
                        expected.add((line, os.path.relpath(table, tests_dir), case.get("name")))
    problems = []
    for line, table, name in sorted(expected):
        if not any(pattern.fullmatch(line) for pattern in patterns):
            problems.append("%s, case %s: the error line %r is not listed under DIAGNOSTICS"
                            % (table, name, line))
    print("%d distinct error lines of %s checked against %d documented forms"
          % (len({line for line, _, _ in expected}), program, len(patterns)))
    return problems


def differences_from_file(what, page_bytes, path):
    """The problems, none or one, of a text on the page that must equal a file."""
    if not os.path.exists(path):
        return ["%s does not exist" % path]
    with open(path, "rb") as f:
        actual = f.read()
    if actual != page_bytes:
        return ["%s of the page differs from %s\n  page: %r\n  file: %r"
                % (what, path, page_bytes, actual)]
    return []


def check_example(page, program, example_input):
    if not os.path.exists(program):
        print("skipped: %s has not been built" % program)
        return None
    examples = read_examples(page)
    problems = []
    wanted_input = as_bytes(examples["input"])
    wanted_output = as_bytes(examples["output"])
    expected_file = os.path.splitext(example_input)[0] + ".out"
    problems += differences_from_file("example input", wanted_input, example_input)
    problems += differences_from_file("example output", wanted_output, expected_file)
    proc = subprocess.run([program], input=wanted_input, capture_output=True, timeout=60)
    if proc.returncode != 0:
        problems.append("%s exits with status %d on the example" % (program, proc.returncode))
    if proc.stderr:
        problems.append("%s writes to standard error: %r" % (program, proc.stderr))
    if proc.stdout != wanted_output:
        problems.append("the page's example output differs from what %s prints\n"
                        "  page:    %r\n  program: %r" % (program, wanted_output, proc.stdout))
    return problems


def check_command_example(page, bin_dir):
    if not os.path.isdir(bin_dir):
        print("skipped: %s has not been built" % bin_dir)
        return None
    examples = read_examples(page)
    if "command" not in examples:
        return ["%s: no example-command block" % page]
    command = as_bytes(examples["command"]).decode("ascii")
    env = dict(os.environ, PATH=os.path.abspath(bin_dir) + os.pathsep + os.environ.get("PATH", ""))
    with tempfile.TemporaryDirectory() as folder:
        proc = subprocess.run(["sh", "-c", command], cwd=folder, env=env, capture_output=True,
                              timeout=120)
    problems = []
    if proc.returncode != examples["status"]:
        problems.append("the example command exits with status %d, the page says %d"
                        % (proc.returncode, examples["status"]))
    if proc.stderr:
        problems.append("the example command writes to standard error: %r" % proc.stderr)
    wanted = as_bytes(examples["output"])
    if proc.stdout != wanted:
        problems.append("the page's example output differs from what the command prints\n"
                        "  page:    %r\n  command: %r" % (wanted, proc.stdout))
    return problems


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "render":
            problems = check_render(argv[2], argv[3])
            if problems is None:
                return SKIP
        elif len(argv) == 4 and argv[1] == "diagnostics":
            problems = check_diagnostics(argv[2], argv[3])
        elif len(argv) == 4 and argv[1] == "command-example":
            problems = check_command_example(argv[2], argv[3])
            if problems is None:
                return SKIP
        elif len(argv) == 5 and argv[1] == "example":
            problems = check_example(argv[2], argv[3], argv[4])
            if problems is None:
                return SKIP
        else:
            print(__doc__)
            return 2
    except PageError as error:
        problems = [str(error)]
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
