// submatrix_classes reads a square matrix of signed integers and a list of
// rectangle queries. It builds a table of two-dimensional prefix sums while the
// matrix values arrive, answers every query from four cells of that table,
// sorts the answers and groups equal ones into classes. It writes a trace of
// the grouping (a line per sorted sum after the first, and a line whenever the
// record of the largest classes changes), then the number of classes, the
// number of classes of the largest size and the integer mean of all answers,
// with no newline after that last line. Input it cannot answer (a negative
// count, a corner outside the matrix, a cut input) gets one error line and
// status 1 before anything is printed.
//
// The core is a template over its recorder, the hooks a picture's run fills
// its record through (no_submatrix_record below lists them); the console
// program instantiates it with no_submatrix_record, whose hooks compile away
// (submatrix_classes.cpp), the picture with its own
// (submatrix_classes_picture.cpp). Everything here has internal linkage, as
// the helpers of one source file would: each instantiating file gets its
// own copy.
#pragma once

#include "submatrix_classes/submatrix_classes.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/decimal.hpp"
#include "common/grow_block.hpp"
#include "common/number_source.hpp"
#include "common/quicksort.hpp"
#include "common/token_reader.hpp"

namespace {

// The table and the sums grow from this many elements as the input delivers
// them, so counts with nothing behind them reserve nothing.
constexpr std::uint64_t first_capacity = 4096;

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
[[nodiscard]] int read_header(number_source* source, std::int32_t* n, std::int32_t* k, console io) {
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
// and upper-left neighbours as its value arrives. Kept out of line: inlined
// into the rest of the run, the loop over the cells keeps fewer of its values
// in registers and takes more instructions per value read, which shows on
// the matrix-dominated inputs (submatrix_matrix). It starts on a 64-byte line:
// the loop's steps are short, and where the linker would otherwise place it
// (after whatever code comes first) its inner loop can lie across a line of
// code, which made the same machine code slower on those inputs when the
// code before it changed.
[[nodiscard, gnu::noinline, gnu::aligned(64)]] int fill_table(number_source* source,
                                                              prefix_table* table, console io) {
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
                return report_failure(io, "input ends at the matrix value in row %llu, column %llu",
                                      static_cast<unsigned long long>(row),
                                      static_cast<unsigned long long>(col));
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

constexpr const char* corner_names[4] = {"top row", "left column", "bottom row", "right column"};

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
constexpr std::int32_t query_lag = 8;

// Sums query i, whose corners wait in its slot of pending, into its place.
[[gnu::always_inline]] inline void store_sum(const prefix_table* table,
                                             const std::int32_t pending[query_lag][4],
                                             std::int32_t i, std::int64_t* sub_sums,
                                             std::uint64_t* sum_all) {
    const std::int64_t sum = query_sum(table, pending[i % query_lag]);
    sub_sums[i] = sum;
    *sum_all += static_cast<std::uint64_t>(sum);
}

// Reads the k queries and stores their sums in query order; the recorder
// gets each query's corners. The four cells of a query lie
// anywhere in the table, and summing each query as it is read would wait for
// its cache misses in turn; instead a query's cells are asked for as it is
// read and it is summed query_lag queries later, so the misses of several
// queries overlap. With many queries on a large table (submatrix_queries)
// those misses are most of the query loop.
template <class submatrix_record>
[[nodiscard]] int answer_queries(number_source* source, const prefix_table* table, std::int32_t k,
                                 query_sums* sums, submatrix_record* recorder, console io) {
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
        recorder->query_read(i, corners);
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
// queries, the recorder seeing the counts, the matrix and each query.
template <class submatrix_record>
[[nodiscard]] int read_input(console io, submatrix_input* input, submatrix_record* recorder) {
    if (input_ended(io.in)) {
        return report_failure(io, "empty input");
    }
    number_source source{io.in, 0, false};
    int status = read_header(&source, &input->n, &input->k, io);
    if (status == 0) {
        status = recorder->counts_read(io, input->n, input->k);
    }
    if (status == 0) {
        input->table.side = static_cast<std::uint64_t>(input->n);
        status = fill_table(&source, &input->table, io);
    }
    if (status == 0) {
        recorder->matrix_read(&input->table);
    }
    if (status == 0) {
        status = answer_queries(&source, &input->table, input->k, &input->sums, recorder, io);
    }
    if (status == 0 && read_failed(io.in)) {
        status = report_read_error(io);
    }
    return status;
}

// What the grouping of the sorted sums found.
struct class_counts {
    std::int32_t count_classes;
    std::int32_t max_class_count;  // the size of the largest classes
    std::int32_t max_repeat;       // the number of classes of that size
};

// ---- The trace block: the grouping trace is gathered here and handed to
// stdio a block at a time. With many queries (submatrix_queries) the trace is
// most of what the run writes, a short line or two per sum, and a stdio call
// per line, with its locking and bookkeeping, cost more than the line's
// bytes.
struct trace_block {
    static constexpr std::size_t size = 8192;
    // The most one sorted sum writes: its sum line and one class line.
    static constexpr std::size_t longest_step =
        sizeof "Current submatrix sum: -9223372036854775808\n" - 1 +
        sizeof "New max-sized abstraction class, max_class_count = 2147483647\n" - 1;
    std::FILE* out;
    std::size_t used;
    char bytes[size];
};

template <std::size_t length>
inline void put_text(trace_block* block, const char (&text)[length]) {
    std::memcpy(block->bytes + block->used, text, length - 1);
    block->used += length - 1;
}

// value and a newline.
inline void put_number_line(trace_block* block, std::int64_t value) {
    // The magnitude in unsigned arithmetic, so the smallest value needs no case.
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        magnitude = 0u - magnitude;
        block->bytes[block->used++] = '-';
    }
    write_decimal(magnitude, [block](char digit) { block->bytes[block->used++] = digit; });
    block->bytes[block->used++] = '\n';
}

// Makes room for the next sum's lines, handing the block to stdio when it is
// nearly full; false once a write to io.out has failed.
inline bool room_for_step(trace_block* block, console io) {
    if (block->used <= trace_block::size - trace_block::longest_step) {
        return true;
    }
    std::fwrite(block->bytes, 1, block->used, block->out);
    block->used = 0;
    return !output_failed(io);
}

inline void flush_trace(trace_block* block) {
    std::fwrite(block->bytes, 1, block->used, block->out);
    block->used = 0;
}
// ---- End of the trace block.

// One pass over the sorted sums: equal sums are adjacent, so each class is a
// run. With `trace`, writes a trace line per sum after the first and one per
// change of the record of the largest classes. A trace has a line for every
// query, so it stops at the first block after a failed write, which no
// reader can get; the caller looks for the failure once the trace is out.
template <bool trace>
[[nodiscard]] class_counts group_sums(console io, const std::int64_t* sub_sums, std::int32_t k) {
    trace_block block;
    block.out = io.out;
    block.used = 0;
    std::int32_t count_classes = 1;
    std::int64_t last_sum = sub_sums[0];
    std::int32_t last_repeat = 1;
    std::int32_t max_class_count = 1;
    std::int32_t max_repeat = 1;
    for (std::int32_t i = 1; i < k; ++i) {
        const std::int64_t sum = sub_sums[i];
        if constexpr (trace) {
            if (!room_for_step(&block, io)) {
                break;
            }
            put_text(&block, "Current submatrix sum: ");
            put_number_line(&block, sum);
        }
        if (sum == last_sum) {
            ++last_repeat;
            if (last_repeat > max_class_count) {
                max_class_count = last_repeat;
                max_repeat = 1;
                if constexpr (trace) {
                    put_text(&block, "New max-sized abstraction class, max_class_count = ");
                    put_number_line(&block, max_class_count);
                }
            } else if (last_repeat == max_class_count) {
                ++max_repeat;
                if constexpr (trace) {
                    put_text(&block, "New member of this max-sized abstraction class\n");
                }
            }
        } else {
            ++count_classes;
            last_sum = sum;
            last_repeat = 1;
            if (max_class_count == 1) {
                ++max_repeat;
                if constexpr (trace) {
                    put_text(&block, "Another single element abstraction class\n");
                }
            }
        }
    }
    if constexpr (trace) {
        flush_trace(&block);
    }
    return {count_classes, max_class_count, max_repeat};
}

// Writes the grouping trace of the sorted sums and the result line. A
// result line after a trace cut short by a failed write would count only
// the sums the trace reached, so it is left out; the run then ends with the
// write error.
// (inline: a picture's instantiation of the core never calls it)
inline void print_classes(console io, const std::int64_t* sorted, std::int32_t k,
                          std::int64_t mean) {
    const class_counts counts = group_sums<true>(io, sorted, k);
    if (output_failed(io)) {
        return;
    }
    std::fprintf(io.out, "%d %d %lld", counts.count_classes, counts.max_repeat,
                 static_cast<long long>(mean));
}

// The points at which a picture's run records what it draws, as the hooks the
// core calls at each of them without asking whether it records. A recorder
// has every member of no_submatrix_record, whose members are empty and
// compile away (the console program); the picture's recorder fills its
// record (submatrix_classes_picture.cpp).
struct no_submatrix_record {
    // Whether the run prints the trace and the result: a picture's prints
    // nothing on io.out.
    static constexpr bool answers = true;
    // n and k, once read and found not negative. Returns 0, or the status
    // after the error line.
    [[nodiscard]] int counts_read(console, std::int32_t, std::int32_t) { return 0; }
    // The table once every value is in, and each query's corners, checked.
    void matrix_read(const prefix_table*) {}
    void query_read(std::int32_t, const std::int32_t*) {}
    // True when the run stops once the input is read and checked, with
    // status 0: the input is past a limit of the picture.
    [[nodiscard]] static constexpr bool stopped() { return false; }
    // The sums in query order, before the sort; then the sorted sums, their
    // classes as group_sums counted them, and the mean (k >= 1 for both).
    void sums_answered(const std::int64_t*, std::int32_t) {}
    void classes_found(const std::int64_t*, std::int32_t, class_counts, std::int64_t) {}
};

// Sorts the k sums and groups them: into the trace and the result line, or
// into a picture's classes. With no sums there are no classes, and the mean
// of nothing is taken as 0.
template <class submatrix_record>
[[nodiscard]] int run_submatrix(console streams, submatrix_record* recorder) {
    const console io = with_name(streams, submatrix_classes_about.name);
    submatrix_input input{};
    const int status = read_input(io, &input, recorder);
    if (status != 0) {
        return status;
    }
    const std::int32_t k = input.k;
    if (recorder->stopped()) {
        return 0;
    }
    if (k == 0) {
        if constexpr (submatrix_record::answers) {
            std::fputs("0 0 0", io.out);
        }
    } else {
        std::int64_t* sub_sums = input.sums.sub_sums.get();
        recorder->sums_answered(sub_sums, k);
        quicksort<std::int64_t, std::int32_t>(sub_sums, 0, k - 1);
        // k >= 1, so the quotient always fits.
        const std::int64_t mean = static_cast<std::int64_t>(input.sums.sum_all) / k;
        if constexpr (submatrix_record::answers) {
            print_classes(io, sub_sums, k, mean);
        } else {
            recorder->classes_found(sub_sums, k, group_sums<false>(io, sub_sums, k), mean);
        }
    }
    if constexpr (!submatrix_record::answers) {
        return 0;
    }
    return finish_output(io);
}

}  // namespace
