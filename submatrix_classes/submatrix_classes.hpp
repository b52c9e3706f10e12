// Reads an n x n matrix and k rectangle queries, answers every query through a
// table of two-dimensional prefix sums, sorts the answers and groups equal
// ones into classes. Prints a trace of the grouping, then the number of
// classes, the number of classes of the largest size and the integer mean of
// all answers, the last line without a newline.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/command_line.hpp"
#include "common/console.hpp"

[[nodiscard]] int run_submatrix_classes(console io);

// What --help says of the program.
inline constexpr program_about submatrix_classes_about{
    "submatrix_classes",
    "an n x n integer matrix and k rectangle queries",
    "the classes of equal query sums: count, how many are largest, mean",
};

// The largest input a picture of a run shows.
struct submatrix_limits {
    std::int32_t most_side;
    std::int32_t most_queries;
};

enum class submatrix_limit { none, side, queries };

// A class of equal sums and the number of queries in it.
struct sum_class {
    std::int64_t sum;
    std::int32_t size;
};

// What a picture shows of one run, filled by submatrix_classes_core when it
// is given a record. n and k are held against the limits as soon as they are
// read: past one, past_limit names it, the record stays empty and the rest of
// the input is still read and checked; within them each array is taken then,
// at a size n and k give.
struct submatrix_facts {
    submatrix_limits limits{};
    submatrix_limit past_limit = submatrix_limit::none;
    std::int32_t n = 0;
    std::int32_t k = 0;
    heap_ptr<std::int64_t[]> matrix;   // the input values, row by row
    heap_ptr<std::int32_t[]> corners;  // per query: top row, left column, bottom row, right column
    heap_ptr<std::int64_t[]> sums;     // per query, in query order
    heap_ptr<std::int32_t[]> query_class;  // per query, its index in classes
    heap_ptr<sum_class[]> classes;         // in ascending order of sum
    std::int32_t count_classes = 0;
    std::int32_t max_class_count = 0;  // the size of the largest classes
    std::int32_t max_repeat = 0;       // the number of classes of that size
    std::int64_t mean = 0;             // of all sums, truncated toward zero; 0 without queries
};

// The program, or with facts not null a run that prints nothing on io.out
// and fills *facts instead. Returns the exit status, the error lines being
// those of run_submatrix_classes.
[[nodiscard]] int submatrix_classes_core(console io, submatrix_facts* facts);
