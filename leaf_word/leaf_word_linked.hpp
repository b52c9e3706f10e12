// leaf_word_linked: the leaf_word task over a tree of linked nodes, with no
// depth limit but memory.
#pragma once

#include "common/command_line.hpp"
#include "common/console.hpp"

[[nodiscard]] int run_leaf_word_linked(console io);

// What --help says of the program.
inline constexpr program_about leaf_word_linked_about{
    "leaf_word_linked",
    "a lettered binary tree, one node a line: label and path of L and R",
    "the largest word read from a leaf up to the root, any depth",
};
