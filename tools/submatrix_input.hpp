// The input of submatrix_classes as a structure: the side n, the n x n values
// row by row, and the queries. Written out it is inside the program's grammar
// (every corner below n; k = 0 is answered with "0 0 0"), so every structure
// the generators build and every reduction the shrinker makes of one is an
// input the program answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/random_source.hpp"
#include "tools/reduction.hpp"
#include "tools/shape.hpp"
#include "tools/text_out.hpp"
#include "tools/token_text.hpp"

struct submatrix_query {
    std::uint32_t top;
    std::uint32_t left;
    std::uint32_t bottom;
    std::uint32_t right;
    friend bool operator==(const submatrix_query&, const submatrix_query&) = default;
};

struct submatrix_instance {
    std::uint32_t n = 1;
    std::vector<std::int32_t> values;  // n * n, row by row
    std::vector<submatrix_query> queries;
    token_layout layout{};  // separators, the end, bytes never read
    friend bool operator==(const submatrix_instance&, const submatrix_instance&) = default;
};

// The largest side a parsed input may have to be shrunk.
inline constexpr std::uint32_t submatrix_parse_limit = 2000;

extern const shape_list submatrix_shapes;

[[nodiscard]] submatrix_instance generate_submatrix(std::size_t shape, std::uint32_t size,
                                                    random_source& source);

// An input of the errors shape: empty, a negative n or k, a corner outside
// the matrix (or any corner of an empty one), or cut before its grammar ends.
[[nodiscard]] std::string generate_submatrix_error(std::uint32_t size, random_source& source);

// "n k", a row of values a line, a query "top left bottom right" a line.
void write_submatrix_input(text_out& out, const submatrix_instance& input);

// A query with both corners in order, drawn as the bench draws them.
[[nodiscard]] submatrix_query random_query(random_source& source, std::uint32_t n);

// The structure of a text of the numbers in that order (either separator
// between them, values within 32 signed bits, corners below n, the layout:
// one line, no last newline, bytes after the last number); nothing for
// anything else.
[[nodiscard]] std::optional<submatrix_instance> parse_submatrix_input(std::string_view text);

// The shrinker's reductions, biggest first: drop queries, drop rows together
// with the columns of the same numbers (the matrix stays square; corners move
// to the rows and columns that stay, and a query left with none goes), set
// values to 0, halve single values toward 0, then bring the layout back to
// the writer's own form (token_text.hpp).
[[nodiscard]] reduction_list<submatrix_instance> submatrix_reductions(
    const submatrix_instance& input);
