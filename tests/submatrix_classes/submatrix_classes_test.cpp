// In-process runs under an allocation budget: the out-of-memory path, and
// that counts from the input reserve memory only as the data arrives; and
// the picture entry point.
#include "submatrix_classes/submatrix_classes.hpp"

#include "submatrix_classes/submatrix_classes_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/checked_alloc.hpp"
#include "tests/support/budget.hpp"
#include "tests/support/run_table.hpp"

namespace {

// The input is complete, with all 90000 values and its one query, so memory is the only thing that
// can stop the run. Even at four bytes a value the table takes 360000 bytes, more than the budget
// of 256 << 10, which is 262144.
TEST(submatrix_classes_budget, table_larger_than_the_budget_is_out_of_memory) {
    const auto result = run_with_budget(
        run_submatrix_classes, "300 1\n" + repeated("1 ", 300 * 300) + "0 0 0 0", 256 << 10);
    EXPECT_EQ(result.status, 1);
    // A run that fails must leave standard output empty, with no partial result before the error
    // line.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "submatrix_classes: out of memory\n");
}

// Here the matrix is a single value, so the 100000 queries have to use up the budget: one
// four-byte number kept for each is already 400000 bytes against 262144.
TEST(submatrix_classes_budget, sums_larger_than_the_budget_are_out_of_memory) {
    const auto result = run_with_budget(run_submatrix_classes,
                                        "1 100000\n7\n" + repeated("0 0 0 0\n", 100000), 256 << 10);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "submatrix_classes: out of memory\n");
}

// A header can claim any side. One row of 2147483647 four-byte values would be about 8 GiB, so
// reserving by the claimed side would fail at once under this budget of 1 MiB.
TEST(submatrix_classes_budget, huge_side_without_values_ends_the_input_not_the_memory) {
    const auto result = run_with_budget(run_submatrix_classes, "2147483647 0\n1 2 3", 1 << 20);
    EXPECT_EQ(result.status, 1);
    // Running out of memory gives status 1 as well, so only the message shows that the end of
    // input was met first.
    EXPECT_EQ(result.err, "submatrix_classes: input ends at the matrix value in row 0, column 2\n");
}

// The same rule for the query count: even one byte reserved for each claimed query would be about
// 2 GiB, while the two queries present need next to nothing.
TEST(submatrix_classes_budget, huge_query_count_without_queries_ends_the_input_not_the_memory) {
    const auto result =
        run_with_budget(run_submatrix_classes, "1 2147483647\n5\n0 0 0 0\n0 0 0 0\n", 1 << 20);
    EXPECT_EQ(result.status, 1);
    // The message counts queries and corners from 1: two queries are whole, so the first number
    // missing is corner 1 of query 3.
    EXPECT_EQ(result.err, "submatrix_classes: input ends at corner 1 of query 3\n");
}

// The counterpart to the failures above: 10000 values fit in 1 MiB even at eight bytes each, so
// the budget itself must not make a valid run fail.
TEST(submatrix_classes_budget, a_run_within_the_budget_succeeds) {
    const auto result =
        run_with_budget(run_submatrix_classes,
                        "100 2\n" + repeated("1 ", 100 * 100) + "0 0 99 99\n0 0 0 0", 1 << 20);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // Corners are inclusive, so the query 0 0 99 99 covers all 100 * 100 ones and sums to 10000,
    // and 0 0 0 0 sums to 1. The mean is 10001 / 2, cut to the closing 5000, and no newline
    // follows it.
    EXPECT_EQ(result.out,
              "Current submatrix sum: 10000\nAnother single element abstraction class\n"
              "2 2 5000");
}

