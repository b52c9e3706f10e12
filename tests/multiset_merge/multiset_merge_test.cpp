// The merge on counts that cannot be given as input in a test, and the
// program's allocations under a budget.
#include "multiset_merge/multiset_merge.hpp"

#include "multiset_merge/multiset_merge_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/support/budget.hpp"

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

TEST(multiset_merge_picture, the_example_as_data) {
    const auto run =
        run_in_memory(picture_multiset_merge, "3 4 3\n3 5 1 3\n2 2 2\n1 7\n0 1\n2 1\n1 0\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "{\"size_limit\": 4, \"multisets\": [[5, 1, 3], [2, 2], [7]], \"operations\": ["
              "{\"first\": 0, \"second\": 1, \"parity\": \"even\", \"chosen\": 0, "
              "\"result\": [1, 3, 5]}, "
              "{\"first\": 2, \"second\": 1, \"parity\": \"odd\", \"chosen\": 1, "
              "\"result\": [1, 2, 2, 3]}, "
              "{\"first\": 1, \"second\": 0, \"parity\": \"even\", \"chosen\": 1, "
              "\"result\": [1, 2, 2, 2]}]}\n");
}

TEST(multiset_merge_picture, bad_and_large_inputs) {
    const auto bad = run_in_memory(picture_multiset_merge, "1 1 1\n0\n0 1\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err,
              "multiset_merge: operation 1: second index 1 is not below the multiset count 1\n");
    std::string many = "51 1 0\n";
    for (int i = 0; i < 51; ++i) {
        many += "0\n";
    }
    const auto large = run_in_memory(picture_multiset_merge, many);
    EXPECT_EQ(large.err, "");
    EXPECT_EQ(large.out, "{\"too_large\": \"more than 50 multisets\"}\n");
}

}  // namespace
