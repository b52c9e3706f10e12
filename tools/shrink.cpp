#include "tools/shrink.hpp"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

using clock_type = std::chrono::steady_clock;

// A reduction whose run is out.
struct trial {
    std::size_t place;  // its index among the reductions
    instance smaller;
    std::uint64_t ticket;
};

// Where the walk stands: the case so far, its reductions, the runs out in
// the order of their places.
struct walk_state {
    shrink_result result;
    reduction_facts facts;
    std::size_t next = 0;  // the next reduction to look at
    std::deque<trial> out{};
    bool changed = false;  // in this pass
};

enum class look { started, none_left, deadline };

// Starts the run of the next reduction that applies.
look start_next(walk_state& walk, clock_type::time_point deadline, const shrink_runner& runner) {
    for (; walk.next < walk.facts.count; ++walk.next) {
        // Reductions that do not apply take their time too, and the walk may
        // have to pass many of them.
        if (clock_type::now() >= deadline) {
            return look::deadline;
        }
        std::optional<instance> smaller = candidate(walk.result.smallest, walk.facts, walk.next);
        if (!smaller) {
            continue;
        }
        std::string text = input_text(*smaller);
        if (text == walk.result.run.input) {
            continue;
        }
        const std::uint64_t ticket = runner.start(text);
        walk.out.push_back({walk.next, std::move(*smaller), ticket});
        ++walk.next;
        return look::started;
    }
    return look::none_left;
}

void drop_all(walk_state& walk, const shrink_runner& runner) {
    for (const trial& t : walk.out) {
        runner.drop(t.ticket);
    }
    walk.out.clear();
}

}  // namespace

shrink_result shrink_failure(const tool_program& program, instance start, case_run start_run,
                             std::size_t most_ahead, clock_type::time_point deadline,
                             const shrink_runner& runner, const shrink_progress& progress) {
    walk_state walk{{std::move(start), std::move(start_run), 0, false}, {}};
    walk.facts = reduction_facts_of(program, walk.result.smallest);
    const std::size_t most = std::max<std::size_t>(most_ahead, 1);
    std::size_t window = 1;
    clock_type::duration preparing{};  // what starting the last run took
    for (;;) {
        // A run ahead costs our own run on this thread, lost if the earliest
        // succeeds: it pays only while the earliest is slower than that.
        if (walk.out.empty() ||
            (walk.out.size() < window && !runner.ended(walk.out.front().ticket, 2 * preparing))) {
            const clock_type::time_point before = clock_type::now();
            const look got = start_next(walk, deadline, runner);
            if (got == look::started) {
                preparing = clock_type::now() - before;
                continue;
            }
            if (got == look::deadline) {
                drop_all(walk, runner);
                return std::move(walk.result);
            }
            if (walk.out.empty()) {
                if (!walk.changed) {
                    walk.result.finished = true;
                    return std::move(walk.result);
                }
                walk.changed = false;
                walk.next = 0;
                continue;
            }
        }
        trial earliest = std::move(walk.out.front());
        walk.out.pop_front();
        std::optional<case_run> run = runner.finish(earliest.ticket);
        if (!run) {
            drop_all(walk, runner);
            return std::move(walk.result);
        }
        if (!same_difference(*run, walk.result.run)) {
            window = std::min(window * 2, most);
            continue;
        }
        drop_all(walk, runner);
        walk.result.smallest = std::move(earliest.smaller);
        walk.result.run = std::move(*run);
        ++walk.result.steps;
        walk.changed = true;
        walk.facts = reduction_facts_of(program, walk.result.smallest);
        // The reduction at this place may apply again to what is there now.
        walk.next = earliest.place;
        window = std::max<std::size_t>(window / 2, 1);
        progress(walk.result.steps, walk.result.run.input.size());
    }
}

double limit_before(double limit, clock_type::time_point deadline, clock_type::time_point now) {
    const double left = std::chrono::duration<double>(deadline - now).count();
    return std::max(0.0, std::min(limit, left));
}
