// The picture entry point of area_election: the same input, read and checked
// by the same steps, and instead of the counts one JSON object with the
// graph, the headquarters, every area's candidate under both rules and the
// round that decided it, for a page to draw.
#pragma once

#include "common/console.hpp"
#include "common/picture_limit.hpp"

inline constexpr picture_limit area_election_most_areas{"areas", 400, "more than ", " areas"};
inline constexpr picture_limit area_election_most_edge_pairs{"edge_pairs", 2000, "more than ",
                                                             " edge pairs"};
inline constexpr picture_limit area_election_picture_limits[] = {area_election_most_areas,
                                                                 area_election_most_edge_pairs};

// Writes the JSON object and a newline; status 0, or the console program's
// error line and status for bad input.
[[nodiscard]] int picture_area_election(console io);
