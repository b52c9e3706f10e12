// The pieces of suite_check's run that the judge (judge.hpp) and suite_grade
// share with the first-difference check: the state of a run, the making of a
// case, the run of one case (our answer here, the command's in the pool), the
// shrinking of a failure and the saving of an input.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/instance.hpp"
#include "tools/job_pool.hpp"
#include "tools/options.hpp"
#include "tools/reference_run.hpp"
#include "tools/verdict.hpp"

// The one-line display on standard error, when that is a terminal.
struct progress_display {
    bool on = false;
    bool shown = false;
    std::chrono::steady_clock::time_point last{};
};

__attribute__((format(printf, 2, 3))) void show_progress(progress_display& progress,
                                                         const char* format, ...);
void clear_progress(progress_display& progress);

// One case to check, before it runs. A file of --inputs that could not be
// read keeps the complaint, said when the case's turn comes, so that the
// cases before it are decided first whatever --jobs.
struct case_source {
    std::string input;
    std::optional<instance> structure;
    std::optional<case_plan> plan;
    std::string file;
    std::string unreadable{};
};

// A file of --inputs, and which file it is, to tell when --save names it.
struct input_file {
    std::string path;
    dev_t device;
    ino_t inode;
};

struct check_state {
    const check_options& options;
    const tool_program& program;
    unsigned jobs;
    job_pool& pool;
    std::vector<input_file> files{};  // --inputs, in name order
    std::uint64_t skipped = 0;        // entries of --inputs that are no file
    progress_display progress{};
    bool start_failed = false;
    int start_error = 0;
};

// The bytes of inputs read ahead of the runs, past which the next file waits
// for its turn: a folder of large files is held one or two at a time.
inline constexpr std::size_t window_input_bytes = std::size_t{64} << 20;

// The processors this process may run on.
[[nodiscard]] unsigned processors();

// One line "<tool>: ..." on standard error, the tool being complaining_tool.
inline const char* complaining_tool = "suite_check";
__attribute__((format(printf, 1, 2))) void complain(const char* format, ...);

// Every *.in of the folder that is a regular file, in name order, appended
// to files; each other entry so named is said and counted in skipped. False
// (after a complaint) when the folder cannot be read or holds none.
[[nodiscard]] bool list_inputs(const std::string& folder, std::vector<input_file>& files,
                               std::uint64_t& skipped);
// The whole file; false with the complaint in problem.
[[nodiscard]] bool read_file(const std::string& path, std::string& text, std::string& problem);
// Case `index` (from 0) of the run: a file of --inputs or a generated one;
// false when the file cannot be read, source.unreadable saying why.
[[nodiscard]] bool make_case(const check_state& state, std::uint64_t index, case_source& source);

// The limits of the command's run on an input, given our run on it.
[[nodiscard]] child_limits limits_for(const check_state& state, const reference_result& ours);

// Our answer, then the command's run handed to the pool. The job reads the
// input where it lies, so the caller keeps it in place (neither freed nor
// moved) until the run is collected or the pool stopped.
struct submitted {
    std::uint64_t job;
    reference_result ours;
    child_limits limits;
};

[[nodiscard]] submitted submit(check_state& state, const std::string& input, bool heavy);
// The command's run of a job; the first that cannot start is kept in the state.
[[nodiscard]] child_result wait_for_run(check_state& state, std::uint64_t job);
[[nodiscard]] case_run collect(check_state& state, const std::string& input, submitted&& sent);

// Shrinks the failing run in place within --shrink-time; returns the line
// that says how, or why not.
[[nodiscard]] std::string shrink_failing(check_state& state, const case_source& source,
                                         case_run& smallest);

// Writes the input to path; false after a complaint.
[[nodiscard]] bool save(const std::string& path, const std::string& input);
