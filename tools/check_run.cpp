#include "tools/check_run.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "common/command_line.hpp"
#include "tools/check_case.hpp"
#include "tools/coverage.hpp"
#include "tools/instance.hpp"
#include "tools/job_pool.hpp"
#include "tools/judge.hpp"
#include "tools/reference_run.hpp"
#include "tools/shrink.hpp"
#include "tools/verdict.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

// The time limit when --timeout gives none: a few seconds, and at least ten
// times what our program took.
constexpr double default_limit_seconds = 3;

// A judge's CPU-time limit stops a command that computes; one that sleeps or
// waits is stopped by the wall clock at this many times the limit.
constexpr double wall_cap_factor = 3;

// Why a read or a write of a stream failed: errno as the call left it, or an
// input/output error when it set none.
const char* failure_reason(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

// What a name that is no regular file stands for, in a complaint.
const char* file_kind(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a FIFO";
        case S_IFSOCK:
            return "a socket";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        default:
            return "not a regular file";
    }
}

}  // namespace

void show_progress(progress_display& progress, const char* format, ...) {
    const clock_type::time_point now = clock_type::now();
    if (!progress.on || now - progress.last < std::chrono::milliseconds(100)) {
        return;
    }
    progress.last = now;
    progress.shown = true;
    std::fputs("\r\033[K", stderr);
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
}

void clear_progress(progress_display& progress) {
    if (progress.shown) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        progress.shown = false;
    }
}

// Counts the processors this process may run on, which an affinity mask can make fewer than the
// machine has. Falls back to 1 when the mask cannot be read.
unsigned processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
    return 1;
}

// One line on standard error. A file name or a command in it goes through
// visible_text, so that no byte of it can end the line or move the terminal;
// errno is read before, since visible_text allocates.
void complain(const char* format, ...) {
    std::fprintf(stderr, "%s: ", complaining_tool);
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

// Every *.in of the folder that is a regular file (or a link to one), in
// name order; each other entry so named is said on a line of its own, with
// why it is left out, and counted.
bool list_inputs(const std::string& folder, std::vector<input_file>& files,
                 std::uint64_t& skipped) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        const int error = errno;
        complain("cannot read the folder %s: %s", visible_text(folder).c_str(),
                 std::strerror(error));
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 3 && name[0] != '.' && name.compare(name.size() - 3, 3, ".in") == 0) {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            const int error = errno;
            struct stat link {};
            const bool dangling =
                error == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
            complain("skipping %s: %s", visible_text(path).c_str(),
                     dangling         ? "a symbolic link to nothing"
                     : error == ELOOP ? "a loop of symbolic links"
                                      : std::strerror(error));
            ++skipped;
        } else if (!S_ISREG(info.st_mode)) {
            complain("skipping %s: %s", visible_text(path).c_str(), file_kind(info.st_mode));
            ++skipped;
        } else {
            files.push_back({path, info.st_dev, info.st_ino});
        }
    }
    if (files.empty()) {
        complain("the folder %s holds no *.in file", visible_text(folder).c_str());
        return false;
    }
    return true;
}

// The whole file in one string of its own size, read once: a large file
// costs its size and no more. The open never blocks, and a name that became
// something else than a regular file since the listing is refused.
bool read_file(const std::string& path, std::string& text, std::string& problem) {
    const std::string shown = visible_text(path);
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        const int error = errno;
        if (fd >= 0) {
            close(fd);
        }
        problem = "cannot read " + shown + ": " + std::strerror(error);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        problem = "cannot read " + shown + ": " + file_kind(info.st_mode);
        return false;
    }
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    char more[1 << 16];
    for (;;) {
        // Into the string while it has room, then past its end in case the
        // file grew since fstat.
        const bool room = used < text.size();
        const ssize_t got =
            read(fd, room ? text.data() + used : more, room ? text.size() - used : sizeof more);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            close(fd);
            problem = "cannot read " + shown + ": " + failure_reason(error);
            return false;
        }
        if (got == 0) {
            break;
        }
        if (room) {
            used += static_cast<std::size_t>(got);
        } else {
            text.append(more, static_cast<std::size_t>(got));
            used = text.size();
        }
    }
    close(fd);
    text.resize(used);
    return true;
}

bool make_case(const check_state& state, std::uint64_t index, case_source& source) {
    if (!state.files.empty()) {
        source.file = state.files[index].path;
        if (!read_file(source.file, source.input, source.unreadable)) {
            return false;
        }
        source.structure = parse_instance(state.program, source.input);
        return true;
    }
    const check_options& options = state.options;
    source.plan =
        plan_case(state.program, options.seed, index, options.cases, options.size, options.shape);
    source.structure =
        generate_instance(state.program, source.plan->shape, source.plan->size, source.plan->seed);
    source.input = input_text(*source.structure);
    return true;
}

