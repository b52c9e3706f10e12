// area_election: elections spreading round by round over an undirected graph
// of areas. Reads the areas, the edges and the candidates' headquarters from
// io.in and prints, per candidate, how many areas it holds under rule A
// (fewest votes among the candidates with votes) and rule B (most votes).
#pragma once

#include <cstdint>
#include <limits>

#include "common/checked_alloc.hpp"
#include "common/command_line.hpp"
#include "common/console.hpp"

// The whole program; returns the exit status.
[[nodiscard]] int run_area_election(console io);

// What --help says of the program.
inline constexpr program_about area_election_about{
    "area_election",
    "an undirected graph of areas and the headquarters of k candidates",
    "how many areas each candidate holds under the two voting rules",
};

// How a round walks the adjacency lists of the waiting areas: one list after
// the other, or several side by side. Both give the same outcome; the
// program chooses from the shape of the graph, and tests name one.
enum class election_walk { chosen, one_by_one, side_by_side };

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

// What a picture shows of one run, filled by area_election_core when it is
// given a record. Once the whole input is read and checked, the areas and the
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

// The program with the walk given, and with facts: when facts is not null the
// run prints nothing on io.out and fills *facts instead. Returns the exit
// status, the error lines being those of run_area_election.
[[nodiscard]] int area_election_core(console io, election_walk walk, election_facts* facts);
