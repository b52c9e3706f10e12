// suite_check: runs a solution of one of the suite's exercises against our
// program on many inputs and shrinks the first difference to the smallest
// input that shows it.
#include <cstdio>

#include "common/command_line.hpp"
#include "tools/check_run.hpp"
#include "tools/options.hpp"

int main(int argc, char** argv) {
    const check_options options = parse_check_options(argc, argv);
    switch (options.action) {
        case tool_action::help:
            print_check_help(stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case tool_action::version:
            print_version(stdout, "suite_check");
            return std::fflush(stdout) == 0 ? 0 : 1;
        case tool_action::usage_error:
            std::fprintf(stderr, "suite_check: %s\n", options.error.c_str());
            return status_usage_error;
        case tool_action::run:
            break;
    }
    const int status = run_check(options);
    if (std::fflush(stdout) != 0) {
        std::fputs("suite_check: cannot write standard output\n", stderr);
    }
    return status;
}
