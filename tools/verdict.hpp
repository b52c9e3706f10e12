// How a run of the command under test compares with ours, and the report of
// a difference: the case, the smallest input, both answers (standard output
// and exit status) and the first line where they differ, with carriage
// returns, tabs and a missing final newline shown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "tools/child_process.hpp"
#include "tools/instance.hpp"
#include "tools/reference_run.hpp"

struct case_run {
    std::string input;
    reference_result ours;
    child_result theirs;
    double limit_seconds;         // the time limit the command had
    bool compare_stderr = false;  // --stderr: standard error must match too
};

// The kinds of difference, one per run. A run that is too slow or never ends
// is that, whatever it printed; a crash is that; then a different exit status,
// then a different standard output, then (with --stderr only) a different
// standard error.
enum class difference_kind { none, output, status, crash, too_slow, endless_output, error_text };

[[nodiscard]] difference_kind classify(const case_run& run);

// True when the two runs differ from ours in the same way: the same kind, and
// for a crash the same signal. The shrinker keeps to the kind it started from.
[[nodiscard]] bool same_difference(const case_run& a, const case_run& b);

[[nodiscard]] const char* difference_name(difference_kind kind);

struct failure_report {
    const char* program;
    std::uint64_t case_number;  // from 1
    std::uint64_t case_count;
    std::string file;                  // the --inputs file, or empty
    std::optional<case_plan> plan;     // how a generated case was made
    const char* shape_name = nullptr;  // of plan
    std::string shrink_note{};         // how the input was shrunk, or why not
    std::string saved_as{};            // empty when it could not be saved
    case_run smallest{};
};

void write_report(std::FILE* out, const failure_report& report);

// The report's line on the shrinking: from how many bytes to how many in how
// many steps, or why nothing changed; `finished` false when the --shrink-time
// limit stopped it.
[[nodiscard]] std::string shrink_note(std::size_t original, std::size_t smallest, std::size_t steps,
                                      bool finished);

// Bytes as a reader can see them: a carriage return as \r, a tab as \t, a
// backslash as \\, other control bytes and bytes above 126 as \xNN.
[[nodiscard]] std::string visible_text(std::string_view text);

// The first line where two outputs differ, from 1, and 0 when their kept
// bytes are the same; a line differs in its text or in whether a newline ends it.
[[nodiscard]] std::size_t first_different_line(std::string_view ours, std::string_view theirs);
