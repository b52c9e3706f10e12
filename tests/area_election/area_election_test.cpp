// In-process runs of the election program: every allocation may fail, and
// every path, the failing ones included, must release all it took (the
// sanitizer build checks the releases with LeakSanitizer at exit).
#include "area_election/area_election.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/checked_alloc.hpp"
#include "tests/support/budget.hpp"

namespace {

struct expected_run {
    const char* input;
    const char* out;
    const char* err;
};

// Inputs that reach each phase: the rounds, areas left without a candidate,
// the all-headquarters answer, and enough edges to grow the node pool twice.
std::string many_edges() {
    std::string text = "3\n";
    for (int i = 0; i < 5000; ++i) {
        text += "0 1\n";
    }
    return text + "1 2\n-1 -1\n2\n0 2\n";
}

const expected_run complete_runs[] = {
    {"5\n0 1\n1 2\n2 3\n3 4\n-1 -1\n2\n0 4\n", "5 5\n2 3\n3 2\n", ""},
    {"6\n0 1\n1 2\n3 4\n-1 -1\n2\n0 2\n", "6 6\n1 2\n2 1\n",
     "area_election: 3 areas have no path to a headquarters\n"},
    {"3\n0 1\n1 2\n-1 -1\n3\n2 0 1\n", "3 3\n1 1\n1 1\n1 1\n", ""},
};

TEST(area_election_memory, every_allocation_may_fail) {
    for (const expected_run& run : complete_runs) {
        sweep_budgets(run_area_election, "area_election", run.input, {run.out, run.err}, 4);
    }
}

TEST(area_election_memory, node_pool_grows) {
    sweep_budgets(run_area_election, "area_election", many_edges(), {"3 3\n1 2\n2 1\n", ""}, 1021);
}

// The n-sized arrays are taken once the input is complete, after the first
// line, which shows n through the int conversion.
TEST(area_election_memory, huge_area_count_is_out_of_memory) {
    const memory_run_result run =
        run_with_budget(run_area_election, "4000000000\n-1 -1\n1\n0\n", 64u << 20);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "-294967296 -294967296\n");
    EXPECT_EQ(run.err, "area_election: out of memory\n");
}

// Errors found after the nodes and the assignment arrays exist.
TEST(area_election_memory, late_errors_release_everything) {
    const char* inputs[] = {
        "3\n0 1\n1 2\n-1 -1\n2\n2 2\n",
        "3\n0 1\n1 2\n-1 -1\n2\n0",
        "3\n0 1\n1 5\n-1 -1\n2\n0 2\n",
        "3\n0 1\n1 2\n-1 -1\n4\n0 1 2 0\n",
    };
    for (const char* input : inputs) {
        const memory_run_result run = run_in_memory(run_area_election, input);
        EXPECT_EQ(run.status, 1) << input;
        EXPECT_EQ(run.err.rfind("area_election: ", 0), 0u) << input;
    }
}

}  // namespace
