// The picture entry point against the JSON it must write: the example input,
// areas no headquarters reaches, an input too large to draw, and bad input,
// which fails with the console program's error line. Every allocation may
// fail, and a failing run releases all it took.
#include "area_election/area_election_picture.hpp"

#include <gtest/gtest.h>

#include "tests/support/budget.hpp"
#include "tests/support/memory_run.hpp"

namespace {

struct picture_case {
    const char* input;
    int status;
    const char* out;
    const char* err;
};

const picture_case picture_cases[] = {
    {"3\n0 1\n1 2\n-1 -1\n2\n0 2\n", 0,
     "{\"areas\": 3, \"edges\": [[0,1], [1,2]], \"headquarters\": [0, 2], \"rule_a\": [0, 1, 1], "
     "\"rule_b\": [0, 0, 1], \"round\": [0, 1, 0]}\n",
     ""},
    {"6\n0 1\n1 2\n2 3\n5 4\n-1 -1\n2\n0 3\n", 0,
     "{\"areas\": 6, \"edges\": [[0,1], [1,2], [2,3], [5,4]], \"headquarters\": [0, 3], "
     "\"rule_a\": [0, 0, 1, 1, -1, -1], \"rule_b\": [0, 0, 1, 1, -1, -1], "
     "\"round\": [0, 1, 1, 0, -1, -1]}\n",
     ""},
    {"401\n-1 -1\n1\n0\n", 0, "{\"too_large\": \"more than 400 areas\"}\n", ""},
    {"3\n0 1\n1 2\n-1 -1\n2\n2 2\n", 1, "",
     "area_election: headquarters of candidate 1: area 2 is already the headquarters of "
     "candidate 0\n"},
};

TEST(area_election_picture, writes_the_run_as_json) {
    for (const picture_case& c : picture_cases) {
        const memory_run_result run = run_in_memory(picture_area_election, c.input);
        EXPECT_EQ(run.status, c.status) << c.input;
        EXPECT_EQ(run.out, c.out) << c.input;
        EXPECT_EQ(run.err, c.err) << c.input;
    }
}

TEST(area_election_picture, every_allocation_may_fail) {
    for (const picture_case& c : picture_cases) {
        if (c.status == 0) {
            sweep_budgets(picture_area_election, "area_election", c.input, {c.out, c.err}, 4);
        }
    }
}

}  // namespace
