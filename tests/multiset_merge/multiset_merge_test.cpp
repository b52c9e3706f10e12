// The merge on counts that cannot be given as input in a test, the
// program's allocations under a budget, and the picture entry point.
#include "multiset_merge/multiset_merge.hpp"

#include "multiset_merge/multiset_merge_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/support/budget.hpp"
#include "tests/support/run_table.hpp"

namespace {

// A counted array holding `values` whose element 0 claims `count`; the merge
// reads no further than its new count, so a claimed count may exceed the
// values present as long as the limit stops the merge first.
heap_ptr<std::uint32_t[]> counted(std::uint32_t count,
                                  std::initializer_list<std::uint32_t> values) {
    heap_ptr<std::uint32_t[]> block(allocate_array<std::uint32_t>(values.size() + 1));
    block[0] = count;
    std::uint32_t* next = block.get() + 1;
    for (const std::uint32_t value : values) {
        *next++ = value;
    }
    return block;
}

// 4294967295 + 2 wraps to 1 in 32 bits, which is below the limit 3.
TEST(multiset_union_test, total_past_32_bits_is_cut_at_the_limit) {
    auto first = counted(4294967295u, {1, 4, 6, 8});
    const auto second = counted(2, {2, 5});
    const auto merged = multiset_union(std::move(first), second.get(), 3);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged[0], 3u);
    EXPECT_EQ(merged[1], 1u);
    EXPECT_EQ(merged[2], 2u);
    EXPECT_EQ(merged[3], 4u);
}

TEST(multiset_merge_budget, counts_with_nothing_behind_them_claim_no_memory) {
    const auto values = run_with_budget(run_multiset_merge, "1 0 0\n4294967295 1 2 3", 1u << 20);
    EXPECT_EQ(values.status, 1);
    EXPECT_EQ(values.out, "");
    EXPECT_EQ(values.err,
              "multiset_merge: input ends inside the values of multiset 0 (count 4294967295)\n");

    const auto table =
        run_with_budget(run_multiset_merge, "4294967295 0 0\n0\n3 1 2 3\n", 1u << 20);
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(table.err, "multiset_merge: input ends before the count of multiset 2\n");
}

// The answer is printed only after every allocation, so a failed run prints
// nothing at all.
TEST(multiset_merge_budget, every_failed_allocation_is_reported) {
    const std::string input = "3 4 3\n3 5 1 3\n2 2 2\n1 7\n0 1\n2 1\n1 0\n";
    int failures = 0;
    for (std::uint64_t budget = 0;; budget += 4) {
        const auto run = run_with_budget(run_multiset_merge, input, budget);
        if (run.status == 0) {
            EXPECT_EQ(run.out, "7 2\n");
            EXPECT_EQ(run.err, "");
            break;
        }
        ++failures;
        ASSERT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "multiset_merge: out of memory\n");
    }
    EXPECT_GT(failures, 0);
}

// A multiset larger than its first block grows while its values arrive;
// every allocation of that growth may fail too.
TEST(multiset_merge_budget, a_growing_multiset_fails_cleanly_at_every_budget) {
    std::string input = "1 3 1\n5000";
    for (int value = 5000; value > 0; --value) {
        input += ' ';
        input += std::to_string(value);
    }
    input += "\n0 0\n";
    sweep_budgets(run_multiset_merge, "multiset_merge", input, {"6 3\n", ""}, 512);
}

