// In-process runs under an allocation budget: the out-of-memory path, and
// that counts from the input reserve memory only as the data arrives.
#include "submatrix_classes/submatrix_classes.hpp"

#include "submatrix_classes/submatrix_classes_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/checked_alloc.hpp"
#include "tests/support/budget.hpp"

namespace {

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(submatrix_classes_budget, table_larger_than_the_budget_is_out_of_memory) {
    const auto result = run_with_budget(run_submatrix_classes,
                                        "300 1\n" + repeat("1 ", 300 * 300) + "0 0 0 0", 256 << 10);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "submatrix_classes: out of memory\n");
}

TEST(submatrix_classes_budget, sums_larger_than_the_budget_are_out_of_memory) {
    const auto result = run_with_budget(run_submatrix_classes,
                                        "1 100000\n7\n" + repeat("0 0 0 0\n", 100000), 256 << 10);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "submatrix_classes: out of memory\n");
}

TEST(submatrix_classes_budget, huge_side_without_values_ends_the_input_not_the_memory) {
    const auto result = run_with_budget(run_submatrix_classes, "2147483647 0\n1 2 3", 1 << 20);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "submatrix_classes: input ends at the matrix value in row 0, column 2\n");
}

TEST(submatrix_classes_budget, huge_query_count_without_queries_ends_the_input_not_the_memory) {
    const auto result =
        run_with_budget(run_submatrix_classes, "1 2147483647\n5\n0 0 0 0\n0 0 0 0\n", 1 << 20);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "submatrix_classes: input ends at corner 1 of query 3\n");
}

TEST(submatrix_classes_budget, a_run_within_the_budget_succeeds) {
    const auto result = run_with_budget(
        run_submatrix_classes, "100 2\n" + repeat("1 ", 100 * 100) + "0 0 99 99\n0 0 0 0", 1 << 20);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "Current submatrix sum: 10000\nAnother single element abstraction class\n"
              "2 2 5000");
}

TEST(submatrix_classes_picture, the_example_as_data) {
    const auto run = run_in_memory(picture_submatrix_classes,
                                   "2 4\n1 2\n3 4\n1 1 1 1\n1 1 1 1\n0 0 0 0\n0 0 1 1\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "{\"n\": 2, \"matrix\": [[1, 2], [3, 4]], \"queries\": ["
              "{\"top\": 1, \"left\": 1, \"bottom\": 1, \"right\": 1, \"sum\": \"4\"}, "
              "{\"top\": 1, \"left\": 1, \"bottom\": 1, \"right\": 1, \"sum\": \"4\"}, "
              "{\"top\": 0, \"left\": 0, \"bottom\": 0, \"right\": 0, \"sum\": \"1\"}, "
              "{\"top\": 0, \"left\": 0, \"bottom\": 1, \"right\": 1, \"sum\": \"10\"}], "
              "\"classes\": [{\"sum\": \"1\", \"queries\": [2]}, "
              "{\"sum\": \"4\", \"queries\": [0, 1]}, {\"sum\": \"10\", \"queries\": [3]}]}\n");
}

TEST(submatrix_classes_picture, bad_empty_and_large_inputs) {
    const auto bad = run_in_memory(picture_submatrix_classes, "1 1\n5\n0 0 1 0\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "submatrix_classes: query 1, corner 3 (bottom row) is 1, outside 0 .. 0\n");
    const auto none = run_in_memory(picture_submatrix_classes, "1 0\n-7\n");
    EXPECT_EQ(none.out, "{\"n\": 1, \"matrix\": [[-7]], \"queries\": [], \"classes\": []}\n");
    const auto large = run_in_memory(picture_submatrix_classes, "25 0\n" + repeat("0 ", 625));
    EXPECT_EQ(large.err, "");
    EXPECT_EQ(large.out, "{\"too_large\": \"a matrix side above 24\"}\n");
}

}  // namespace
