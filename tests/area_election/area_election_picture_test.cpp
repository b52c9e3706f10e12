// The picture entry point against the JSON it must write: the example input,
// areas no headquarters reaches, tallies that differ between the rules, a
// repeated pair, every area a headquarters, inputs too large to draw, and
// bad input, which fails with the console program's error line. Every
// allocation may fail, and a failing run releases all it took.
#include "area_election/area_election_picture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/budget.hpp"
#include "tests/support/memory_run.hpp"
#include "tests/support/run_table.hpp"

namespace {

const run_case picture_cases[] = {
    {"the example", "3\n0 1\n1 2\n-1 -1\n2\n0 2\n", 0,
     "{\"areas\": 3, \"edges\": [[0,1], [1,2]], \"headquarters\": [0, 2], \"rule_a\": [0, 1, 1], "
     "\"rule_b\": [0, 0, 1], \"round\": [0, 1, 0], \"elections\": [{\"area\": 1, \"round\": 1, "
     "\"tally_a\": [[0, 1], [1, 1]], \"tally_b\": [[0, 1], [1, 1]], \"winner_a\": 1, "
     "\"winner_b\": 0}]}\n",
     ""},
    // Areas 5 and 4 have no path to a headquarters: -1, and no election.
    {"areas no headquarters reaches", "6\n0 1\n1 2\n2 3\n5 4\n-1 -1\n2\n0 3\n", 0,
     "{\"areas\": 6, \"edges\": [[0,1], [1,2], [2,3], [5,4]], \"headquarters\": [0, 3], "
     "\"rule_a\": [0, 0, 1, 1, -1, -1], \"rule_b\": [0, 0, 1, 1, -1, -1], "
     "\"round\": [0, 1, 1, 0, -1, -1], \"elections\": ["
     "{\"area\": 2, \"round\": 1, \"tally_a\": [[1, 1]], \"tally_b\": [[1, 1]], "
     "\"winner_a\": 1, \"winner_b\": 1}, "
     "{\"area\": 1, \"round\": 1, \"tally_a\": [[0, 1]], \"tally_b\": [[0, 1]], "
     "\"winner_a\": 0, \"winner_b\": 0}]}\n",
     ""},
    // Area 1 goes to candidate 1 under rule A and to 0 under rule B, so
    // area 4 tallies a different vote under each rule in round 2.
    {"tallies that differ between the rules", "5\n0 1\n1 2\n2 3\n1 4\n-1 -1\n2\n0 2\n", 0,
     "{\"areas\": 5, \"edges\": [[0,1], [1,2], [2,3], [1,4]], \"headquarters\": [0, 2], "
     "\"rule_a\": [0, 1, 1, 1, 1], \"rule_b\": [0, 0, 1, 1, 0], \"round\": [0, 1, 0, 1, 2], "
     "\"elections\": ["
     "{\"area\": 3, \"round\": 1, \"tally_a\": [[1, 1]], \"tally_b\": [[1, 1]], "
     "\"winner_a\": 1, \"winner_b\": 1}, "
     "{\"area\": 1, \"round\": 1, \"tally_a\": [[0, 1], [1, 1]], \"tally_b\": [[0, 1], [1, 1]], "
     "\"winner_a\": 1, \"winner_b\": 0}, "
     "{\"area\": 4, \"round\": 2, \"tally_a\": [[1, 1]], \"tally_b\": [[0, 1]], "
     "\"winner_a\": 1, \"winner_b\": 0}]}\n",
     ""},
    // A repeated pair votes twice.
    {"a repeated pair", "3\n0 1\n1 2\n1 2\n-1 -1\n2\n0 2\n", 0,
     "{\"areas\": 3, \"edges\": [[0,1], [1,2], [1,2]], \"headquarters\": [0, 2], "
     "\"rule_a\": [0, 0, 1], \"rule_b\": [0, 1, 1], \"round\": [0, 1, 0], \"elections\": ["
     "{\"area\": 1, \"round\": 1, \"tally_a\": [[0, 1], [1, 2]], \"tally_b\": [[0, 1], [1, 2]], "
     "\"winner_a\": 0, \"winner_b\": 1}]}\n",
     ""},
    {"every area a headquarters", "2\n0 1\n-1 -1\n2\n1 0\n", 0,
     "{\"areas\": 2, \"edges\": [[0,1]], \"headquarters\": [1, 0], \"rule_a\": [1, 0], "
     "\"rule_b\": [1, 0], \"round\": [0, 0], \"elections\": []}\n",
     ""},
    {"areas past the limit", "401\n-1 -1\n1\n0\n", 0, "{\"too_large\": \"more than 400 areas\"}\n",
     ""},
    {"edge pairs past the limit", "1\n" + repeated("0 0\n", 2001) + "-1 -1\n1\n0\n", 0,
     "{\"too_large\": \"more than 2000 edge pairs\"}\n", ""},
    {"a repeated headquarters id", "3\n0 1\n1 2\n-1 -1\n2\n2 2\n", 1, "",
     "area_election: headquarters of candidate 1: area 2 is already the headquarters of "
     "candidate 0\n"},
};

TEST(area_election_picture, writes_the_run_as_json) {
    expect_runs(picture_area_election, picture_cases);
}

TEST(area_election_picture, every_allocation_may_fail) {
    for (const run_case& c : picture_cases) {
        // Past the limits the facts take nothing; the growth of the node
        // pool is swept by the console program's tests.
        if (c.status == 0 && std::string_view(c.out).find("too_large") == std::string_view::npos) {
            sweep_budgets(picture_area_election, "area_election", c.input, {c.out, c.err}, 4);
        }
    }
}

}  // namespace
