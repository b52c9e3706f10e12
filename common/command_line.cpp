/*
 * Turns the argument list into a program run, a help or version text, or a usage error. Both entry
 * points meet in run_command_line, which names the console first, so error lines written later
 * carry the program's name. The text printers only write; flushing and the exit status are left to
 * run_command_line.
 */
#include "common/command_line.hpp"

#include <cstring>

#if !defined(SUITE_VERSION) || !defined(SUITE_PACKAGE) || !defined(SUITE_COPYRIGHT)
#error "SUITE_VERSION, SUITE_PACKAGE and SUITE_COPYRIGHT are set by the build"
#endif

namespace {

void print_help(std::FILE* out, const program_about& about) {
    std::fprintf(out,
                 "Usage: %s < INPUT\n"
                 "\n"
                 "Input:  %s.\n"
                 "Output: %s.\n"
                 "\n"
                 "  --help     print this text and exit\n"
                 "  --version  print the version and exit\n"
                 "\n"
                 "Exit status: 0 after an answer, 1 for input it cannot answer, 2 for a\n"
                 "usage error.\n"
                 "\n"
                 "Manual: man %s\n",
                 about.name, about.reads, about.prints, about.name);
}

}  // namespace

void print_version(std::FILE* out, const char* name) {
    std::fprintf(out,
                 "%s (" SUITE_PACKAGE ") " SUITE_VERSION "\n"
                 "Copyright (c) " SUITE_COPYRIGHT "\n"
                 "License MIT: free to use, change and share; there is NO WARRANTY.\n",
                 name);
}

int run_from_command_line(int argc, char** argv, const program_about& about, int (*run)(console)) {
    return run_command_line(console{stdin, stdout, stderr}, argc, argv, about, run);
}

int run_command_line(console io, int argc, char** argv, const program_about& about,
                     int (*run)(console)) {
    io = with_name(io, about.name);
    // argc may be 0 when the process is started with an empty argument list, so <= 1 takes that as
    // no arguments too; argv[1] is read only once argc is known to be 2.
    if (argc <= 1 || (argc == 2 && std::strcmp(argv[1], "--") == 0)) {
        return run(io);
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        print_help(io.out, about);
        return finish_output(io);
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        print_version(io.out, about.name);
        return finish_output(io);
    }
    (void)report_failure(io, "takes no arguments; it reads standard input (try --help)");
    // report_failure returns 1, the status for bad input, so its result is dropped.
    return usage_error_status;
}
