#include "leaf_word/leaf_word_trace.hpp"

#include "leaf_word/heap_tree.hpp"

int run_leaf_word_trace(console io) {
    return heap_core::run<true>(io);
}
