// area_election: elections spreading round by round over an undirected graph
// of areas. Reads the areas, the edges and the candidates' headquarters from
// io.in and prints, per candidate, how many areas it holds under rule A
// (fewest votes among the candidates with votes) and rule B (most votes).
#pragma once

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

// The program with the walk given. Returns the exit status, the error lines
// being those of run_area_election.
[[nodiscard]] int area_election_core(console io, election_walk walk);
