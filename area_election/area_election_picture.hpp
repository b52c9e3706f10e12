// The picture entry point of area_election: the same input, read and checked
// by the same code, and instead of the counts one JSON object with the
// graph, the headquarters, every area's candidate under both rules and the
// round that decided it, and each election with its tallies, for a page to
// draw.
#pragma once

#include <cstdint>
#include <limits>

#include "area_election/area_election.hpp"
#include "common/checked_alloc.hpp"
#include "common/console.hpp"

// The largest input a picture of a run shows.
struct election_limits {
    std::uint32_t most_areas;
    std::uint64_t most_edge_pairs;
};

enum class election_limit { none, areas, edge_pairs };

// In election_facts::round, an area that no round reached.
inline constexpr std::uint32_t unreached_round = std::numeric_limits<std::uint32_t>::max();

struct tally {
    std::uint32_t candidate;
    std::uint32_t votes;
};

// The election of one area: entries first_tally .. first_tally + tallies_a - 1
// of election_facts::tallies are its rule A tallies, the tallies_b after them
// its rule B tallies, each list the candidates with votes in ascending id.
struct election_fact {
    std::uint32_t area;
    std::uint32_t round;
    std::uint32_t winnerA;
    std::uint32_t winnerB;
    std::uint64_t first_tally;
    std::uint32_t tallies_a;
    std::uint32_t tallies_b;
};

// What a picture shows of one run, filled through the recorder of
// area_election_picture.cpp. Once the whole input is read and checked, the areas and the
// edge pairs are held against the limits: past one, past_limit names it and
// the record stays empty; within them each array is taken once, at a size n,
// k and the number of pairs give.
struct election_facts {
    election_limits limits{};
    election_limit past_limit = election_limit::none;
    std::uint32_t n = 0;
    std::uint32_t k = 0;
    std::uint64_t edge_pairs = 0;
    heap_ptr<std::uint32_t[]> edges;         // a, b of every pair, in input order
    heap_ptr<std::uint32_t[]> headquarters;  // candidate i's area at i
    heap_ptr<std::uint32_t[]> round;         // per area: 0, the deciding round, or unreached_round
    heap_ptr<std::uint32_t[]> rule_a;        // per area: its candidate at the end, or k
    heap_ptr<std::uint32_t[]> rule_b;
    heap_ptr<election_fact[]> elections;  // in the order of the elections
    std::uint32_t elections_noted = 0;
    heap_ptr<tally[]> tallies;
    std::uint64_t tallies_noted = 0;
};

// The largest input a picture shows; past it the picture is
// {"too_large": "<why>"}.
inline constexpr election_limits area_election_picture_limits{400, 2000};

// Writes the JSON object and a newline; status 0, or the console program's
// error line and status for bad input.
[[nodiscard]] int picture_area_election(console io);
