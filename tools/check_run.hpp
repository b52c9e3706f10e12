// suite_check's run once its command line is read: the cases in order, each
// our answer (in this process) against the command's (in a child process),
// several children at once; at the first case that differs, the shrinking,
// the saved input and the report. The first differing case is the first by
// number, whatever order the runs finish in.
#pragma once

#include "tools/options.hpp"

// A usage error is usage_error_status (common/command_line.hpp), as for the
// programs.
inline constexpr int status_no_difference = 0;
inline constexpr int status_difference = 1;
inline constexpr int status_cannot_start = 3;

[[nodiscard]] int run_check(const check_options& options);
