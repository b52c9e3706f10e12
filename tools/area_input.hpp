// The input of area_election as a structure: the number of areas, the edge
// pairs and the headquarters of the candidates in candidate order. Written
// out it is always inside the program's grammar (ids below n, 1 <= k <= n,
// distinct headquarters), so every structure the generators build and every
// reduction the shrinker makes of one is an input the program answers.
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

struct area_edge {
    std::uint32_t a;
    std::uint32_t b;
    friend bool operator==(const area_edge&, const area_edge&) = default;
};

struct area_instance {
    std::uint32_t n = 1;
    std::vector<area_edge> edges;
    std::vector<std::uint32_t> headquarters;  // element i: candidate i's area
    token_layout layout{};                    // separators, the end, bytes never read
    friend bool operator==(const area_instance&, const area_instance&) = default;
};

// The most areas a parsed input may have to be shrunk.
inline constexpr std::uint32_t area_parse_limit = 10'000'000;

extern const shape_list area_shapes;

[[nodiscard]] area_instance generate_area(std::size_t shape, std::uint32_t size,
                                          random_source& source);

// An input of the errors shape: empty, n or k of 0, k above n, an id not
// below n, a headquarters given twice, or cut before its grammar ends.
[[nodiscard]] std::string generate_area_error(std::uint32_t size, random_source& source);

// n, one edge a line, "-1 -1", k, the headquarters on one line.
void write_area_input(text_out& out, const area_instance& input);

// The structure of a text in the form write_area_input writes (either
// separator between tokens, any second half of the terminator, the layout:
// one line, no last newline, bytes after the last headquarters); nothing for
// anything else.
[[nodiscard]] std::optional<area_instance> parse_area_input(std::string_view text);

// The shrinker's reductions, biggest first: drop areas (renumbering the rest,
// with their edges and any candidate whose headquarters they were), drop
// edges, drop candidates, then bring the layout back to the writer's own
// form (token_text.hpp). None leaves no candidate.
[[nodiscard]] reduction_list<area_instance> area_reductions(const area_instance& input);

// Building blocks shared with bench_generate, whose workloads must keep their
// bytes: a random connected graph (a spanning tree over a random relabelling,
// random pairs up to edge_count, shuffled, each pair turned at random), and a
// star around area 0 (every pair turned at random, shuffled).
[[nodiscard]] std::vector<area_edge> random_connected_graph(random_source& source, std::uint32_t n,
                                                            std::uint32_t edge_count);
[[nodiscard]] std::vector<area_edge> star_around_zero(random_source& source, std::uint32_t n);
// Shuffles the pairs, then turns each at random, as those graphs are made.
void shuffle_pairs(std::vector<area_edge>& edges, random_source& source);
