// The picture of one run, recorded through the core's hooks: the matrix,
// the queries with their corners and sums, the classes of equal sums with
// their queries, and the result's counts and mean.
#include "submatrix_classes/submatrix_classes_picture.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "submatrix_classes/submatrix_classes_core.hpp"

namespace {

// The facts of a picture's run, once n and k are known: past a limit
// nothing more is noted; within them the record takes its arrays.
[[nodiscard]] int start_facts(console io, std::int32_t n, std::int32_t k, submatrix_facts* facts) {
    facts->n = n;
    facts->k = k;
    if (n > facts->limits.most_side) {
        facts->past_limit = submatrix_limit::side;
        return 0;
    }
    if (k > facts->limits.most_queries) {
        facts->past_limit = submatrix_limit::queries;
        return 0;
    }
    const auto side = static_cast<std::uint64_t>(n);
    const auto queries = static_cast<std::uint64_t>(k);
    facts->matrix.reset(allocate_array<std::int64_t>(side * side));
    facts->corners.reset(allocate_array<std::int32_t>(4 * queries));
    facts->sums.reset(allocate_array<std::int64_t>(queries));
    facts->query_class.reset(allocate_array<std::int32_t>(queries));
    facts->classes.reset(allocate_array<sum_class>(queries));
    if (facts->matrix == nullptr || facts->corners == nullptr || facts->sums == nullptr ||
        facts->query_class == nullptr || facts->classes == nullptr) {
        return report_out_of_memory(io);
    }
    return 0;
}

// The input values, taken back out of the prefix sums: a cell less the
// cells above and to its left, plus the one above-left they both hold.
void note_matrix(const prefix_table* table, submatrix_facts* facts) {
    const std::uint64_t n = table->side;
    const std::uint64_t* cells = table->cells.get();
    for (std::uint64_t r = 0; r < n; ++r) {
        for (std::uint64_t c = 0; c < n; ++c) {
            std::uint64_t value = cells[r * n + c];
            if (r > 0) {
                value -= cells[(r - 1) * n + c];
            }
            if (c > 0) {
                value -= cells[r * n + c - 1];
            }
            if (r > 0 && c > 0) {
                value += cells[(r - 1) * n + c - 1];
            }
            facts->matrix[r * n + c] = static_cast<std::int64_t>(value);
        }
    }
}

// The classes of a picture's run, from the sorted sums and the counts the
// core's grouping found: each run of equal sums is a class, and every query
// finds its class by its sum (facts->sums, in query order).
void note_classes(const std::int64_t* sorted, std::int32_t k, class_counts counts,
                  std::int64_t mean, submatrix_facts* facts) {
    sum_class* classes = facts->classes.get();
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < k; ++i) {
        if (i == 0 || sorted[i] != sorted[i - 1]) {
            classes[count++] = {sorted[i], 0};
        }
        ++classes[count - 1].size;
    }
    facts->count_classes = counts.count_classes;
    facts->max_class_count = counts.max_class_count;
    facts->max_repeat = counts.max_repeat;
    const std::int64_t* query_sums = facts->sums.get();
    std::int32_t* query_class = facts->query_class.get();
    for (std::int32_t q = 0; q < k; ++q) {
        const sum_class* found =
            std::lower_bound(classes, classes + count, query_sums[q],
                             [](const sum_class& c, std::int64_t sum) { return c.sum < sum; });
        query_class[q] = static_cast<std::int32_t>(found - classes);
    }
    facts->mean = mean;
}

// The recorder of a picture's run (no_submatrix_record lists its hooks).
// Past a limit it keeps nothing, and the core reads and checks the rest of
// the input all the same.
struct picture_record {
    submatrix_facts* facts;

    static constexpr bool answers = false;
    [[nodiscard]] int counts_read(console io, std::int32_t n, std::int32_t k) {
        return start_facts(io, n, k, facts);
    }
    [[nodiscard]] bool stopped() const { return facts->past_limit != submatrix_limit::none; }
    void matrix_read(const prefix_table* table) {
        if (!stopped()) {
            note_matrix(table, facts);
        }
    }
    void query_read(std::int32_t i, const std::int32_t* corners) {
        if (!stopped()) {
            std::memcpy(&facts->corners[4 * static_cast<std::size_t>(i)], corners,
                        4 * sizeof corners[0]);
        }
    }
    void sums_answered(const std::int64_t* sums, std::int32_t k) {
        std::memcpy(facts->sums.get(), sums, sizeof sums[0] * static_cast<std::size_t>(k));
    }
    void classes_found(const std::int64_t* sorted, std::int32_t k, class_counts counts,
                       std::int64_t mean) {
        note_classes(sorted, k, counts, mean, facts);
    }
};

