// The picture entry point of area_election: the same input, read and checked
// by the same code, and instead of the counts one JSON object with the
// graph, the headquarters, every area's candidate under both rules and the
// round that decided it, and each election with its tallies, for a page to
// draw.
#pragma once

#include "area_election/area_election.hpp"
#include "common/console.hpp"

// The largest input a picture shows; past it the picture is
// {"too_large": "<why>"}.
inline constexpr election_limits area_election_picture_limits{400, 2000};

// Writes the JSON object and a newline; status 0, or the console program's
// error line and status for bad input.
[[nodiscard]] int picture_area_election(console io);
