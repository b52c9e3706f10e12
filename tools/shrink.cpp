/*
 * Shrinks a failing input greedily: it tries the reductions of the smallest input so far in
 * batches, keeps the first that still fails in the same way, and goes on from there. Passes repeat
 * until one changes nothing or the deadline comes.
 */
#include "tools/shrink.hpp"

#include <utility>

shrink_result shrink_failure(const tool_program& program, instance start, case_run start_run,
                             std::size_t batch, std::chrono::steady_clock::time_point deadline,
                             const run_batch& run, const shrink_progress& progress) {
    shrink_result result{std::move(start), std::move(start_run), 0, false};
    reduction_facts facts = reduction_facts_of(program, result.smallest);
    for (;;) {
        bool changed = false;
        std::size_t index = 0;
        while (index < facts.count) {
            std::vector<std::size_t> places;
            std::vector<instance> candidates;
            std::vector<std::string> inputs;
            std::size_t scan = index;
            // A batch counts only candidates worth running, so scan may move much further than
            // batch places.
            for (; scan < facts.count && candidates.size() < batch; ++scan) {
                // Reductions that do not apply take their time too, and a
                // batch may have to pass many of them.
                if (std::chrono::steady_clock::now() >= deadline) {
                    return result;
                }
                std::optional<instance> smaller = candidate(program, result.smallest, facts, scan);
                if (!smaller) {
                    continue;
                }
                std::string text = input_text(*smaller);
                // An unchanged text would fail the same way again and be accepted as progress,
                // possibly without end.
                if (text == result.run.input) {
                    continue;
                }
                places.push_back(scan);
                candidates.push_back(std::move(*smaller));
                inputs.push_back(std::move(text));
            }
            if (candidates.empty()) {
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return result;
            }
            std::vector<case_run> runs = run(inputs);
            index = scan;
            // Results are matched to candidates by position, so run must keep the order of inputs.
            // The earliest match wins and the later ones are dropped, as they were built from the
            // old input.
            for (std::size_t i = 0; i < runs.size(); ++i) {
                if (same_difference(runs[i], result.run)) {
                    result.smallest = std::move(candidates[i]);
                    result.run = std::move(runs[i]);
                    ++result.steps;
                    changed = true;
                    // The count and places depend on the input, so old facts must not be used with
                    // the new one.
                    facts = reduction_facts_of(program, result.smallest);
                    // The reduction at this place may apply again to what is
                    // there now.
                    index = places[i];
                    progress(result.steps, result.run.input.size());
                    break;
                }
            }
        }
        // After a change the pass restarts at 0, since earlier reductions may work now. Returns at
        // the deadline leave finished false.
        if (!changed) {
            result.finished = true;
            return result;
        }
    }
}
