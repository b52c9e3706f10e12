// leaf_word_linked: the leaf_word task over a tree of linked nodes, with no
// depth limit but memory.
#pragma once

#include "common/console.hpp"

[[nodiscard]] int run_leaf_word_linked(console io);
