// suite_grade's run: every submission judged on the same cases, our answers
// made once, the runs of all submissions in one pool; each submission's
// reports and shrunk inputs in its own folder, then the class table. Or, with
// --summary, the class table built from reports written before.
#pragma once

#include "tools/options.hpp"

// The exit statuses besides usage_error_status.
inline constexpr int status_graded = 0;
inline constexpr int status_not_written = 1;

[[nodiscard]] int run_grade(const grade_options& options);
[[nodiscard]] int run_summary(const grade_options& options);