// The picture entry point against the JSON it must write.
const run_case picture_cases[] = {
    {"the example", "3 4 3\n3 5 1 3\n2 2 2\n1 7\n0 1\n2 1\n1 0\n", 0,
     "{\"size_limit\": 4, \"multisets\": [[5, 1, 3], [2, 2], [7]], \"operations\": ["
     "{\"first\": 0, \"second\": 1, \"parity\": \"even\", \"chosen\": 0, "
     "\"taken\": [1, 3, 5], \"dropped\": [], \"result\": [1, 3, 5]}, "
     "{\"first\": 2, \"second\": 1, \"parity\": \"odd\", \"chosen\": 1, "
     "\"taken\": [2, 2], \"dropped\": [5], \"result\": [1, 2, 2, 3]}, "
     "{\"first\": 1, \"second\": 0, \"parity\": \"even\", \"chosen\": 1, "
     "\"taken\": [2], \"dropped\": [2, 3], \"result\": [1, 2, 2, 2]}], "
     "\"sum\": \"7\", \"distinct\": 2}\n",
     ""},
    // The cap drops values of the old result and of the chosen multiset
    // together, and a merge may take nothing.
    {"the cap drops from both", "2 3 4\n4 9 4 4 1\n1 6\n1 0\n0 1\n0 0\n1 1\n", 0,
     "{\"size_limit\": 3, \"multisets\": [[9, 4, 4, 1], [6]], \"operations\": ["
     "{\"first\": 1, \"second\": 0, \"parity\": \"even\", \"chosen\": 1, "
     "\"taken\": [6], \"dropped\": [], \"result\": [6]}, "
     "{\"first\": 0, \"second\": 1, \"parity\": \"even\", \"chosen\": 0, "
     "\"taken\": [1, 4, 4], \"dropped\": [6, 9], \"result\": [1, 4, 4]}, "
     "{\"first\": 0, \"second\": 0, \"parity\": \"odd\", \"chosen\": 0, "
     "\"taken\": [1], \"dropped\": [4, 4, 4, 9], \"result\": [1, 1, 4]}, "
     "{\"first\": 1, \"second\": 1, \"parity\": \"even\", \"chosen\": 1, "
     "\"taken\": [], \"dropped\": [6], \"result\": [1, 1, 4]}], "
     "\"sum\": \"6\", \"distinct\": 2}\n",
     ""},
    {"a limit of 0", "1 0 2\n2 3 1\n0 0\n0 0\n", 0,
     "{\"size_limit\": 0, \"multisets\": [[3, 1]], \"operations\": ["
     "{\"first\": 0, \"second\": 0, \"parity\": \"even\", \"chosen\": 0, "
     "\"taken\": [], \"dropped\": [1, 3], \"result\": []}, "
     "{\"first\": 0, \"second\": 0, \"parity\": \"even\", \"chosen\": 0, "
     "\"taken\": [], \"dropped\": [1, 3], \"result\": []}], "
     "\"sum\": \"0\", \"distinct\": 0}\n",
     ""},
    {"an empty multiset, no operations", "1 5 0\n0\n", 0,
     "{\"size_limit\": 5, \"multisets\": [[]], \"operations\": [], \"sum\": \"0\", "
     "\"distinct\": 0}\n",
     ""},
    {"multisets past the limit", "51 1 0\n" + repeated("0\n", 51), 0,
     "{\"too_large\": \"more than 50 multisets\"}\n", ""},
    {"operations past the limit", "1 1 101\n0\n" + repeated("0 0\n", 101), 0,
     "{\"too_large\": \"more than 100 operations\"}\n", ""},
    {"values past the limit", "1 1 1\n51" + repeated(" 7", 51) + "\n0 0\n", 0,
     "{\"too_large\": \"a multiset of more than 50 values\"}\n", ""},
    // Past the limits the input is still checked.
    {"a bad index past the limit", "51 1 1\n" + repeated("0\n", 51) + "0 51\n", 1, "",
     "multiset_merge: operation 1: second index 51 is not below the multiset count 51\n"},
    {"a bad index", "1 1 1\n0\n0 1\n", 1, "",
     "multiset_merge: operation 1: second index 1 is not below the multiset count 1\n"},
};

TEST(multiset_merge_picture, writes_the_run_as_json) {
    expect_runs(picture_multiset_merge, picture_cases);
}

TEST(multiset_merge_picture, every_allocation_may_fail) {
    for (const run_case& c : picture_cases) {
        if (c.status == 0) {
            sweep_budgets(picture_multiset_merge, "multiset_merge", c.input, {c.out, ""}, 4);
        }
    }
}

// Three multisets of 50 values and 40 merges at a limit of 100: the values
// the record notes outgrow its first block several times, during the
// operations too.
TEST(multiset_merge_picture, a_growing_record_may_fail_at_every_step) {
    std::string input = "3 100 40\n";
    for (int m = 0; m < 3; ++m) {
        input += "50";
        for (int v = 0; v < 50; ++v) {
            input += ' ' + std::to_string((v * 37 + m * 11) % 97);
        }
        input += '\n';
    }
    for (int op = 0; op < 40; ++op) {
        input += std::to_string(op % 3) + ' ' + std::to_string((op + 1) % 3) + '\n';
    }
    const auto full = run_in_memory(picture_multiset_merge, input);
    ASSERT_EQ(full.status, 0);
    ASSERT_EQ(full.err, "");
    sweep_budgets(picture_multiset_merge, "multiset_merge", input, {full.out, ""}, 64);
}

}  // namespace
