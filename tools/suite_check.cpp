// suite_check: runs a solution of one of the suite's exercises against our
// program on many inputs and shrinks the first difference to the smallest
// input that shows it; or, with --growth, measures how its cost grows.
#include <cstdio>

#include "tools/check_run.hpp"
#include "tools/growth.hpp"
#include "tools/options.hpp"

int main(int argc, char** argv) {
    const check_options options = parse_check_options(argc, argv);
    if (options.action != tool_action::run) {
        return answer_without_running("suite_check", options.action, options.error,
                                      print_check_help);
    }
    const int status = options.growth ? run_growth(options) : run_check(options);
    // A report or a summary that never arrived is no answer: status 1, as
    // suite_gen gives, so that a lost "no difference" never reads as one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("suite_check: cannot write standard output\n", stderr);
        return 1;
    }
    return status;
}
