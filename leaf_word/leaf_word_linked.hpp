// leaf_word_linked: the leaf_word task over a tree of linked nodes, with no
// depth limit but memory (linked_core.hpp).
#pragma once

#include <cstdint>

#include "common/command_line.hpp"
#include "common/console.hpp"

[[nodiscard]] int run_leaf_word_linked(console io);

// The most nodes a tree may have: nodes name each other by 32-bit index, and
// index 0 names none.
inline constexpr std::uint64_t linked_node_limit = (std::uint64_t{1} << 32) - 1;

// run_leaf_word_linked with at most node_limit nodes (at most
// linked_node_limit), so a test can reach the end of the index space.
[[nodiscard]] int run_leaf_word_linked_limited(console io, std::uint64_t node_limit);

// What --help says of the program.
inline constexpr program_about leaf_word_linked_about{
    "leaf_word_linked",
    "a lettered binary tree, one node a line: label and path of L and R",
    "the largest word read from a leaf up to the root, any depth",
};