child_limits limits_for(const check_state& state, const reference_result& ours) {
    const check_options& options = state.options;
    const std::uint64_t memory = options.memory_mib << 20;
    if (!options.all) {
        const double limit =
            options.timeout ? *options.timeout : std::max(default_limit_seconds, 10 * ours.seconds);
        return {limit, their_output_cap(ours.out), error_cap, 0, memory};
    }
    const double cpu =
        options.timeout ? *options.timeout : std::max(default_limit_seconds, 10 * ours.cpu_seconds);
    return {wall_cap_factor * cpu, their_output_cap(ours.out), error_cap, cpu, memory};
}

submitted submit(check_state& state, const std::string& input, bool heavy) {
    reference_result ours = run_reference(state.program, input);
    const child_limits limits = limits_for(state, ours);
    const std::uint64_t job =
        submit_job(state.pool, child_job{&state.options.command, input, limits, heavy});
    return {job, std::move(ours), limits};
}

child_result wait_for_run(check_state& state, std::uint64_t job) {
    child_result theirs = wait_for_job(state.pool, job);
    if (theirs.end == child_end::not_started && !state.start_failed) {
        state.start_failed = true;
        state.start_error = theirs.start_error;
    }
    return theirs;
}

case_run collect(check_state& state, const std::string& input, submitted&& sent) {
    child_result theirs = wait_for_run(state, sent.job);
    return case_run{input, std::move(sent.ours), std::move(theirs), sent.limits.seconds,
                    state.options.compare_stderr};
}

namespace {

int cannot_start(const check_state& state) {
    complain("cannot start %s: %s", visible_text(state.options.command[0]).c_str(),
             std::strerror(state.start_error));
    return status_cannot_start;
}

// The shrinker's runs: our answer, then the command's job, each bounded by
// the shrinking's deadline. A run the deadline gave less than its own limit
// and that reached it is no verdict. Each job reads its input where it is
// kept here, so an entry stays, even dropped, until its job has ended.
struct shrink_run {
    std::string input;
    reference_result ours{};
    std::optional<std::uint64_t> job{};  // none when the deadline had come
    child_limits limits{};
    bool limit_cut = false;
};

struct shrink_runs {
    check_state& state;
    bool heavy;
    clock_type::time_point deadline;
    std::unordered_map<std::uint64_t, shrink_run> out{};  // its entries do not move
    std::vector<std::uint64_t> dropping{};                // dropped, their jobs maybe running
    std::uint64_t next_ticket = 0;

    ~shrink_runs();
};

void forget_dropped(shrink_runs& runs) {
    if (runs.dropping.empty()) {
        return;
    }
    wait_for_cancelled(runs.state.pool);
    for (const std::uint64_t ticket : runs.dropping) {
        runs.out.erase(ticket);
    }
    runs.dropping.clear();
}

shrink_runs::~shrink_runs() {
    forget_dropped(*this);
}

shrink_runner runner_of(shrink_runs& runs) {
    shrink_runner runner;
    runner.start = [&runs](const std::string& input) {
        forget_dropped(runs);
        check_state& state = runs.state;
        const std::uint64_t ticket = runs.next_ticket++;
        shrink_run& run = runs.out.emplace(ticket, shrink_run{input}).first->second;
        run.ours = run_reference(state.program, run.input);
        run.limits = limits_for(state, run.ours);
        const double own = run.limits.seconds;
        run.limits.seconds = limit_before(own, runs.deadline, clock_type::now());
        run.limit_cut = run.limits.seconds < own;
        if (run.limits.seconds > 0) {
            run.job = submit_job(
                state.pool, child_job{&state.options.command, run.input, run.limits, runs.heavy});
        }
        return ticket;
    };
    runner.ended = [&runs](std::uint64_t ticket, std::chrono::duration<double> patience) {
        const shrink_run& run = runs.out.at(ticket);
        return !run.job || job_finished(runs.state.pool, *run.job, patience);
    };
    runner.finish = [&runs](std::uint64_t ticket) -> std::optional<case_run> {
        const auto found = runs.out.find(ticket);
        shrink_run& run = found->second;
        std::optional<case_run> result;
        if (run.job) {
            result = collect(runs.state, run.input, {*run.job, std::move(run.ours), run.limits});
            if (run.limit_cut && result->theirs.end == child_end::timed_out) {
                result.reset();
            }
        }
        runs.out.erase(found);
        return result;
    };
    runner.drop = [&runs](std::uint64_t ticket) {
        const shrink_run& run = runs.out.at(ticket);
        if (run.job) {
            cancel_job(runs.state.pool, *run.job);
        }
        runs.dropping.push_back(ticket);
    };
    return runner;
}

}  // namespace

