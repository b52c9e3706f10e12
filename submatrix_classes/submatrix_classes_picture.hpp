// The picture entry point of submatrix_classes: what the program computed, as
// data for a drawing, from the same reading and the same checks.
#pragma once

#include "common/console.hpp"
#include "common/picture_limit.hpp"

inline constexpr picture_limit submatrix_classes_most_side{"side", 24, "a matrix side above ", ""};
inline constexpr picture_limit submatrix_classes_most_queries{"queries", 300, "more than ",
                                                              " queries"};
inline constexpr picture_limit submatrix_classes_picture_limits[] = {
    submatrix_classes_most_side, submatrix_classes_most_queries};

// Reads the input as run_submatrix_classes does (the same error line and
// status 1 on input it cannot answer) and writes one JSON object and a
// newline to io.out instead of the trace and the result: the matrix, every
// query with its corners and its sum, and the classes of equal sums in
// ascending order with the queries of each. Input larger than a picture can
// show gets {"too_large": "<why>"}. Returns the exit status.
[[nodiscard]] int picture_submatrix_classes(console io);
