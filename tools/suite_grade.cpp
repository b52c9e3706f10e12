// suite_grade: judges a class of solutions of one of the suite's exercises
// on the same cases and writes each one's reports and the class table.
#include <cstdio>

#include "tools/check_case.hpp"
#include "tools/grade.hpp"
#include "tools/options.hpp"

int main(int argc, char** argv) {
    complaining_tool = "suite_grade";
    const grade_options options = parse_grade_options(argc, argv);
    if (options.action != tool_action::run) {
        return answer_without_running("suite_grade", options.action, options.error,
                                      print_grade_help);
    }
    const int status = options.summary ? run_summary(options) : run_grade(options);
    if (std::fflush(stdout) != 0) {
        std::fputs("suite_grade: cannot write standard output\n", stderr);
    }
    return status;
}