std::string shrink_failing(check_state& state, const case_source& source, case_run& smallest) {
    if (state.options.shrink_seconds == 0) {
        return "not shrunk: shrinking is off";
    }
    std::optional<instance> start = source.structure;
    if (!start) {
        return "not shrunk: the input is not in a form the shrinker can take apart";
    }
    const bool heavy = heavy_instance(state.program, *start);
    const auto deadline =
        clock_type::now() + std::chrono::duration_cast<clock_type::duration>(
                                std::chrono::duration<double>(state.options.shrink_seconds));
    shrink_runs runs{state, heavy, deadline};
    const shrink_runner runner = runner_of(runs);
    case_run start_run = smallest;
    const std::size_t original = smallest.input.size();
    const std::string written = input_text(*start);
    if (written != smallest.input) {
        // A file of --inputs in another layout than the generators write.
        std::optional<case_run> again = runner.finish(runner.start(written));
        if (!again) {
            return shrink_note(original, original, 0, false);
        }
        if (!same_difference(*again, smallest)) {
            return "not shrunk: written out again from its structure, the input no longer "
                   "differs in the same way";
        }
        start_run = std::move(*again);
    }
    const shrink_progress progress = [&state](std::size_t steps, std::size_t bytes) {
        show_progress(state.progress, "shrinking: %zu step%s, %zu bytes", steps,
                      steps == 1 ? "" : "s", bytes);
    };
    // Runs of a heavy input would wait for each other: none goes ahead.
    shrink_result shrunk = shrink_failure(state.program, std::move(*start), std::move(start_run),
                                          heavy ? 1 : state.jobs, deadline, runner, progress);
    smallest = std::move(shrunk.run);
    return shrink_note(original, smallest.input.size(), shrunk.steps, shrunk.finished);
}

namespace {

// What --save may name: a new name, a regular file (emptied, then written)
// or a character device such as /dev/null. A FIFO would block the open until
// a reader came; a folder or a socket cannot take the bytes.
bool can_save_in(mode_t mode) {
    return S_ISREG(mode) || S_ISCHR(mode);
}

}  // namespace

