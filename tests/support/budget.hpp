// In-process runs under an allocation budget, for the tests that make every
// allocation of a program fail in turn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/checked_alloc.hpp"
#include "tests/support/memory_run.hpp"

// Sets the budget for its lifetime and restores the unlimited one, whatever
// the test does in between.
class budget_guard {
   public:
    explicit budget_guard(std::uint64_t bytes) { set_allocation_budget(bytes); }
    ~budget_guard() { set_allocation_budget(unlimited_budget); }
    budget_guard(const budget_guard&) = delete;
    budget_guard& operator=(const budget_guard&) = delete;
};

template <class run_fn>
memory_run_result run_with_budget(run_fn run, const std::string& input, std::uint64_t budget) {
    const budget_guard guard(budget);
    return run_in_memory(run, input);
}

// The run with enough memory, as it must end.
struct expected_answer {
    std::string out;
    std::string err;
};

// Raises the budget `step` bytes at a time until the run completes with
// `expected`; every smaller budget must fail cleanly with "<program>: out of
// memory" and keep at most a prefix of the answer. A step of 4 tries every
// budget that matters when every block is a multiple of 4 bytes; a larger
// step samples long inputs.
template <class run_fn>
void sweep_budgets(run_fn run, const char* program, const std::string& input,
                   const expected_answer& expected, std::uint64_t step) {
    int failures = 0;
    for (std::uint64_t budget = 0;; budget += step) {
        ASSERT_LT(budget, std::uint64_t{1} << 26) << "never completes: " << input;
        const memory_run_result result = run_with_budget(run, input, budget);
        if (result.status == 0) {
            EXPECT_EQ(result.out, expected.out);
            EXPECT_EQ(result.err, expected.err);
            break;
        }
        ++failures;
        ASSERT_EQ(result.status, 1) << "budget " << budget;
        ASSERT_EQ(result.err, std::string(program) + ": out of memory\n") << "budget " << budget;
        ASSERT_EQ(expected.out.compare(0, result.out.size(), result.out), 0) << "budget " << budget;
    }
    EXPECT_GT(failures, 0);
}
