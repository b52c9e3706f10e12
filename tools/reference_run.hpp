// Our answer to an input: the program's own entry function run in this
// process on in-memory streams (the console seam), never a second process.
// The entry functions share the allocation budget of common/checked_alloc, so
// only one thread at a time runs them: runs from several threads (suite_grade
// shrinks the failures of several submissions at once) take turns.
#pragma once

#include <cstdio>
#include <string_view>

#include "common/output_capture.hpp"
#include "tools/tool_programs.hpp"

// Enough for every answer of a generated input, and for a report.
inline constexpr std::size_t output_cap = std::size_t{4} << 20;
inline constexpr std::size_t error_cap = std::size_t{16} << 10;

// The cap of a command's standard output, given our answer: all of ours and
// a margin, enough to find the first line where they differ and to show it,
// so that a command that writes without end costs little more than our
// answer. Past our own cap, the same cap, so equal outputs are cut alike.
inline constexpr std::size_t output_margin = std::size_t{64} << 10;

[[nodiscard]] inline std::size_t their_output_cap(const output_capture& ours) {
    return ours.total > ours.kept().size() || ours.cap - ours.kept().size() < output_margin
               ? ours.cap
               : ours.kept().size() + output_margin;
}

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
