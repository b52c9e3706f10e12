// Our answer to an input: the program's own entry function run in this
// process on in-memory streams (the console seam), never a second process.
// The entry functions share the allocation budget of common/checked_alloc, so
// only one thread at a time runs them: runs from several threads (suite_grade
// shrinks the failures of several submissions at once) take turns.
#pragma once

#include <cstdio>
#include <string_view>

#include "tools/output_capture.hpp"
#include "tools/tool_programs.hpp"

struct reference_result {
    int status;
    output_capture out;
    output_capture err;
    double seconds;
    double cpu_seconds = 0;  // of this thread, user + system
};

[[nodiscard]] reference_result run_reference(const tool_program& program, std::string_view input);

// The same run with standard output going to `out`; returns the status.
[[nodiscard]] int run_reference_into(const tool_program& program, std::string_view input,
                                     std::FILE* out, output_capture& err);