// The open never blocks, and what it opened is checked before anything is
// cut or written, so a name that became a FIFO since the start is refused too.
bool save(const std::string& path, const std::string& input) {
    const std::string shown = visible_text(path);
    struct stat before {};
    if (stat(path.c_str(), &before) == 0 && !can_save_in(before.st_mode)) {
        // Said before the open, where a FIFO without a reader would fail as
        // "No such device or address".
        complain("cannot write %s: %s, not a regular file", shown.c_str(),
                 file_kind(before.st_mode));
        return false;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        const int error = errno;
        if (fd >= 0) {
            close(fd);
        }
        complain("cannot write %s: %s", shown.c_str(), std::strerror(error));
        return false;
    }
    if (!can_save_in(info.st_mode)) {
        close(fd);
        complain("cannot write %s: %s, not a regular file", shown.c_str(), file_kind(info.st_mode));
        return false;
    }
    int error = 0;
    if ((S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = errno;
    }
    for (std::size_t done = 0; error == 0 && done < input.size();) {
        const ssize_t put = write(fd, input.data() + done, input.size() - done);
        if (put < 0 && errno != EINTR) {
            error = errno;
        } else if (put > 0) {
            done += static_cast<std::size_t>(put);
        }
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        complain("cannot write %s: %s", shown.c_str(), failure_reason(error));
        return false;
    }
    return true;
}

namespace {

// --save checked before any run: a name that exists must be one save can
// write, and none of the --inputs files, which the smallest input would
// replace.
bool save_allowed(const check_state& state) {
    const std::string& path = state.options.save;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return true;  // a new name, or one save will say it cannot write
    }
    if (!can_save_in(info.st_mode)) {
        complain("cannot save in %s: %s, not a regular file", visible_text(path).c_str(),
                 file_kind(info.st_mode));
        return false;
    }
    for (const input_file& file : state.files) {
        if (file.device == info.st_dev && file.inode == info.st_ino) {
            complain("--save %s is the input %s: give another file", visible_text(path).c_str(),
                     visible_text(file.path).c_str());
            return false;
        }
    }
    return true;
}

// Shrinks the differing case, saves it and prints the report; the status of
// a run that found a difference.
int report_difference(check_state& state, const case_source& source, case_run run,
                      std::uint64_t number, std::uint64_t count) {
    failure_report report{state.program.program->name, number, count, source.file, source.plan};
    if (source.plan) {
        report.shape_name = program_shapes(state.program)[source.plan->shape].name;
    }
    report.shrink_note = shrink_failing(state, source, run);
    clear_progress(state.progress);
    if (state.start_failed) {
        return cannot_start(state);
    }
    if (save(state.options.save, run.input)) {
        report.saved_as = state.options.save;
    }
    report.smallest = std::move(run);
    write_report(stdout, report);
    return status_difference;
}

int check_cases(check_state& state) {
    const std::uint64_t count = state.files.empty() ? state.options.cases : state.files.size();
    struct in_flight {
        case_source source;
        submitted sent;
    };
    // The jobs read the inputs in the window, where they stay until each is
    // collected: the window's entries do not move (a deque's ends), and the
    // pool stops before the window goes.
    std::deque<in_flight> window;
    struct pool_stopper {
        job_pool& pool;
        ~pool_stopper() { stop_pool(pool); }
    } const stopper{state.pool};
    std::uint64_t prepared = 0;
    std::uint64_t checked = 0;
    std::size_t window_bytes = 0;
    bool unreadable_ahead = false;
    coverage covered = empty_coverage(state.program, state.files.empty());
    const clock_type::time_point started = clock_type::now();
    for (;;) {
        // Ahead of the runs, up to two cases a job, and past a few large
        // files only one at a time.
        while (window.size() < 2 * std::size_t{state.jobs} && prepared < count &&
               !unreadable_ahead && (window.empty() || window_bytes < window_input_bytes)) {
            window.push_back({});
            case_source& source = window.back().source;
            if (!make_case(state, prepared, source)) {
                unreadable_ahead = true;
                break;
            }
            const bool heavy = source.structure && heavy_instance(state.program, *source.structure);
            window.back().sent = submit(state, source.input, heavy);
            window_bytes += source.input.size();
            ++prepared;
        }
        if (window.empty()) {
            break;
        }
        in_flight& next = window.front();
        if (!next.source.unreadable.empty()) {
            clear_progress(state.progress);
            complain("%s", next.source.unreadable.c_str());
            return usage_error_status;
        }
        child_result theirs = wait_for_run(state, next.sent.job);
        window_bytes -= next.source.input.size();
        case_run run{std::move(next.source.input), std::move(next.sent.ours), std::move(theirs),
                     next.sent.limits.seconds, state.options.compare_stderr};
        if (state.start_failed) {
            clear_progress(state.progress);
            return cannot_start(state);
        }
        ++checked;
        if (classify(run) != difference_kind::none) {
            // The later cases are not wanted: their runs would hold the
            // workers the shrinking needs, and our answers to them the
            // memory. Their inputs stay in the window until the pool has
            // stopped.
            for (auto later = window.begin() + 1; later != window.end(); ++later) {
                if (later->source.unreadable.empty()) {
                    cancel_job(state.pool, later->sent.job);
                }
                later->sent.ours = {};
            }
            return report_difference(state, next.source, std::move(run), checked, count);
        }
        add_case(
            covered, next.source.structure ? &*next.source.structure : nullptr, run.input.size(),
            next.source.plan ? std::optional<std::size_t>(next.source.plan->shape) : std::nullopt);
        const double elapsed = std::chrono::duration<double>(clock_type::now() - started).count();
        show_progress(
            state.progress, "%" PRIu64 "/%" PRIu64 " cases, %.0f/s%s%s", checked, count,
            elapsed > 0 ? static_cast<double>(checked) / elapsed : 0.0,
            next.source.plan ? ", shape " : "",
            next.source.plan ? program_shapes(state.program)[next.source.plan->shape].name : "");
        window.pop_front();
    }
    clear_progress(state.progress);
    std::printf("%s: no difference in %" PRIu64 " case%s", state.program.program->name, count,
                count == 1 ? "" : "s");
    if (state.skipped != 0) {
        std::printf(", %" PRIu64 " *.in entr%s skipped", state.skipped,
                    state.skipped == 1 ? "y" : "ies");
    }
    std::printf("\n  covered: %s\n", coverage_text(state.program, covered).c_str());
    return status_no_difference;
}

}  // namespace

int run_check(const check_options& options) {
    job_pool pool;
    check_state state{options, *options.program,
                      options.jobs != 0 ? options.jobs : std::min(processors(), most_jobs), pool};
    if (!options.inputs.empty() && !list_inputs(options.inputs, state.files, state.skipped)) {
        return usage_error_status;
    }
    if (!save_allowed(state)) {
        return usage_error_status;
    }
    state.progress.on = isatty(STDERR_FILENO) != 0;
    prepare_for_children();
    const pool_start started = start_pool(state.pool, state.jobs);
    if (started.error != 0) {
        stop_pool(state.pool);
        complain("cannot start job %u of %u: %s", started.started + 1, state.jobs,
                 std::strerror(started.error));
        return status_cannot_start;
    }
    const int status = options.all ? judge_cases(state) : check_cases(state);
    end_stray_processes();
    return status;
}
