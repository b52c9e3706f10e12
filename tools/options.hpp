// The command lines of suite_gen, suite_check and suite_grade, parsed with getopt_long
// (`--name value` and `--name=value`; `--` ends the options) into records. A
// parse never prints: a bad command line comes back as one message, which
// the tool prints as "<tool>: <message>" before it exits with status 2.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/child_process.hpp"
#include "tools/tool_programs.hpp"

enum class tool_action { run, help, version, usage_error };

struct gen_options {
    tool_action action = tool_action::run;
    std::string error;
    const tool_program* program = nullptr;
    std::uint64_t seed = 1;
    std::uint32_t size = default_size;
    std::optional<std::size_t> shape;
    std::uint64_t count = 0;  // 0: one input to standard output
    std::string out_dir;
};

struct check_options {
    tool_action action = tool_action::run;
    std::string error;
    const tool_program* program = nullptr;
    std::uint64_t cases = 1000;
    std::uint64_t seed = 1;
    std::uint32_t size = default_size;  // the largest size of the series
    std::optional<std::size_t> shape;
    std::optional<double> timeout;  // seconds; by default 3, at least 10 times ours
    unsigned jobs = 0;              // 0: the number of processors
    std::string save;               // default PROGRAM-failure.in
    std::string inputs;             // a folder of *.in files, instead of generated cases
    double shrink_seconds = 30;     // 0: no shrinking (--no-shrink)
    bool compare_stderr = false;    // --stderr
    bool growth = false;            // --growth: how the command's cost grows, not a series of cases
    bool all = false;               // --all: judge every case
    std::uint64_t memory_mib = 0;   // --memory; 0: no limit
    std::string report;             // --report: the JSON report
    std::string junit;              // --junit: the JUnit XML report
    std::vector<std::string> command;
};

// suite_grade's command line: the judge's settings (judge.command stays
// empty: each submission is a command of its own), the class folder and the
// submissions, or with --summary the folders of reports to gather.
struct grade_options {
    tool_action action = tool_action::run;
    std::string error;
    check_options judge;
    std::string out_dir;
    bool summary = false;
    std::vector<std::string> operands;  // submissions, or report folders
};

inline constexpr std::uint64_t most_cases = 100'000'000;
// Each job runs one child at a time, and the table of live children holds
// them all.
inline constexpr unsigned most_jobs = most_children;
inline constexpr double most_seconds = 86400;

// argv as main gets it; getopt_long may reorder its pointers.
[[nodiscard]] gen_options parse_gen_options(int argc, char** argv);
[[nodiscard]] check_options parse_check_options(int argc, char** argv);
[[nodiscard]] grade_options parse_grade_options(int argc, char** argv);

// What a tool does when its command line asks for no run: prints the help
// (print_help), the version or "<tool>: <error>", and returns the exit status.
[[nodiscard]] int answer_without_running(const char* tool, tool_action action,
                                         const std::string& error, void (*print_help)(std::FILE*));

// The help texts, which list every program and its shapes.
void print_gen_help(std::FILE* out);
void print_check_help(std::FILE* out);
void print_grade_help(std::FILE* out);
