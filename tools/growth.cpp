/*
 * Measures how the CPU time of a submission and of our reference rises over a series of growing
 * sizes, and decides whether theirs rises too fast. run_growth wraps run_series in a pool with one
 * worker; for each size the series makes an input, times both sides several times and prints a
 * row. A run that cannot start, differs or passes its time limit ends the series with a verdict at
 * once. When the time budget is spent, the finished rows still go to conclude, which fits an
 * exponent to each side and compares the two.
 */
#include "tools/growth.hpp"

#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tools/check_run.hpp"
#include "tools/instance.hpp"
#include "tools/job_pool.hpp"
#include "tools/reference_run.hpp"
#include "tools/verdict.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

struct named_default {
    std::string_view program;
    growth_default values;
};

// Per program, a shape whose cost grows with its size as the manual says,
// and a top size at which ours takes long enough to measure.
constexpr std::array<named_default, 6> defaults{{
    {"area_election", {"path", 16'000}},
    {"leaf_word", {"random", 30}},
    {"leaf_word_trace", {"random", 20}},
    {"leaf_word_linked", {"deep", 200}},
    {"submatrix_classes", {"many-queries", 512}},
    {"multiset_merge", {"random", 100'000}},
}};

// The random parts of a shape (how many queries, how deep a random tree)
// would blur the growth: each size takes the longest of a few instances.
constexpr unsigned instances_per_size = 4;

// The time limit of a run when --timeout gives none, as in the series of
// cases, and at least ten times ours.
constexpr double default_limit_seconds = 3;

// This thread's user and system time, as getrusage(RUSAGE_THREAD) counts it
// but to the nanosecond: getrusage's thread figures move in scheduler ticks.
double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Takes a copy because sorting reorders it. The list must not be empty, or half - 1 would wrap.
// {8, 1, 3} gives 3 and {1, 3} gives 2.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// A time as a reader takes it in: three significant digits, in s or ms.
std::string shown_seconds(double seconds) {
    // Fewer decimals as the number before the point gets longer: 1.234 gives "1.23 s", 0.1234
    // gives "123 ms", 0.01234 gives "12.3 ms" and 0.001234 gives "1.23 ms".
    char text[32];
    if (seconds >= 1) {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    } else if (seconds >= 0.1) {
        std::snprintf(text, sizeof text, "%.0f ms", seconds * 1e3);
    } else if (seconds >= 0.01) {
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    }
    return text;
}

// One size of the series, once measured.
struct growth_row {
    std::uint32_t size;
    // The seed of the instance that was kept, so that the message for the user can name the input
    // exactly.
    std::uint64_t seed;
    std::string input;
    // Medians of CPU seconds, comparable because neither counts time spent waiting.
    double ours = 0;
    double theirs = 0;
    bool too_slow = false;  // theirs is the time limit it ran past
};

// The clock starts when the state is made, so the budget also covers starting the pool and making
// the inputs. The options are held by reference and must outlive the state.
struct growth_state {
    const check_options& options;
    const tool_program& program;
    const char* shape_name;
    job_pool pool{};
    clock_type::time_point started = clock_type::now();
};

// Wall time, unlike the CPU times in the rows, since the budget limits how long the user waits.
double elapsed(const growth_state& state) {
    return std::chrono::duration<double>(clock_type::now() - state.started).count();
}

// The longest input of the shape at the size among a few seeds.
void make_input(const growth_state& state, std::size_t index, growth_row& row) {
    for (unsigned i = 0; i < instances_per_size; ++i) {
        // Each size draws from its own block of numbers: index 2 with 4 instances uses 8 to 11, so
        // no two sizes share a draw and the same --seed repeats the series.
        const std::uint64_t seed = nth_random(state.options.seed, index * instances_per_size + i);
        std::string text =
            input_text(generate_instance(state.program, *state.options.shape, row.size, seed));
        // Needs row.input empty on entry. Length stands in for cost, and among equally long inputs
        // the first one stays.
        if (text.size() > row.input.size()) {
            row.input = std::move(text);
            row.seed = seed;
        }
    }
}

// Counts only what run_reference does on the calling thread, so it must be called directly and not
// through the pool.
reference_result timed_reference(const tool_program& program, const std::string& input,
                                 double& cpu_seconds) {
    const double before = thread_cpu_seconds();
    reference_result ours = run_reference(program, input);
    cpu_seconds = thread_cpu_seconds() - before;
    return ours;
}

// How a size ended when it did not simply measure.
enum class row_end { measured, too_slow, differs, budget, cannot_start };

struct row_outcome {
    row_end end = row_end::measured;
    // Also filled for cannot_start, where the caller needs the error of the start; empty for the
    // other ends.
    std::optional<case_run> run;  // the differing run
};

// Our run and theirs alternate, and each is finished before the next begins, so the two do not
// disturb each other's times and a slow spell of the machine falls on both.
row_outcome measure_row(growth_state& state, growth_row& row) {
    std::vector<double> ours_times;
    std::vector<double> their_times;
    for (unsigned i = 0; i < growth_runs; ++i) {
        double ours_seconds = 0;
        reference_result ours = timed_reference(state.program, row.input, ours_seconds);
        ours_times.push_back(ours_seconds);
        // Without --timeout the limit follows our own time: 0.1 s of ours leaves the default of 3
        // s, while 0.5 s raises it to 5 s.
        const double limit = state.options.timeout
                                 ? *state.options.timeout
                                 : std::max(default_limit_seconds, 10 * ours.seconds);
        const double left = growth_budget_seconds - elapsed(state);
        // Remembers which of the two limits applies, because running into a limit shortened by the
        // budget says nothing about the submission. The floor of 0.01 keeps the limit positive
        // when the budget is already gone.
        const bool budget_cut = left < limit;
        const double run_limit = std::max(budget_cut ? left : limit, 0.01);
        child_limits limits{run_limit, output_cap, error_cap, run_limit};
        const std::uint64_t job =
            submit_job(state.pool, child_job{&state.options.command, row.input, limits, true});
        // ours is moved into the run, so its time had to be read for the limit before this line.
        case_run run{row.input, std::move(ours), wait_for_job(state.pool, job), run_limit};
        // Must come before classify: a program that never ran has no answer to compare.
        if (run.theirs.end == child_end::not_started) {
            return {row_end::cannot_start, std::move(run)};
        }
        const difference_kind kind = classify(run);
        // Cut short by the budget, not by the limit of a run: the row is given up without a
        // verdict.
        if (kind == difference_kind::too_slow && budget_cut) {
            return {row_end::budget, {}};
        }
        if (kind == difference_kind::too_slow) {
            // At least the limit: a lower bound, which can only make their
            // growth look slower than it is.
            row.ours = median(std::move(ours_times));
            row.theirs = run_limit;
            row.too_slow = true;
            return {row_end::too_slow, {}};
        }
        // Times of an answer that differs would say nothing about growth, so the first difference
        // ends the row.
        if (kind != difference_kind::none) {
            return {row_end::differs, std::move(run)};
        }
        their_times.push_back(run.theirs.cpu_seconds);
    }
    row.ours = median(std::move(ours_times));
    row.theirs = median(std::move(their_times));
    return {};
}

bool save_input(const std::string& path, const std::string& input) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        const int error = errno;
        std::fprintf(stderr, "suite_check: cannot write %s: %s\n", visible_text(path).c_str(),
                     std::strerror(error));
        return false;
    }
    // Cleared before each call because a short write need not set errno; a value left from earlier
    // would name the wrong cause. When nothing was set, EIO is reported.
    errno = 0;
    const bool written = std::fwrite(input.data(), 1, input.size(), file) == input.size();
    const int write_error = errno;
    errno = 0;
    // Closing is part of the write: buffered bytes may reach the disk only now, and a full disk
    // may show only here. It is done after a failed write too, so the file is released, and the
    // earlier error is the one reported.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const int error = !written ? write_error : errno;
        std::fprintf(stderr, "suite_check: cannot write %s: %s\n", visible_text(path).c_str(),
                     std::strerror(error != 0 ? error : EIO));
        return false;
    }
    return true;
}

// How to make the input again, and where it went.
void write_saved(const growth_state& state, const growth_row& row) {
    std::printf("  made again by suite_gen %s --seed %" PRIu64 " --shape %s --size %u\n",
                state.program.program->name, row.seed, state.shape_name, row.size);
    const std::string& input = row.input;
    if (save_input(state.options.save, input)) {
        std::printf("  saved in %s\n", visible_text(state.options.save).c_str());
    } else {
        // A failed save is only reported; the verdict of the series and its exit status stay as
        // they were.
        std::puts("  not saved");
    }
}

// Needs the rows of all sizes to exist already, as the heading names the first and the last before
// anything is measured.
void write_header(const growth_state& state, const std::vector<growth_row>& rows) {
    std::printf("%s --growth: shape %s, sizes %u to %u, CPU time, median of %u runs\n",
                state.program.program->name, state.shape_name, rows.front().size, rows.back().size,
                growth_runs);
    std::printf("  %8s %12s %10s %10s\n", "size", "input bytes", "ours", "theirs");
}

void write_row(const growth_row& row) {
    // The ">" marks their time as a lower bound, the limit it ran past.
    std::printf("  %8u %12zu %10s %s%9s\n", row.size, row.input.size(),
                shown_seconds(row.ours).c_str(), row.too_slow ? ">" : " ",
                shown_seconds(row.theirs).c_str());
    // Shows the row at once even when the output goes to a pipe, since the next size may take
    // long.
    std::fflush(stdout);
}

// The fit of one side over the sizes where both sides take long enough to
// measure, so that the two exponents describe the same sizes.
std::optional<growth_fit> fit_of(const std::vector<growth_row>& rows, std::size_t count,
                                 double growth_row::*which) {
    std::vector<growth_sample> samples;
    for (std::size_t i = 0; i < count; ++i) {
        const bool measured =
            rows[i].ours >= growth_least_ours && rows[i].theirs >= growth_least_theirs;
        // A size that is too quick gets 0 and is not left out, so that positions in samples equal
        // positions in rows; conclude uses the fit's first and last to index rows.
        samples.push_back({static_cast<double>(rows[i].size), measured ? rows[i].*which : 0});
    }
    // The smallest positive normal double as the threshold drops just the zeros set above.
    return fit_growth(samples, std::numeric_limits<double>::min());
}

int conclude(const growth_state& state, const std::vector<growth_row>& rows, std::size_t done) {
    const char* name = state.program.program->name;
    const std::optional<growth_fit> ours = fit_of(rows, done, &growth_row::ours);
    const std::optional<growth_fit> theirs = fit_of(rows, done, &growth_row::theirs);
    // Both sides use the same samples, so the fits fail together: fewer than two usable sizes, or
    // sizes that are all equal.
    if (!ours || !theirs) {
        std::printf(
            "%s: growth not measured: at most one size where ours takes %s or more and "
            "theirs %s or more%s\n",
            name, shown_seconds(growth_least_ours).c_str(),
            shown_seconds(growth_least_theirs).c_str(),
            rows.back().size < state.program.max_size ? "; a larger --size may show it" : "");
        return status_no_difference;
    }
    std::printf("theirs grows as n^%.1f, ours as n^%.1f on the %s shape (sizes %u to %u)\n",
                theirs->exponent, ours->exponent, state.shape_name, rows[ours->first].size,
                rows[ours->last].size);
    // The last finished size, which lies below the requested top when the budget ended the series.
    // A fit needs two samples, so done is at least 2 here.
    const growth_row& top = rows[done - 1];
    // The floor keeps the ratio finite when our time was measured as zero.
    const double ratio = top.theirs / std::max(top.ours, 1e-9);
    if (grows_too_fast(*ours, *theirs, top.ours, top.theirs)) {
        std::printf("%s: grows too fast: n^%.1f against our n^%.1f, %.1f times ours at size %u\n",
                    name, theirs->exponent, ours->exponent, ratio, top.size);
        write_saved(state, top);
        return status_difference;
    }
    std::printf("%s: no difference in growth (%.1f times ours at size %u)\n", name, ratio,
                top.size);
    return status_no_difference;
}

int run_series(growth_state& state) {
    const char* name = state.program.program->name;
    const std::array<std::uint32_t, growth_steps + 1> sizes = growth_sizes(state.options.size);
    std::vector<growth_row> rows;
    for (const std::uint32_t size : sizes) {
        // All rows are added before the loop takes references to them, so none is moved during the
        // series.
        rows.push_back({size, 0, {}});
    }
    write_header(state, rows);
    std::size_t done = 0;
    // done counts finished rows. A break leaves it at the unfinished one, which conclude therefore
    // does not look at.
    for (; done < rows.size(); ++done) {
        growth_row& row = rows[done];
        if (elapsed(state) >= growth_budget_seconds) {
            std::printf("stopped before size %u: the series has taken its %.0f s\n", row.size,
                        growth_budget_seconds);
            break;
        }
        make_input(state, done, row);
        row_outcome outcome = measure_row(state, row);
        if (outcome.end == row_end::cannot_start) {
            std::fprintf(stderr, "suite_check: cannot start %s: %s\n",
                         visible_text(state.options.command[0]).c_str(),
                         std::strerror(outcome.run->theirs.start_error));
            return status_cannot_start;
        }
        if (outcome.end == row_end::budget) {
            std::printf("stopped at size %u: the series has taken its %.0f s\n", row.size,
                        growth_budget_seconds);
            break;
        }
        if (outcome.end == row_end::differs) {
            // The outcome carries the run but not its kind, so it is classified once more for the
            // message.
            const difference_kind kind = classify(*outcome.run);
            std::printf("%s: at size %u (seed %" PRIu64 ") theirs differs from ours: %s\n", name,
                        row.size, row.seed, difference_name(kind));
            std::puts(
                "  check the saved input without --growth (--inputs) to see it shrunk and "
                "both answers");
            write_saved(state, row);
            return status_difference;
        }
        // Printed before the test for too slow, so that the row with its ">" stands above the
        // verdict.
        write_row(row);
        if (outcome.end == row_end::too_slow) {
            // A run past the time limit (--timeout, or by default at least
            // ten times ours) is too slow at this size whatever a fit would
            // say: its time is only a lower bound, which flattens the exponent.
            std::printf(
                "%s: too slow at size %u: past the time limit of %s, at least %.1f times ours\n",
                name, row.size, shown_seconds(row.theirs).c_str(),
                row.theirs / std::max(row.ours, 1e-9));
            write_saved(state, row);
            return status_difference;
        }
    }
    return conclude(state, rows, done);
}

}  // namespace

