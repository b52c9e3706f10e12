#include "tools/check_run.hpp"

#include <dirent.h>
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

#include "common/command_line.hpp"
#include "tools/check_case.hpp"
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

bool list_inputs(const std::string& folder, std::vector<std::string>& files) {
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
        struct stat info {};
        if (name.size() > 3 && name[0] != '.' && name.compare(name.size() - 3, 3, ".in") == 0 &&
            stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(dir);
    if (names.empty()) {
        complain("the folder %s holds no *.in file", visible_text(folder).c_str());
        return false;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        files.push_back(folder + "/" + name);
    }
    return true;
}

bool read_file(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        const int error = errno;
        complain("cannot read %s: %s", visible_text(path).c_str(), std::strerror(error));
        return false;
    }
    char buffer[1 << 16];
    std::size_t got;
    errno = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) != 0) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        complain("cannot read %s: %s", visible_text(path).c_str(), failure_reason(error));
    }
    return !failed;
}

bool make_case(const check_state& state, std::uint64_t index, case_source& source) {
    if (!state.files.empty()) {
        source.file = state.files[index];
        if (!read_file(source.file, source.input)) {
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
        return {limit, output_cap, error_cap, 0, memory};
    }
    const double cpu =
        options.timeout ? *options.timeout : std::max(default_limit_seconds, 10 * ours.cpu_seconds);
    return {wall_cap_factor * cpu, output_cap, error_cap, cpu, memory};
}

submitted submit(check_state& state, const std::string& input, bool heavy) {
    reference_result ours = run_reference(state.program, input);
    const child_limits limits = limits_for(state, ours);
    const std::uint64_t job =
        submit_job(state.pool, child_job{&state.options.command, input, limits, heavy});
    return {job, std::move(ours), limits};
}

case_run collect(check_state& state, const std::string& input, submitted&& sent) {
    child_result theirs = wait_for_job(state.pool, sent.job);
    if (theirs.end == child_end::not_started && !state.start_failed) {
        state.start_failed = true;
        state.start_error = theirs.start_error;
    }
    return case_run{input, std::move(sent.ours), std::move(theirs), sent.limits.seconds};
}

namespace {

int cannot_start(const check_state& state) {
    complain("cannot start %s: %s", visible_text(state.options.command[0]).c_str(),
             std::strerror(state.start_error));
    return status_cannot_start;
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
    const run_batch run = [&state, heavy](const std::vector<std::string>& inputs) {
        std::vector<submitted> sent;
        for (const std::string& input : inputs) {
            sent.push_back(submit(state, input, heavy));
        }
        std::vector<case_run> runs;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            runs.push_back(collect(state, inputs[i], std::move(sent[i])));
        }
        return runs;
    };
    case_run start_run = smallest;
    const std::string written = input_text(*start);
    if (written != smallest.input) {
        // A file of --inputs in another layout than the generators write.
        case_run again = run({written})[0];
        if (!same_difference(again, smallest)) {
            return "not shrunk: written out again from its structure, the input no longer "
                   "differs in the same way";
        }
        start_run = std::move(again);
    }
    const std::size_t original = smallest.input.size();
    const shrink_progress progress = [&state](std::size_t steps, std::size_t bytes) {
        show_progress(state.progress, "shrinking: %zu step%s, %zu bytes", steps,
                      steps == 1 ? "" : "s", bytes);
    };
    const auto deadline =
        clock_type::now() + std::chrono::duration_cast<clock_type::duration>(
                                std::chrono::duration<double>(state.options.shrink_seconds));
    shrink_result shrunk = shrink_failure(state.program, std::move(*start), std::move(start_run),
                                          state.jobs, deadline, run, progress);
    smallest = std::move(shrunk.run);
    char note[300];
    if (shrunk.steps == 0 && !shrunk.finished) {
        std::snprintf(note, sizeof note,
                      "not shrunk: the --shrink-time limit came before any reduction of its %zu "
                      "bytes was found to differ in the same way",
                      original);
    } else if (shrunk.steps == 0) {
        std::snprintf(note, sizeof note, "no reduction of its %zu bytes differs in the same way",
                      original);
    } else {
        std::snprintf(note, sizeof note, "shrunk from %zu to %zu bytes in %zu step%s%s", original,
                      smallest.input.size(), shrunk.steps, shrunk.steps == 1 ? "" : "s",
                      shrunk.finished ? ""
                                      : "; stopped at the --shrink-time limit, so it may not be "
                                        "the smallest");
    }
    return note;
}

bool save(const std::string& path, const std::string& input) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        const int error = errno;
        complain("cannot write %s: %s", visible_text(path).c_str(), std::strerror(error));
        return false;
    }
    errno = 0;
    const bool written = std::fwrite(input.data(), 1, input.size(), file) == input.size();
    const int write_error = errno;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const int error = !written ? write_error : errno;
        complain("cannot write %s: %s", visible_text(path).c_str(), failure_reason(error));
        return false;
    }
    return true;
}

namespace {

int report_failure(check_state& state, const case_source& source, case_run run,
                   std::uint64_t number, std::uint64_t count) {
    drop_waiting_jobs(state.pool);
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
    std::deque<in_flight> window;
    std::uint64_t prepared = 0;
    std::uint64_t checked = 0;
    const clock_type::time_point started = clock_type::now();
    for (;;) {
        while (window.size() < 2 * std::size_t{state.jobs} && prepared < count) {
            case_source source;
            if (!make_case(state, prepared, source)) {
                return usage_error_status;
            }
            const bool heavy = source.structure && heavy_instance(state.program, *source.structure);
            submitted sent = submit(state, source.input, heavy);
            window.push_back({std::move(source), std::move(sent)});
            ++prepared;
        }
        if (window.empty()) {
            break;
        }
        in_flight next = std::move(window.front());
        window.pop_front();
        case_run run = collect(state, next.source.input, std::move(next.sent));
        if (state.start_failed) {
            clear_progress(state.progress);
            return cannot_start(state);
        }
        ++checked;
        if (classify(run) != difference_kind::none) {
            return report_failure(state, next.source, std::move(run), checked, count);
        }
        const double elapsed = std::chrono::duration<double>(clock_type::now() - started).count();
        show_progress(
            state.progress, "%" PRIu64 "/%" PRIu64 " cases, %.0f/s%s%s", checked, count,
            elapsed > 0 ? static_cast<double>(checked) / elapsed : 0.0,
            next.source.plan ? ", shape " : "",
            next.source.plan ? program_shapes(state.program)[next.source.plan->shape].name : "");
    }
    clear_progress(state.progress);
    std::printf("%s: no difference in %" PRIu64 " cases\n", state.program.program->name, count);
    return status_no_difference;
}

}  // namespace

int run_check(const check_options& options) {
    job_pool pool;
    check_state state{options, *options.program,
                      options.jobs != 0 ? options.jobs : std::min(processors(), most_jobs), pool};
    if (!options.inputs.empty() && !list_inputs(options.inputs, state.files)) {
        return usage_error_status;
    }
    state.progress.on = isatty(STDERR_FILENO) != 0;
    prepare_for_children();
    start_pool(state.pool, state.jobs);
    const int status = options.all ? judge_cases(state) : check_cases(state);
    stop_pool(state.pool);
    return status;
}
