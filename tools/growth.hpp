// suite_check --growth: how the command's cost grows with the input against
// ours. One shape at five sizes doubling up to the top size (a 16x range),
// each on the longest of a few inputs and run a few times, ours in this
// process and the command in a child, one run at a time so that neither
// disturbs the other's clock; the CPU time of each (the median of the runs)
// is fitted to size^exponent by least squares on the logarithms, over the
// sizes whose time is long enough to measure. The command grows too fast
// when its exponent is clearly above ours and it is several times slower at
// the top size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "tools/options.hpp"
#include "tools/tool_programs.hpp"

// The series: five sizes, top / 16 to top, each run this many times.
inline constexpr unsigned growth_steps = 4;
inline constexpr std::uint32_t growth_least_top = 1U << growth_steps;
inline constexpr unsigned growth_runs = 3;
// A time below these takes no part in a fit: theirs is then mostly the start
// of a process; ours, run in this process, pays no start, so its floor is
// lower, where setting up its streams would outweigh the run.
inline constexpr double growth_least_ours = 0.001;
inline constexpr double growth_least_theirs = 0.005;
// Theirs grows too fast past both: this much more in the exponent, and this
// many times ours at the top size.
inline constexpr double growth_margin = 0.5;
inline constexpr double growth_top_ratio = 3;
// The whole series stops at the first size that begins past this.
inline constexpr double growth_budget_seconds = 120;

// The shape and top size a program's series takes when --shape and --size
// name none.
struct growth_default {
    const char* shape;
    std::uint32_t top;
};

[[nodiscard]] growth_default growth_default_of(const tool_program& program);

// The index of the default shape in program_shapes(program).
[[nodiscard]] std::size_t growth_shape_of(const tool_program& program);

// The sizes of the series up to top (top >= growth_least_top), smallest first.
[[nodiscard]] std::array<std::uint32_t, growth_steps + 1> growth_sizes(std::uint32_t top);

struct growth_sample {
    double size;
    double seconds;
};

struct growth_fit {
    double exponent;
    std::size_t points;  // the samples fitted
    std::size_t first;   // the index of the first of them
    std::size_t last;    // and of the last
};

// The least-squares slope of log seconds on log size over the samples of
// least_seconds and more; nothing when fewer than two such samples remain.
[[nodiscard]] std::optional<growth_fit> fit_growth(std::span<const growth_sample> samples,
                                                   double least_seconds);

// True when theirs grows too fast against ours (see growth_margin).
[[nodiscard]] bool grows_too_fast(const growth_fit& ours, const growth_fit& theirs,
                                  double ours_top_seconds, double theirs_top_seconds);

// The whole --growth run; returns the exit status (check_run.hpp's).
[[nodiscard]] int run_growth(const check_options& options);