// Row r starts at r * n in the flat array, so 1, 2, 3, 4 with n = 2 becomes [[1, 2], [3, 4]]; n =
// 0 gives [].
void write_json_matrix(console io, const submatrix_facts* facts) {
    const auto n = static_cast<std::uint64_t>(facts->n);
    std::fputs("\"matrix\": [", io.out);
    for (std::uint64_t r = 0; r < n; ++r) {
        std::fputs(r == 0 ? "[" : ", [", io.out);
        for (std::uint64_t c = 0; c < n; ++c) {
            std::fprintf(io.out, "%s%lld", c == 0 ? "" : ", ",
                         static_cast<long long>(facts->matrix[r * n + c]));
        }
        std::fputs("]", io.out);
    }
    std::fputs("]", io.out);
}

// Sums are quoted because they can use all 64 bits, while a JSON reader that holds numbers as
// doubles is exact only up to 2^53.
void write_json_queries(console io, const submatrix_facts* facts) {
    const std::int32_t* corners = facts->corners.get();
    const std::int64_t* sums = facts->sums.get();
    std::fputs(", \"queries\": [", io.out);
    for (std::int32_t i = 0; i < facts->k; ++i) {
        const std::int32_t* c = &corners[4 * i];
        std::fprintf(io.out,
                     "%s{\"top\": %d, \"left\": %d, \"bottom\": %d, \"right\": %d, \"sum\": "
                     "\"%lld\"}",
                     i == 0 ? "" : ", ", c[0], c[1], c[2], c[3], static_cast<long long>(sums[i]));
    }
    std::fputs("]", io.out);
}

// Each class with its queries in query order.
void write_json_classes(console io, const submatrix_facts* facts) {
    const sum_class* classes = facts->classes.get();
    const std::int32_t* query_class = facts->query_class.get();
    std::fputs(", \"classes\": [", io.out);
    for (std::int32_t c = 0; c < facts->count_classes; ++c) {
        std::fprintf(io.out, "%s{\"sum\": \"%lld\", \"queries\": [", c == 0 ? "" : ", ",
                     static_cast<long long>(classes[c].sum));
        const char* separator = "";
        // Rescans all queries for each class, which the query limit keeps to at most 300 per
        // class.
        for (std::int32_t q = 0; q < facts->k; ++q) {
            if (query_class[q] == c) {
                std::fprintf(io.out, "%s%d", separator, q);
                separator = ", ";
            }
        }
        std::fputs("]}", io.out);
    }
    std::fputs("]", io.out);
}

}  // namespace

int picture_submatrix_classes(console streams) {
    const console io = with_name(streams, submatrix_classes_about.name);
    submatrix_facts facts{};
    facts.limits = submatrix_classes_picture_limits;
    picture_record recorder{&facts};
    if (const int status = run_submatrix(io, &recorder); status != 0) {
        return status;
    }
    if (facts.past_limit == submatrix_limit::side) {
        std::fprintf(io.out, "{\"too_large\": \"a matrix side above %d\"}\n",
                     facts.limits.most_side);
    } else if (facts.past_limit == submatrix_limit::queries) {
        std::fprintf(io.out, "{\"too_large\": \"more than %d queries\"}\n",
                     facts.limits.most_queries);
    } else {
        std::fprintf(io.out, "{\"n\": %d, ", facts.n);
        write_json_matrix(io, &facts);
        write_json_queries(io, &facts);
        write_json_classes(io, &facts);
        std::fprintf(io.out, ", \"max_class_count\": %d, \"max_repeat\": %d, \"mean\": \"%lld\"}\n",
                     facts.max_class_count, facts.max_repeat, static_cast<long long>(facts.mean));
    }
    return finish_output(io);
}