// The picture entry point against the JSON it must write.
const run_case picture_cases[] = {
    {"the example", "2 4\n1 2\n3 4\n1 1 1 1\n1 1 1 1\n0 0 0 0\n0 0 1 1\n", 0,
     "{\"n\": 2, \"matrix\": [[1, 2], [3, 4]], \"queries\": ["
     "{\"top\": 1, \"left\": 1, \"bottom\": 1, \"right\": 1, \"sum\": \"4\"}, "
     "{\"top\": 1, \"left\": 1, \"bottom\": 1, \"right\": 1, \"sum\": \"4\"}, "
     "{\"top\": 0, \"left\": 0, \"bottom\": 0, \"right\": 0, \"sum\": \"1\"}, "
     "{\"top\": 0, \"left\": 0, \"bottom\": 1, \"right\": 1, \"sum\": \"10\"}], "
     "\"classes\": [{\"sum\": \"1\", \"queries\": [2]}, "
     "{\"sum\": \"4\", \"queries\": [0, 1]}, {\"sum\": \"10\", \"queries\": [3]}], "
     "\"max_class_count\": 2, \"max_repeat\": 1, \"mean\": \"4\"}\n",
     ""},
    // Sums 2, 1, 2, 1: two largest classes, each query in its class in
    // query order.
    {"two largest classes", "2 4\n1 0\n2 0\n1 0 1 0\n0 0 0 0\n0 0 1 0\n1 0 1 0\n", 0,
     "{\"n\": 2, \"matrix\": [[1, 0], [2, 0]], \"queries\": ["
     "{\"top\": 1, \"left\": 0, \"bottom\": 1, \"right\": 0, \"sum\": \"2\"}, "
     "{\"top\": 0, \"left\": 0, \"bottom\": 0, \"right\": 0, \"sum\": \"1\"}, "
     "{\"top\": 0, \"left\": 0, \"bottom\": 1, \"right\": 0, \"sum\": \"3\"}, "
     "{\"top\": 1, \"left\": 0, \"bottom\": 1, \"right\": 0, \"sum\": \"2\"}], "
     "\"classes\": [{\"sum\": \"1\", \"queries\": [1]}, "
     "{\"sum\": \"2\", \"queries\": [0, 3]}, {\"sum\": \"3\", \"queries\": [2]}], "
     "\"max_class_count\": 2, \"max_repeat\": 1, \"mean\": \"2\"}\n",
     ""},
    // Sums -7 and 0: every class of size 1, and the mean truncated toward zero.
    {"a negative mean", "2 2\n-7 0\n0 0\n0 0 0 0\n0 1 0 1\n", 0,
     "{\"n\": 2, \"matrix\": [[-7, 0], [0, 0]], \"queries\": ["
     "{\"top\": 0, \"left\": 0, \"bottom\": 0, \"right\": 0, \"sum\": \"-7\"}, "
     "{\"top\": 0, \"left\": 1, \"bottom\": 0, \"right\": 1, \"sum\": \"0\"}], "
     "\"classes\": [{\"sum\": \"-7\", \"queries\": [0]}, {\"sum\": \"0\", \"queries\": [1]}], "
     "\"max_class_count\": 1, \"max_repeat\": 2, \"mean\": \"-3\"}\n",
     ""},
    {"no queries", "1 0\n-7\n", 0,
     "{\"n\": 1, \"matrix\": [[-7]], \"queries\": [], \"classes\": [], "
     "\"max_class_count\": 0, \"max_repeat\": 0, \"mean\": \"0\"}\n",
     ""},
    {"a side past the limit", "25 0\n" + repeated("0 ", 625), 0,
     "{\"too_large\": \"a matrix side above 24\"}\n", ""},
    {"queries past the limit", "1 301\n0\n" + repeated("0 0 0 0\n", 301), 0,
     "{\"too_large\": \"more than 300 queries\"}\n", ""},
    // Past the limits the input is still checked.
    {"a bad corner past the limit", "1 301\n0\n0 0 1 0\n", 1, "",
     "submatrix_classes: query 1, corner 3 (bottom row) is 1, outside 0 .. 0\n"},
    {"a bad corner", "1 1\n5\n0 0 1 0\n", 1, "",
     "submatrix_classes: query 1, corner 3 (bottom row) is 1, outside 0 .. 0\n"},
};

// An input too large to draw still counts as a success, with status 0 and the reason as JSON,
// while a bad corner gives status 1 and no JSON. The bad corner past the limit comes with only one
// of its 301 queries, so it must be reported before the missing ones are.
TEST(submatrix_classes_picture, writes_the_run_as_json) {
    expect_runs(picture_submatrix_classes, picture_cases);
}

// The sweep takes its input and expected output from entry 0 of the table, so that entry has to
// stay a run that succeeds with an empty error text. Putting another case first changes what is
// swept.
TEST(submatrix_classes_picture, every_allocation_may_fail) {
    sweep_budgets(picture_submatrix_classes, "submatrix_classes", picture_cases[0].input,
                  {picture_cases[0].out, ""}, 4);
}

}  // namespace
