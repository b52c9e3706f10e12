#include "leaf_word/leaf_word.hpp"

#include "leaf_word/heap_tree.hpp"

int run_leaf_word(console io) {
    return heap_core::run<false>(io);
}
