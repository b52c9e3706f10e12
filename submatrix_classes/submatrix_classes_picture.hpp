// The picture entry point of submatrix_classes: what the program computed, as
// data for a drawing, from the same reading and the same checks.
#pragma once

#include "common/console.hpp"
#include "submatrix_classes/submatrix_classes.hpp"

// The largest input a picture shows; past it the picture is
// {"too_large": "<why>"}.
inline constexpr submatrix_limits submatrix_classes_picture_limits{24, 300};

// Reads the input as run_submatrix_classes does (the same error line and
// status 1 on input it cannot answer) and writes one JSON object and a
// newline to io.out instead of the trace and the result: the matrix, every
// query with its corners and its sum, the classes of equal sums in
// ascending order with the queries of each, the size and the number of the
// largest classes, and the mean. Returns the exit status.
[[nodiscard]] int picture_submatrix_classes(console io);
