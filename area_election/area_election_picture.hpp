// The picture entry point of area_election: the same input, read and checked
// by the same steps, and instead of the counts one JSON object with the
// graph, the headquarters, every area's candidate under both rules and the
// round that decided it, for a page to draw.
#pragma once

#include "common/console.hpp"

// Writes the JSON object and a newline; status 0, or the console program's
// error line and status for bad input.
[[nodiscard]] int picture_area_election(console io);
