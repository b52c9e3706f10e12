// The heap-indexed tree of leaf_word and leaf_word_trace (heap_tree.cpp), for
// their entry functions and their picture: building the tree from the input
// with all its checks, and the search for the largest leaf word. Both run
// with the hooks of trace_hooks.hpp and exist for its two hook types.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "leaf_word/trace_hooks.hpp"
#include "leaf_word/unlabelled.hpp"

// tree_size = 2^(depth + 1) is a 32-bit count, so 30 is the deepest level.
inline constexpr std::uint32_t max_depth = 30;

// Node 1 is the root, the children of node p are 2p (L) and 2p + 1 (R).
// `tree` holds the labels, `if_leaf` a flag that is 1 exactly while the node
// is labelled and no labelled node lies below it. Element 0 of both holds
// the depth of the tree; tree_size = 2^(depth + 1) bytes each.
struct tree_arrays {
    heap_ptr<std::uint8_t[]> tree;
    heap_ptr<std::uint8_t[]> if_leaf;
    label_bitmap labelled;
    std::uint32_t tree_size;
};

[[nodiscard]] inline std::uint8_t depth_of(const tree_arrays* t) {
    return t->tree[0];
}

// The best word of the search, zero-terminated, and the leaf whose word last
// replaced it.
struct largest_word {
    heap_ptr<std::uint8_t[]> letters;
    std::uint32_t length;
    std::uint32_t leaf;
};

// Reads the whole input into *t, stores every line and checks the finished
// tree. Returns 0, or the status after the error line.
template <class trace_hooks>
[[nodiscard]] int build_heap_tree(console io, tree_arrays* t, const trace_hooks* trace);

// The largest leaf word of a built tree. False when the buffer cannot be had.
template <class trace_hooks>
[[nodiscard]] bool find_largest_word(const tree_arrays* t, const trace_hooks* trace,
                                     largest_word* best);

extern template int build_heap_tree(console, tree_arrays*, const no_trace*);
extern template int build_heap_tree(console, tree_arrays*, const text_trace*);
extern template bool find_largest_word(const tree_arrays*, const no_trace*, largest_word*);
extern template bool find_largest_word(const tree_arrays*, const text_trace*, largest_word*);
