// Shrinking a failing case on the structure it was made from: the family's
// reductions (instance.hpp) are tried in their order, each a smaller input
// the program answers, and the first that still differs from ours in the same
// way becomes the case; the walk goes on from that reduction, and passes
// repeat until one changes nothing.
//
// Several runs may be out at once, but only the next few reductions in that
// order, and only when waiting would leave the runs idle: the window of runs
// out starts at one, doubles while reductions fail and halves at a success
// (the first reductions of a case succeed most, the fine ones at the end of
// a pass fail most); a run ahead is started only once the earliest has taken
// twice as long as preparing another did (our own run is the main cost, lost
// when the earliest succeeds, and only one thread may make it); a success
// cuts off every run after it. The verdicts are read in order, so the result
// is the one a single run at a time finds, whatever the window.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tools/instance.hpp"
#include "tools/verdict.hpp"

struct shrink_result {
    instance smallest;
    case_run run;       // of smallest
    std::size_t steps;  // reductions taken
    bool finished;      // false when the deadline came first
};

// How the shrinker runs the command (and our program) on an input; a run is
// known by the ticket `start` gives, and is either finished or dropped.
struct shrink_runner {
    // Our run, then the command's handed over. Every run is bounded by the
    // shrinking's deadline.
    std::function<std::uint64_t(const std::string& input)> start;
    // True once the run has ended, waiting for it at most `patience`.
    std::function<bool(std::uint64_t ticket, std::chrono::duration<double> patience)> ended;
    // The run's result; nothing when the deadline cut it short, which is no
    // verdict on the input.
    std::function<std::optional<case_run>(std::uint64_t ticket)> finish;
    // The result is not wanted: the run is not started, or ended.
    std::function<void(std::uint64_t ticket)> drop;
};

// Told after every reduction taken.
using shrink_progress = std::function<void(std::size_t steps, std::size_t bytes)>;

// `most_ahead` bounds the runs out at once (the --jobs).
[[nodiscard]] shrink_result shrink_failure(const tool_program& program, instance start,
                                           case_run start_run, std::size_t most_ahead,
                                           std::chrono::steady_clock::time_point deadline,
                                           const shrink_runner& runner,
                                           const shrink_progress& progress);

// The time limit of a run started at `now`: the run's own, but no later than
// the deadline; 0 once it has passed.
[[nodiscard]] double limit_before(double limit, std::chrono::steady_clock::time_point deadline,
                                  std::chrono::steady_clock::time_point now);
