// The input of multiset_merge as a structure: the size limit, the multisets
// in input order and the operations. Written out it is inside the program's
// grammar (every index below the number of multisets), so every structure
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

struct multiset_operation {
    std::uint32_t first;
    std::uint32_t second;
    friend bool operator==(const multiset_operation&, const multiset_operation&) = default;
};

struct multiset_instance {
    std::uint32_t limit = 0;
    std::vector<std::vector<std::uint32_t>> multisets;  // at least one
    std::vector<multiset_operation> operations;
    token_layout layout{};  // separators, the end, bytes never read
    friend bool operator==(const multiset_instance&, const multiset_instance&) = default;
};

// The most numbers of one kind (multisets, values of one multiset,
// operations) a parsed input may have to be shrunk.
inline constexpr std::uint32_t multiset_parse_limit = 10'000'000;

extern const shape_list multiset_shapes;

[[nodiscard]] multiset_instance generate_multiset(std::size_t shape, std::uint32_t size,
                                                  random_source& source);

// An input of the errors shape: empty, an index not below m, or cut before
// its grammar ends.
[[nodiscard]] std::string generate_multiset_error(std::uint32_t size, random_source& source);

// "m limit ops", a multiset "c v1 ... vc" a line, an operation "first second" a line.
void write_multiset_input(text_out& out, const multiset_instance& input);

// The structure of a text of the numbers in that order (either separator
// between them, digits only, every index below m, m >= 1, the layout: one
// line, no last newline, bytes after the last number); nothing for anything
// else.
[[nodiscard]] std::optional<multiset_instance> parse_multiset_input(std::string_view text);

// The shrinker's reductions, biggest first: drop operations, drop multisets
// (with the operations that name them; later indices move down), drop values,
// lower the limit (to what the operations can fill, to 0, to half, by one),
// set values to 0 or halve them, set an index to 0, then bring the layout
// back to the writer's own form (token_text.hpp).
[[nodiscard]] reduction_list<multiset_instance> multiset_reductions(const multiset_instance& input);