growth_default growth_default_of(const tool_program& program) {
    for (const named_default& d : defaults) {
        if (d.program == program.program->name) {
            return d.values;
        }
    }
    // A program missing from the table gets its first shape at its largest size, so it can still
    // be measured.
    return {program_shapes(program)[0].name, program.max_size};
}

std::size_t growth_shape_of(const tool_program& program) {
    // A default whose shape is not among the program's shapes falls back to the first, number 0.
    return find_shape(program_shapes(program), growth_default_of(program).shape).value_or(0);
}

std::array<std::uint32_t, growth_steps + 1> growth_sizes(std::uint32_t top) {
    std::array<std::uint32_t, growth_steps + 1> sizes{};
    for (unsigned i = 0; i <= growth_steps; ++i) {
        // The last size is the top itself and each one before it is half, rounded down but at
        // least 1. Read from the end, a top of 5 gives 5, 2, 1, 1, so small tops repeat sizes.
        sizes[i] = std::max<std::uint32_t>(top >> (growth_steps - i), 1);
    }
    return sizes;
}

// The slope of the least-squares line through the logarithms of size and time, because a time of c
// times n^k lies on a line with slope k there. Sizes 100 and 200 taking 1 s and 4 s give log 4 /
// log 2 = 2.
std::optional<growth_fit> fit_growth(std::span<const growth_sample> samples, double least_seconds) {
    std::size_t first = samples.size();
    std::size_t last = 0;
    double sum_x = 0;
    double sum_y = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Also keeps the logarithm from a size of zero. The second loop must filter in the same
        // way, or its deviations would not belong to these means.
        if (samples[i].seconds >= least_seconds && samples[i].size > 0) {
            first = std::min(first, i);
            last = i;
            sum_x += std::log(samples[i].size);
            sum_y += std::log(samples[i].seconds);
            ++count;
        }
    }
    // One point fixes no slope.
    if (count < 2) {
        return std::nullopt;
    }
    const double mean_x = sum_x / static_cast<double>(count);
    const double mean_y = sum_y / static_cast<double>(count);
    double spread = 0;
    double together = 0;
    for (const growth_sample& s : samples) {
        if (s.seconds >= least_seconds && s.size > 0) {
            const double dx = std::log(s.size) - mean_x;
            spread += dx * dx;
            together += dx * (std::log(s.seconds) - mean_y);
        }
    }
    // Several samples of one size, as a top of 1 produces, have no spread, and the division below
    // would be by zero.
    if (spread == 0) {
        return std::nullopt;
    }
    return growth_fit{together / spread, count, first, last};
}

bool grows_too_fast(const growth_fit& ours, const growth_fit& theirs, double ours_top_seconds,
                    double theirs_top_seconds) {
    // Both conditions must hold: a steeper exponent alone is forgiven while theirs stays within
    // the ratio at the top, and a constant factor alone is no faster growth.
    return theirs.exponent >= ours.exponent + growth_margin &&
           theirs_top_seconds >= growth_top_ratio * ours_top_seconds;
}

// options.program and options.shape must be set, as both are dereferenced without a test.
int run_growth(const check_options& options) {
    growth_state state{options, *options.program,
                       program_shapes(*options.program)[*options.shape].name};
    prepare_for_children();
    // One worker is enough: the runs are timed one after another, and side by side they would
    // compete for the processor.
    const pool_start started = start_pool(state.pool, 1);
    if (started.error != 0) {
        std::fprintf(stderr, "suite_check: cannot start job 1 of 1: %s\n",
                     std::strerror(started.error));
        return status_cannot_start;
    }
    // The status is kept so that the pool is stopped and stray processes are ended however the
    // series finished.
    const int status = run_series(state);
    stop_pool(state.pool);
    end_stray_processes();
    return status;
}
