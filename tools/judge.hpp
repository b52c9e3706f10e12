// The judge: every case run and given a verdict, then a summary; the first
// failure of each kind shrunk and saved. suite_check --all judges one command
// (judge_cases), suite_grade a class of them on the same cases (grade.hpp);
// both share the verdicts, the shrinking and saving of the first failures and
// the reports (report_json.cpp, report_junit.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/check_case.hpp"

enum class verdict : std::uint8_t {
    accepted,
    wrong_output,
    wrong_status,
    too_slow,
    memory_limit,
    crash,
    endless_output,
    wrong_error_text,  // with --stderr
    cannot_start,
};
inline constexpr std::size_t verdict_count = 9;

[[nodiscard]] const char* verdict_name(verdict kind);  // "wrong output"
[[nodiscard]] const char* verdict_slug(verdict kind);  // "wrong-output", for file names

// Which limit ended a run that was too slow or never stopped writing.
enum class stop_reason : std::uint8_t { none, cpu_time, wall_clock };

struct case_verdict {
    std::uint64_t number = 0;  // from 1
    std::string name;          // the file's name, or "case N"
    std::string file;          // the --inputs file, or empty
    std::optional<case_plan> plan;
    const char* shape = nullptr;  // of plan
    verdict kind = verdict::accepted;
    stop_reason stopped = stop_reason::none;
    int signal = 0;
    int exit_status = 0;
    int expected_status = 0;
    bool expected_from_file = false;  // NAME.out gave the expected output
    double cpu_seconds = 0;
    double our_cpu_seconds = 0;
    double wall_seconds = 0;
    std::uint64_t peak_kib = 0;
    std::uint64_t like_case = 0;  // a memory limit known from this case's run again
    double cpu_limit_seconds = 0;
    double wall_limit_seconds = 0;
    std::uint64_t input_bytes = 0;
    std::string detail;  // for a failure: the first difference, or how the run ended
};

struct failure_kind {
    verdict kind;
    std::uint64_t count = 0;
    std::uint64_t first = 0;  // the number of its first case
    std::string first_name;
    std::string shrink_note{};
    std::string saved{};  // the file the input went to; empty when not saved
};

// What the judging of one command found.
struct judgement {
    std::vector<case_verdict> cases;
    std::vector<failure_kind> failures;  // in the order of their first cases
    std::uint64_t passed = 0;
    double cpu_seconds = 0;      // the command's, over every case
    double our_cpu_seconds = 0;  // ours
    double seconds = 0;          // the judging's wall clock, shrinking included
    bool cannot_start = false;
    std::string start_problem{};  // why, when it cannot start
    std::uint64_t skipped = 0;    // entries of --inputs that are no file
    std::string covered{};        // what the cases covered (coverage.hpp), or empty
};

// The first failing case of each kind, kept until every case is judged.
struct first_failures {
    std::array<std::optional<case_source>, verdict_count> source{};
    std::array<std::optional<case_run>, verdict_count> run{};
};

// NAME.out beside a file case NAME.in, when there is one: the expected
// standard output. False when it is there but unreadable, source.unreadable
// saying why.
[[nodiscard]] bool expected_output(case_source& source, std::optional<std::string>& expected);

// Whether the command's run of an input runs with no other beside it: a
// heavy input (instance.hpp) does, unless --memory keeps each run below what
// makes an input heavy.
[[nodiscard]] bool runs_alone(const check_state& state, const case_source& source);

// The command's output is kept up to a margin past the expected output: a
// teacher's NAME.out may be longer than our answer.
void widen_output_cap(child_limits& limits, const std::optional<std::string>& expected);

// Whether the memory limit caused a failure, by the way the run failed (its
// kind, exit status, signal and standard error): a failure like one already
// run again takes that one's answer.
struct memory_answer {
    bool caused;
    std::uint64_t case_number;  // the case that ran again
};
using memory_answers = std::map<std::string, memory_answer>;

// The verdict of the command's run of case `number`: the expected output put
// in place of ours when given, and a failure under --memory run again with
// more memory to see whether the limit caused it. The state's command is the
// one that ran.
[[nodiscard]] case_verdict judge_case(check_state& state, const case_source& source,
                                      std::uint64_t number, case_run& run,
                                      const child_limits& limits,
                                      const std::optional<std::string>& expected,
                                      memory_answers& known);

// Adds the case to the judgement, keeping it when it is the first of its kind.
void record_case(judgement& result, first_failures& firsts, case_verdict verdict,
                 const case_source& source, case_run& run);

// Shrinks (unless --shrink-time is 0) and saves each kind's first failure in
// <stem>-<kind>.in; false when one could not be saved.
[[nodiscard]] bool shrink_and_save(check_state& state, judgement& result, first_failures& firsts,
                                   const std::string& stem);

// One line for the case: its name, verdict, CPU time and peak beside ours.
void write_case_line(std::FILE* out, const case_verdict& verdict, std::uint64_t count);
// The summary: passed k of n, per shape or the failing files, each kind.
void write_summary(std::FILE* out, const char* program, const judgement& result);

// What the reports say of the run beside the judgement.
struct report_context {
    const check_options& options;
    const char* program;
    std::string submission;  // suite_grade's name of it; empty for suite_check
};

[[nodiscard]] bool write_json_report(const std::string& path, const report_context& context,
                                     const judgement& result);
[[nodiscard]] bool write_junit_report(const std::string& path, const report_context& context,
                                      const judgement& result);

// suite_check --all: judges every case of the state's command; the status
// is that of run_check.
[[nodiscard]] int judge_cases(check_state& state);

// Writes text to the file; false after a complaint.
[[nodiscard]] bool write_text_file(const std::string& path, const std::string& text);
