/*
 * Turns one run of the computation into a single line of JSON. The entry point has
 * submatrix_classes_core fill a facts record under the picture limits, and the writers then read
 * that record without changing it. Their call order matters, since each writer after the matrix
 * begins with the comma that joins it to the previous member.
 */
#include "submatrix_classes/submatrix_classes_picture.hpp"

#include <cstdint>
#include <cstdio>

namespace {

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
    // With a record given, the core prints nothing on io.out, so a failed run leaves no partial
    // JSON.
    if (const int status = submatrix_classes_core(io, &facts); status != 0) {
        return status;
    }
    // Past a limit the record's arrays were not taken, so the writers must not run.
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
