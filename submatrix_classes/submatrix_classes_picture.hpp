// The picture entry point of submatrix_classes: what the program computed, as
// data for a drawing, from the same reading and the same checks.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "submatrix_classes/submatrix_classes.hpp"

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

// What a picture shows of one run, filled through the recorder of
// submatrix_classes_picture.cpp. n and k are held against the limits as soon as they are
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
