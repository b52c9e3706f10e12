// leaf_word: the largest word read from a leaf up to the root of a lettered
// binary tree, kept in heap-indexed arrays: the core of heap_core.hpp run
// without a trace (leaf_word.cpp).
#pragma once

#include "common/command_line.hpp"
#include "common/console.hpp"

[[nodiscard]] int run_leaf_word(console io);

// What --help says of the program.
inline constexpr program_about leaf_word_about{
    "leaf_word",
    "a lettered binary tree, one node a line: label and path of L and R",
    "the largest word read from a leaf up to the root",
};
