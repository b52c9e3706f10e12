#include "submatrix_classes/submatrix_classes.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/checked_alloc.hpp"
#include "common/quicksort.hpp"
#include "common/token_reader.hpp"

namespace {

constexpr const char* program = "submatrix_classes";

// The input is a fixed sequence of numbers. Every number but the last must be
// followed by a separator, so a read that meets the end of the input earlier
// means the input is short. The last number may end the input itself; it is
// missing only when the input has already ended, which a look at the next
// character shows (the reader cannot tell an empty read from one that stored
// a value and met the end).
struct number_source {
    std::FILE* in;
    std::uint64_t still_wanted;  // numbers to read, the next one included
};

// False when the input ends at this number while more are wanted, or ended
// before the last one.
[[nodiscard]] bool next_number(number_source* source, std::int32_t* num) {
    --source->still_wanted;
    if (source->still_wanted != 0) {
        return read_signed_int(source->in, num) != 0;
    }
    if (input_ended(source->in)) {
        return false;
    }
    static_cast<void>(read_signed_int(source->in, num));
    return true;
}

// Blocks sized by counts from the input grow as the input delivers their
// contents, doubling from a small start up to exactly the count, so a huge
// count with nothing behind it never reserves more than the data read so far.
constexpr std::uint64_t first_capacity = 4096;

template <class value_t>
[[nodiscard]] bool grow(heap_ptr<value_t[]>* block, std::uint64_t* capacity, std::uint64_t needed) {
    const std::uint64_t wanted = std::min(needed, std::max(first_capacity, *capacity * 2));
    value_t* bigger = reallocate_array(block->get(), wanted);
    if (bigger == nullptr) {
        return false;
    }
    static_cast<void>(block->release());
    block->reset(bigger);
    *capacity = wanted;
    return true;
}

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

enum class fill_result { filled, input_ended, out_of_memory };

// Reads the n * n values row by row, building each cell from its left, upper
// and upper-left neighbours as its value arrives. On input_ended, *ended_at is
// the index of the value where the input ended.
[[nodiscard]] fill_result fill_table(number_source* source, prefix_table* table,
                                     std::uint64_t* ended_at) {
    const std::uint64_t n = table->side;
    for (std::uint64_t row = 0; row < n; ++row) {
        for (std::uint64_t col = 0; col < n; ++col) {
            const std::uint64_t at = row * n + col;
            if (at == table->capacity && !grow(&table->cells, &table->capacity, n * n)) {
                return fill_result::out_of_memory;
            }
            std::int32_t element = 0;
            if (!next_number(source, &element)) {
                *ended_at = at;
                return fill_result::input_ended;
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
    return fill_result::filled;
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

[[gnu::always_inline]] inline query_cells cells_of(const prefix_table& table,
                                                   const std::int32_t corners[4]) {
    const std::uint64_t n = table.side;
    const std::uint64_t* cells = table.cells.get();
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
[[nodiscard]] std::int64_t query_sum(const prefix_table& table, const std::int32_t corners[4]) {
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

// The four cells of a query lie anywhere in the table. Reading them at once
// would wait for each query's misses in turn; instead the cells of a query are
// asked for as it is read and summed query_lag queries later, so the misses
// of several queries overlap. The sums are stored in query order as before.
// (Inlined on purpose: a prefetch has no visible effect, and GCC drops a call
// to a function that only prefetches.)
constexpr std::int32_t query_lag = 8;

[[gnu::always_inline]] inline void prefetch_query(const prefix_table& table,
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

constexpr const char* corner_names[4] = {"top row", "left column", "bottom row", "right column"};

// "Current submatrix sum: %lld\n" is written once per query; formatting it by
// hand into one buffer and one write avoids fprintf's format parsing, a
// large share of the run time when k is large.
void write_sum_line(std::FILE* out, std::int64_t sum) {
    static constexpr char prefix[] = "Current submatrix sum: ";
    char line[sizeof prefix + 21];
    std::memcpy(line, prefix, sizeof prefix - 1);
    char digits[20];
    std::size_t count = 0;
    // The magnitude in unsigned arithmetic, so the smallest value needs no case.
    std::uint64_t magnitude = static_cast<std::uint64_t>(sum);
    if (sum < 0) {
        magnitude = 0u - magnitude;
    }
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::size_t length = sizeof prefix - 1;
    if (sum < 0) {
        line[length++] = '-';
    }
    while (count != 0) {
        line[length++] = digits[--count];
    }
    line[length++] = '\n';
    std::fwrite(line, 1, length, out);
}

// What the grouping of the sorted sums found.
struct class_counts {
    std::int32_t count_classes;
    std::int32_t max_repeat;
};

// One pass over the sorted sums: equal sums are adjacent, so each class is a
// run. Writes a trace line per sum after the first and one per change of the
// record of the largest classes.
[[nodiscard]] class_counts group_sums(std::FILE* out, const std::int64_t* sub_sums,
                                      std::int32_t k) {
    std::int32_t count_classes = 1;
    std::int64_t last_sum = sub_sums[0];
    std::int32_t last_repeat = 1;
    std::int32_t max_class_count = 1;
    std::int32_t max_repeat = 1;
    for (std::int32_t i = 1; i < k; ++i) {
        const std::int64_t sum = sub_sums[i];
        write_sum_line(out, sum);
        if (sum == last_sum) {
            ++last_repeat;
            if (last_repeat > max_class_count) {
                max_class_count = last_repeat;
                max_repeat = 1;
                std::fprintf(out, "New max-sized abstraction class, max_class_count = %d\n",
                             max_class_count);
            } else if (last_repeat == max_class_count) {
                ++max_repeat;
                std::fputs("New member of this max-sized abstraction class\n", out);
            }
        } else {
            ++count_classes;
            last_sum = sum;
            last_repeat = 1;
            if (max_class_count == 1) {
                ++max_repeat;
                std::fputs("Another single element abstraction class\n", out);
            }
        }
    }
    return {count_classes, max_repeat};
}

}  // namespace

int run_submatrix_classes(console streams) {
    const console io = with_name(streams, program);
    if (input_ended(io.in)) {
        return read_failed(io.in) ? report_read_error(io) : report_failure(io, "empty input");
    }
    // The count of numbers still wanted is known in steps: n and k at least,
    // then k and the n * n values, then the values and the 4 * k corners.
    number_source source{io.in, 2};
    std::int32_t n = 0;
    std::int32_t k = 0;
    if (!next_number(&source, &n)) {
        return report_failure(io, "input ends after n, before the query count k");
    }
    if (n < 0) {
        return report_failure(io, "negative matrix side n = %d", n);
    }
    const auto side = static_cast<std::uint64_t>(n);
    source.still_wanted = 1 + side * side;
    if (!next_number(&source, &k)) {
        return report_failure(io, "input ends at the query count k");
    }
    if (k < 0) {
        return report_failure(io, "negative query count k = %d", k);
    }
    source.still_wanted = side * side + 4 * static_cast<std::uint64_t>(k);

    prefix_table table{nullptr, 0, side};
    std::uint64_t ended_at = 0;
    switch (fill_table(&source, &table, &ended_at)) {
        case fill_result::filled:
            break;
        case fill_result::input_ended:
            return report_failure(io, "input ends at the matrix value in row %llu, column %llu",
                                  static_cast<unsigned long long>(ended_at / side),
                                  static_cast<unsigned long long>(ended_at % side));
        case fill_result::out_of_memory:
            return report_out_of_memory(io);
    }

    if (k == 0) {
        if (read_failed(io.in)) {
            return report_read_error(io);
        }
        // No sums: no classes, and the mean of nothing is taken as 0.
        std::fputs("0 0 0", io.out);
        return finish_output(io);
    }

    heap_ptr<std::int64_t[]> sub_sums;
    std::uint64_t sums_capacity = 0;
    std::uint64_t sum_all = 0;
    std::int32_t pending[query_lag][4];  // the corners of the last queries read
    const auto sum_query = [&](std::int32_t i) {
        const std::int64_t sum = query_sum(table, pending[i % query_lag]);
        sub_sums[static_cast<std::uint64_t>(i)] = sum;
        sum_all += static_cast<std::uint64_t>(sum);
    };
    for (std::int32_t i = 0; i < k; ++i) {
        if (i >= query_lag) {
            sum_query(i - query_lag);  // frees the slot this query is read into
        }
        std::int32_t* corners = pending[i % query_lag];
        for (std::int32_t j = 0; j < 4; ++j) {
            if (!next_number(&source, &corners[j])) {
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
        const auto at = static_cast<std::uint64_t>(i);
        if (at == sums_capacity &&
            !grow(&sub_sums, &sums_capacity, static_cast<std::uint64_t>(k))) {
            return report_out_of_memory(io);
        }
        prefetch_query(table, corners);
    }
    for (std::int32_t i = k > query_lag ? k - query_lag : 0; i < k; ++i) {
        sum_query(i);
    }

    if (read_failed(io.in)) {
        return report_read_error(io);
    }
    quicksort<std::int64_t, std::int32_t>(sub_sums.get(), 0, k - 1);
    const class_counts counts = group_sums(io.out, sub_sums.get(), k);
    // k >= 1, so the quotient always fits.
    const std::int64_t mean = static_cast<std::int64_t>(sum_all) / k;
    std::fprintf(io.out, "%d %d %lld", counts.count_classes, counts.max_repeat,
                 static_cast<long long>(mean));
    return finish_output(io);
}
