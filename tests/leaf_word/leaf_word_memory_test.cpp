// In-process runs of the three leaf-word builds under an allocation budget:
// every allocation may fail, a failure ends the run with "out of memory" and
// status 1, the output already written stays (the trace up to the failing
// step), and every path releases all it took (LeakSanitizer checks that in
// the sanitizer build).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/checked_alloc.hpp"
#include "leaf_word/leaf_word.hpp"
#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/leaf_word_trace.hpp"
#include "tests/support/budget.hpp"

namespace {

// Growth by one level at a time up to depth 7, then by three at once.
const std::string growing_tree =
    "a\nb L\nc LL\nd LLL\ne LLLL\nf LLLLL\ng LLLLLL\nh LLLLLLL\nz RRRRRRRRRR\n"
    "y R\ny RR\ny RRR\ny RRRR\ny RRRRR\ny RRRRRR\ny RRRRRRR\ny RRRRRRRR\ny RRRRRRRRR\n";

TEST(leaf_word_memory, every_allocation_may_fail) {
    sweep_budgets(run_leaf_word, "leaf_word", growing_tree, {"zyyyyyyyyya", ""}, 8);
    const memory_run_result full = run_in_memory(run_leaf_word_trace, growing_tree);
    ASSERT_EQ(full.status, 0);
    sweep_budgets(run_leaf_word_trace, "leaf_word_trace", growing_tree, {full.out, ""}, 8);
}

TEST(leaf_word_memory, trace_prints_nothing_when_the_arrays_fail_first) {
    for (const std::uint64_t budget : {std::uint64_t{0}, std::uint64_t{16}}) {
        const memory_run_result result = run_with_budget(run_leaf_word_trace, "a", budget);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "leaf_word_trace: out of memory\n");
    }
}

// A path of 30 letters asks for two arrays of 2 GiB; short of that memory the
// run ends cleanly, the trace kept up to the store step that grows.
TEST(leaf_word_memory, depth_30_growth_fails_cleanly) {
    const std::string input = "a " + std::string(30, 'R') + "\n";
    const memory_run_result plain = run_with_budget(run_leaf_word, input, 64u << 20);
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, "leaf_word: out of memory\n");
    const memory_run_result trace = run_with_budget(run_leaf_word_trace, input, 64u << 20);
    EXPECT_EQ(trace.status, 1);
    EXPECT_EQ(trace.out, "Start reading in elements:\n\nLabel: a\nBranches to reach position: " +
                             std::string(30, 'R') + "\nPosition: 2147483647, path_len = 30\n");
    EXPECT_EQ(trace.err, "leaf_word_trace: out of memory\n");
}

// Enough nodes for several blocks of the pool, and a removed path.
TEST(leaf_word_memory, linked_every_allocation_may_fail) {
    std::string input = "b\nc LRa L\n";
    for (int i = 0; i < 3000; ++i) {
        input += "L\n";
    }
    sweep_budgets(run_leaf_word_linked, "leaf_word_linked", input,
                  {std::string(3001, 'a') + "b", ""}, 1024);
    sweep_budgets(run_leaf_word_linked, "leaf_word_linked", "a\nb L\nc R\nd LL\n", {"dba", ""}, 1);
}

// A full tree listed depth first: its batches are walked one line after the
// other, each from where it leaves the line before, and the pool grows in
// the middle of one.
TEST(leaf_word_memory, linked_listed_tree_may_fail_to_grow) {
    std::string input;
    const auto list = [&input](const auto& self, const std::string& path) -> void {
        input += path.empty() ? "a\n" : "a " + path + "\n";
        if (path.size() < 10) {
            self(self, path + "L");
            self(self, path + "R");
        }
    };
    list(list, "");
    sweep_budgets(run_leaf_word_linked, "leaf_word_linked", input, {std::string(11, 'a'), ""},
                  1024);
}

// Nodes name each other by 32-bit index. A tree that needs more nodes than
// the indices can name ends as a failed allocation does; a test limit stands
// in for the 2^32 - 1 nodes of a real run.
TEST(leaf_word_memory, linked_index_space_runs_out_cleanly) {
    const auto limited = [](std::uint64_t limit) {
        return [limit](console io) { return run_leaf_word_linked_limited(io, limit); };
    };
    // A chain of n nodes, each line one step below the last, all labelled 'a'.
    const auto chain = [](int n) {
        std::string input = "a\n";
        for (int i = 1; i < n; ++i) {
            input += "L\n";
        }
        return input;
    };
    for (const std::uint64_t limit : {std::uint64_t{5}, std::uint64_t{3000}}) {
        const int n = static_cast<int>(limit);
        const memory_run_result fits = run_in_memory(limited(limit), chain(n));
        EXPECT_EQ(fits.status, 0);
        EXPECT_EQ(fits.out, std::string(limit, 'a'));
        EXPECT_EQ(fits.err, "");
        const memory_run_result over = run_in_memory(limited(limit), chain(n + 1));
        EXPECT_EQ(over.status, 1);
        EXPECT_EQ(over.out, "");
        EXPECT_EQ(over.err, "leaf_word_linked: out of memory\n");
    }
    // The nodes of an abandoned path are used again, so the tree still fits.
    const memory_run_result reused = run_in_memory(limited(3), "a\nb LLa L\nc LL\n");
    EXPECT_EQ(reused.status, 0);
    EXPECT_EQ(reused.out, "caa");
}

}  // namespace
