#include "submatrix_classes/submatrix_classes_picture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "submatrix_classes/submatrix_classes.hpp"
#include "submatrix_classes/submatrix_steps.hpp"

namespace {

// The most a picture shows, as the input's signed counts.
constexpr auto most_side = static_cast<std::int32_t>(submatrix_classes_most_side.most);
constexpr auto most_queries = static_cast<std::int32_t>(submatrix_classes_most_queries.most);

// Keeps the corners of the queries a picture can show.
struct corner_log {
    std::vector<std::int32_t> corners;  // four a query, in query order

    void query(std::int32_t i, const std::int32_t* read) {
        if (i < most_queries) {
            corners.insert(corners.end(), read, read + 4);
        }
    }
};

// The input value in row r, column c, taken back out of the prefix sums.
std::int64_t value_at(const submatrix_steps::prefix_table* table, std::uint64_t r,
                      std::uint64_t c) {
    const std::uint64_t n = table->side;
    const std::uint64_t* cells = table->cells.get();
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
    return static_cast<std::int64_t>(value);
}

void append_matrix(std::string* json, const submatrix_steps::prefix_table* table) {
    *json += "\"matrix\": [";
    for (std::uint64_t r = 0; r < table->side; ++r) {
        *json += r == 0 ? "[" : ", [";
        for (std::uint64_t c = 0; c < table->side; ++c) {
            *json += (c == 0 ? "" : ", ") + std::to_string(value_at(table, r, c));
        }
        *json += ']';
    }
    *json += ']';
}

void append_queries(std::string* json, const corner_log* log, const std::int64_t* sums,
                    std::int32_t k) {
    static constexpr const char* names[4] = {"top", "left", "bottom", "right"};
    *json += "\"queries\": [";
    for (std::int32_t i = 0; i < k; ++i) {
        *json += i == 0 ? "{" : ", {";
        for (std::int32_t j = 0; j < 4; ++j) {
            *json += std::string("\"") + names[j] +
                     "\": " + std::to_string(log->corners[static_cast<std::size_t>(4 * i + j)]) +
                     ", ";
        }
        *json += "\"sum\": \"" + std::to_string(sums[i]) + "\"}";
    }
    *json += ']';
}

// The classes of equal sums in ascending order, each with its queries in
// query order.
void append_classes(std::string* json, const std::int64_t* sums, std::int32_t k) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(k));
    for (std::int32_t i = 0; i < k; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [sums](std::int32_t a, std::int32_t b) { return sums[a] < sums[b]; });
    *json += "\"classes\": [";
    for (std::size_t at = 0; at < order.size(); ++at) {
        const std::int64_t sum = sums[order[at]];
        const bool starts = at == 0 || sums[order[at - 1]] != sum;
        if (starts) {
            *json += (at == 0 ? "{\"sum\": \"" : "]}, {\"sum\": \"") + std::to_string(sum) +
                     "\", \"queries\": [" + std::to_string(order[at]);
        } else {
            *json += ", " + std::to_string(order[at]);
        }
    }
    *json += order.empty() ? "]" : "]}]";
}

}  // namespace

int picture_submatrix_classes(console streams) {
    using namespace submatrix_steps;
    const console io = with_name(streams, submatrix_classes_about.name);
    submatrix_input input{};
    corner_log log;
    if (const int status = read_input(io, &input, &log); status != 0) {
        return status;
    }
    const std::int32_t n = input.n;
    const std::int32_t k = input.k;
    if (n > most_side || k > most_queries) {
        write_past_limit(
            io.out, n > most_side ? submatrix_classes_most_side : submatrix_classes_most_queries);
        return finish_output(io);
    }
    std::string json = "{\"n\": " + std::to_string(n) + ", ";
    append_matrix(&json, &input.table);
    json += ", ";
    append_queries(&json, &log, input.sums.sub_sums.get(), k);
    json += ", ";
    append_classes(&json, input.sums.sub_sums.get(), k);
    std::fprintf(io.out, "%s}\n", json.c_str());
    return finish_output(io);
}
