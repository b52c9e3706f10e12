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
