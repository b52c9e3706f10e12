// Reads an n x n matrix and k rectangle queries, answers every query through a
// table of two-dimensional prefix sums, sorts the answers and groups equal
// ones into classes. Prints a trace of the grouping, then the number of
// classes, the number of classes of the largest size and the integer mean of
// all answers, the last line without a newline.
#pragma once

#include "common/command_line.hpp"
#include "common/console.hpp"

[[nodiscard]] int run_submatrix_classes(console io);

// What --help says of the program.
inline constexpr program_about submatrix_classes_about{
    "submatrix_classes",
    "an n x n integer matrix and k rectangle queries",
    "the classes of equal query sums: count, how many are largest, mean",
};
