// The steps of submatrix_classes that read its input: the header, the
// prefix-sum table and the query pipeline, shared by the console program and
// its picture entry point, which reads the same input with the same checks.
// Each step returns the exit status: 0, or 1 after its error line.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "common/grow_block.hpp"
#include "common/number_source.hpp"
#include "common/token_reader.hpp"

namespace submatrix_steps {

// The table and the sums grow from this many elements as the input delivers
// them, so counts with nothing behind them reserve nothing.
inline constexpr std::uint64_t first_capacity = 4096;

// Cells and sums are 64-bit two's complement and wrap; the arithmetic is done
// on the unsigned bit patterns, where wrapping is defined.
[[nodiscard]] constexpr std::uint64_t widen(std::int32_t element) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(element));
}

// cells[r * n + c] holds the sum of the values in rows 0 .. r, columns 0 .. c.
struct prefix_table {
    heap_ptr<std::uint64_t[]> cells;
    std::uint64_t capacity;
    std::uint64_t side;
};

// The query sums in query order, and their total.
struct query_sums {
    heap_ptr<std::int64_t[]> sub_sums;
    std::uint64_t capacity;
    std::uint64_t sum_all;
};

// Reads n and k. The count of numbers still wanted is known in steps: n and k
// at least, then k and the n * n values, then the values and the 4 * k
// corners.
[[nodiscard]] inline int read_header(number_source* source, std::int32_t* n, std::int32_t* k,
                                     console io) {
    source->still_wanted = 2;
    if (!next_number(source, n)) {
        return report_failure(io, "input ends after n, before the query count k");
    }
    if (*n < 0) {
        return report_failure(io, "negative matrix side n = %d", *n);
    }
    const auto side = static_cast<std::uint64_t>(*n);
    source->still_wanted = 1 + side * side;
    if (!next_number(source, k)) {
        return report_failure(io, "input ends at the query count k");
    }
    if (*k < 0) {
        return report_failure(io, "negative query count k = %d", *k);
    }
    source->still_wanted = side * side + 4 * static_cast<std::uint64_t>(*k);
    return 0;
}

// Reads the n * n values row by row, building each cell from its left, upper
// and upper-left neighbours as its value arrives.
[[nodiscard]] inline int fill_table(number_source* source, prefix_table* table, console io) {
    const std::uint64_t n = table->side;
    for (std::uint64_t row = 0; row < n; ++row) {
        for (std::uint64_t col = 0; col < n; ++col) {
            const std::uint64_t at = row * n + col;
            if (at == table->capacity &&
                !grow_block(&table->cells, &table->capacity, n * n, first_capacity)) {
                return report_out_of_memory(io);
            }
            std::int32_t element = 0;
            if (!next_number(source, &element)) {
                return report_failure(
                    io, "input ends at the matrix value in row %llu, column %llu",
                    static_cast<unsigned long long>(row), static_cast<unsigned long long>(col));
            }
            std::uint64_t* cells = table->cells.get();
            std::uint64_t cell = widen(element);
            if (col > 0) {
                cell += cells[at - 1];
            }
            if (row > 0) {
                cell += cells[at - n];
            }
            if (row > 0 && col > 0) {
                cell -= cells[at - n - 1];
            }
            cells[at] = cell;
        }
    }
    return 0;
}

inline constexpr const char* corner_names[4] = {"top row", "left column", "bottom row",
                                                "right column"};

// Reads the four corners of query i (from 0) and checks each against the
// side of the matrix.
[[nodiscard]] inline int read_query(number_source* source, std::int32_t n, std::int32_t i,
                                    std::int32_t corners[4], console io) {
    for (std::int32_t j = 0; j < 4; ++j) {
        if (!next_number(source, &corners[j])) {
            return report_failure(io, "input ends at corner %d of query %d", j + 1, i + 1);
        }
        if (n == 0) {
            return report_failure(io, "query %d, corner %d (%s) is %d, but the matrix is empty",
                                  i + 1, j + 1, corner_names[j], corners[j]);
        }
        if (corners[j] < 0 || corners[j] >= n) {
            return report_failure(io, "query %d, corner %d (%s) is %d, outside 0 .. %d", i + 1,
                                  j + 1, corner_names[j], corners[j], n - 1);
        }
    }
    return 0;
}

// The cells a query reads: its bottom-right corner, the cell above its top
// row in its right column, the cell left of its left column in its bottom
// row, and the cell above-left of its top-left corner; null where the
// rectangle touches row 0 or column 0.
struct query_cells {
    const std::uint64_t* corner;
    const std::uint64_t* above;
    const std::uint64_t* left_of;
    const std::uint64_t* above_left;
};

