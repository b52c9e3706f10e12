// leaf_word: the largest word read from a leaf up to the root of a lettered
// binary tree, kept in heap-indexed arrays (heap_tree.hpp).
#pragma once

#include "common/console.hpp"

[[nodiscard]] int run_leaf_word(console io);
