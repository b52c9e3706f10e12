// The arguments every program shares. A program reads standard input only, so
// without arguments (or with `--` alone, the end of options) it runs on it;
// `--help` and `--version` answer on standard output with status 0, and
// anything else is a usage error with status 2, kept apart from status 1 for
// bad input.
#pragma once

#include <cstdio>

#include "common/console.hpp"

struct program_about {
    const char* name;
    const char* reads;   // what standard input holds, a phrase
    const char* prints;  // what standard output gets, a phrase
};

inline constexpr int usage_error_status = 2;

// Runs `run` on stdin, stdout and stderr when there are no arguments or only
// `--`; otherwise answers the arguments without reading standard input.
// Returns the exit status.
[[nodiscard]] int run_from_command_line(int argc, char** argv, const program_about& about,
                                        int (*run)(console));

// The same on the streams of io, for the fuzz target of the arguments.
[[nodiscard]] int run_command_line(console io, int argc, char** argv, const program_about& about,
                                   int (*run)(console));

// The --version text of every program and tool of the suite: the name, the
// suite and its version, the copyright and the licence, three lines.
void print_version(std::FILE* out, const char* name);
