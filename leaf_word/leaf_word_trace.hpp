// leaf_word_trace: leaf_word with a step-by-step trace of the reading, the
// leaf checks, the leaf flags and the search before the answer
// (heap_tree.cpp with the hooks of trace_texts.cpp).
#pragma once

#include "common/command_line.hpp"
#include "common/console.hpp"

[[nodiscard]] int run_leaf_word_trace(console io);

// What --help says of the program.
inline constexpr program_about leaf_word_trace_about{
    "leaf_word_trace",
    "a lettered binary tree, one node a line: label and path of L and R",
    "a step-by-step trace, then the largest word from a leaf up to the root",
};
