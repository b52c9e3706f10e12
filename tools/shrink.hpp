// Shrinking a failing case on the structure it was made from: the family's
// reductions (instance.hpp) are tried in their order, each a smaller input
// the program answers, and the first that still differs from ours in the same
// way becomes the case; the walk goes on from that reduction, and passes
// repeat until one changes nothing. Reductions run in batches, one run of the
// command each, but the batch's first success by order wins, so the result is
// the one a single run at a time would find, whatever the batch size.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/instance.hpp"
#include "tools/verdict.hpp"

struct shrink_result {
    instance smallest;
    case_run run;       // of smallest
    std::size_t steps;  // reductions taken
    bool finished;      // false when the deadline came first
};

// Runs the command (and our program) on each input, in order.
using run_batch = std::function<std::vector<case_run>(const std::vector<std::string>& inputs)>;
// Told after every reduction taken.
using shrink_progress = std::function<void(std::size_t steps, std::size_t bytes)>;

[[nodiscard]] shrink_result shrink_failure(const tool_program& program, instance start,
                                           case_run start_run, std::size_t batch,
                                           std::chrono::steady_clock::time_point deadline,
                                           const run_batch& run, const shrink_progress& progress);