[[gnu::always_inline]] inline query_cells cells_of(const prefix_table* table,
                                                   const std::int32_t corners[4]) {
    const std::uint64_t n = table->side;
    const std::uint64_t* cells = table->cells.get();
    const auto top = static_cast<std::uint64_t>(corners[0]);
    const auto left = static_cast<std::uint64_t>(corners[1]);
    const auto bottom = static_cast<std::uint64_t>(corners[2]);
    const auto right = static_cast<std::uint64_t>(corners[3]);
    return {&cells[bottom * n + right], top != 0 ? &cells[(top - 1) * n + right] : nullptr,
            left != 0 ? &cells[bottom * n + left - 1] : nullptr,
            top != 0 && left != 0 ? &cells[(top - 1) * n + left - 1] : nullptr};
}

// Four cell reads: the rectangle's corner minus the strips above and to the
// left, plus the block counted twice. Corners in reverse order get the same
// formula.
[[nodiscard]] inline std::int64_t query_sum(const prefix_table* table,
                                            const std::int32_t corners[4]) {
    const query_cells c = cells_of(table, corners);
    std::uint64_t sum = *c.corner;
    if (c.above != nullptr) {
        sum -= *c.above;
    }
    if (c.left_of != nullptr) {
        sum -= *c.left_of;
    }
    if (c.above_left != nullptr) {
        sum += *c.above_left;
    }
    return static_cast<std::int64_t>(sum);
}

// Asks for the cells of a query ahead of their use. Inlined on purpose: a
// prefetch has no visible effect, and GCC drops a call to a function that
// only prefetches.
[[gnu::always_inline]] inline void prefetch_query(const prefix_table* table,
                                                  const std::int32_t corners[4]) {
    const query_cells c = cells_of(table, corners);
    __builtin_prefetch(c.corner);
    if (c.above != nullptr) {
        __builtin_prefetch(c.above);
    }
    if (c.left_of != nullptr) {
        __builtin_prefetch(c.left_of);
    }
    if (c.above_left != nullptr) {
        __builtin_prefetch(c.above_left);
    }
}

// Queries in flight: read and prefetched, not yet summed.
inline constexpr std::int32_t query_lag = 8;

// Sums query i, whose corners wait in its slot of pending, into its place.
[[gnu::always_inline]] inline void store_sum(const prefix_table* table,
                                             const std::int32_t pending[query_lag][4],
                                             std::int32_t i, std::int64_t* sub_sums,
                                             std::uint64_t* sum_all) {
    const std::int64_t sum = query_sum(table, pending[i % query_lag]);
    sub_sums[i] = sum;
    *sum_all += static_cast<std::uint64_t>(sum);
}

// Told of every query once its corners are read and checked; the console
// program is told nothing, and its calls compile to nothing.
struct no_watch {
    void query(std::int32_t /*i*/, const std::int32_t* /*corners*/) {}
};

// Reads the k queries and stores their sums in query order. The four cells of
// a query lie anywhere in the table, and summing each query as it is read
// would wait for its cache misses in turn; instead a query's cells are asked
// for as it is read and it is summed query_lag queries later, so the misses
// of several queries overlap.
template <class watch_t>
[[nodiscard]] int answer_queries(number_source* source, const prefix_table* table, std::int32_t k,
                                 query_sums* sums, watch_t* watch, console io) {
    const auto n = static_cast<std::int32_t>(table->side);
    std::int32_t pending[query_lag][4];  // the corners of the last queries read
    std::uint64_t sum_all = 0;
    for (std::int32_t i = 0; i < k; ++i) {
        if (i >= query_lag) {
            // Frees the slot this query is read into.
            store_sum(table, pending, i - query_lag, sums->sub_sums.get(), &sum_all);
        }
        std::int32_t* corners = pending[i % query_lag];
        const int status = read_query(source, n, i, corners, io);
        if (status != 0) {
            return status;
        }
        watch->query(i, corners);
        if (static_cast<std::uint64_t>(i) == sums->capacity &&
            !grow_block(&sums->sub_sums, &sums->capacity, static_cast<std::uint64_t>(k),
                        first_capacity)) {
            return report_out_of_memory(io);
        }
        prefetch_query(table, corners);
    }
    for (std::int32_t i = k > query_lag ? k - query_lag : 0; i < k; ++i) {
        store_sum(table, pending, i, sums->sub_sums.get(), &sum_all);
    }
    sums->sum_all = sum_all;
    return 0;
}

// The whole input once read: its counts, the table and the query sums.
struct submatrix_input {
    std::int32_t n;
    std::int32_t k;
    prefix_table table;
    query_sums sums;
};

// Reads the header, fills the table while the values arrive and answers the
// queries, telling *watch of each.
template <class watch_t>
[[nodiscard]] int read_input(console io, submatrix_input* input, watch_t* watch) {
    if (input_ended(io.in)) {
        return report_failure(io, "empty input");
    }
    number_source source{io.in, 0, false};
    int status = read_header(&source, &input->n, &input->k, io);
    if (status == 0) {
        input->table.side = static_cast<std::uint64_t>(input->n);
        status = fill_table(&source, &input->table, io);
    }
    if (status == 0) {
        status = answer_queries(&source, &input->table, input->k, &input->sums, watch, io);
    }
    if (status == 0 && read_failed(io.in)) {
        status = report_read_error(io);
    }
    return status;
}

}  // namespace submatrix_steps
