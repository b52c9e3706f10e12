// The pieces of suite_check's run that the judge (judge.hpp) and suite_grade
// share with the first-difference check: the state of a run, the making of a
// case, the window of cases read ahead of the runs (our answers here, the
// commands' runs in the pool), the shrinking of a failure and the saving of
// an input.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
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
// The file of --inputs that is the file of `info` (the same device and
// inode), or null: one that a saved input must not replace.
[[nodiscard]] const input_file* same_input(const check_state& state, const struct stat& info);
// The whole file; false with the complaint in problem.
[[nodiscard]] bool read_file(const std::string& path, std::string& text, std::string& problem);
// Case `index` (from 0) of the run: a file of --inputs or a generated one;
// false when the file cannot be read, source.unreadable saying why.
[[nodiscard]] bool make_case(const check_state& state, std::uint64_t index, case_source& source);

// The limits of the command's run on an input, given our run on it.
[[nodiscard]] child_limits limits_for(const check_state& state, const reference_result& ours);

// Our answer and the command's run of an input handed to the pool. The job
// reads the input where it lies, so the caller keeps it in place (neither
// freed nor moved) until the run is collected or the pool stopped.
struct submitted {
    std::uint64_t job;
    reference_result ours;
    child_limits limits;
};

// The command's run of a job; the first that cannot start is kept in the state.
[[nodiscard]] child_result wait_for_run(check_state& state, std::uint64_t job);
[[nodiscard]] case_run collect(check_state& state, const std::string& input, submitted&& sent);
// Says that the state's command cannot start, why kept in the state; the
// status of that.
[[nodiscard]] int cannot_start(const check_state& state);

// The bytes of inputs read ahead of the runs, past which the next file waits
// for its turn: a folder of large files is held one or two at a time.
inline constexpr std::size_t window_input_bytes = std::size_t{64} << 20;

// The cases of a run read ahead, each with our answer and the commands' runs
// of it in the pool, taken in their turn by number whatever order the runs
// end in. The jobs read the inputs where they lie here: the entries do not
// move (a deque's ends), and the pool stops when the window goes, before
// them. A case is read ahead while the runs waiting, one case's aside, are
// fewer than two a job, and past window_input_bytes of inputs only when none
// is ahead. A file that cannot be read ends the reading ahead; it is said in
// its turn, after the cases before it are decided, whatever --jobs.
struct window_case {
    case_source source;
    std::optional<std::string> expected{};  // with --all: NAME.out beside NAME.in
    reference_result ours{};
    child_limits limits{};
    std::vector<std::optional<std::uint64_t>> jobs{};  // one a command; none once it cannot start
    std::vector<child_result> theirs{};                // in its turn, one a command
};

struct case_window {
    job_pool& pool;
    std::uint64_t count;  // the cases of the run
    std::deque<window_case> cases{};
    std::uint64_t prepared = 0;
    std::size_t input_bytes = 0;  // of the cases whose runs are not collected
    std::size_t running = 0;      // jobs submitted and not collected
    bool unreadable_ahead = false;

    ~case_window() { stop_pool(pool); }
};

// The cases of the run: the files of --inputs, or --cases.
[[nodiscard]] std::uint64_t case_count(const check_state& state);

enum class case_turn : std::uint8_t { ready, unreadable, finished };

// Reads cases ahead, then takes the oldest one's turn: finished when every
// case has had it; unreadable after saying why its file cannot be read (the
// run stops there, with status 2); else ready, the oldest case's theirs
// holding each command's run of it. The commands are states of one run,
// whose first makes the cases; one that could not start gets no more runs,
// its result saying so.
[[nodiscard]] case_turn next_turn(case_window& window, std::span<check_state> commands);
// next_turn for a run of one command, which stops at a file that cannot be
// read (status 2) and when the command cannot start (status 3, said): the
// oldest case, its run taken; or null, stopped holding that status, or none
// after the last case.
[[nodiscard]] window_case* next_case(case_window& window, check_state& state,
                                     std::optional<int>& stopped);
// Drops the oldest case, its turn over.
void end_turn(case_window& window);

// Shrinks the failing run in place within --shrink-time; returns the line
// that says how, or why not.
[[nodiscard]] std::string shrink_failing(check_state& state, const case_source& source,
                                         case_run& smallest);

// Writes the input to path; false after a complaint.
[[nodiscard]] bool save(const std::string& path, const std::string& input);
