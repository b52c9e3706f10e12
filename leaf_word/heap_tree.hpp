// The heap-indexed tree of leaf_word and leaf_word_trace, as the core
// (heap_core.hpp), the tools and the tests share it: how deep it goes and
// what its arrays cost, the label bitmap, the path of a heap index and the
// error line naming an unlabelled node (heap_tree.cpp).
//
// Node 1 is the root, the children of node p are 2p (L) and 2p + 1 (R), its
// parent p / 2. The build cannot tell a labelled node from its array bytes,
// so it keeps one bit per node in a label bitmap: an eighth of an array,
// where zeroing `tree` would double the memory a deep path touches. With it
// the build finds the first unlabelled node that has a labelled node below
// it (leaf_task.hpp) and names it by its path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"

// The deepest path the tree holds: the arrays' size 2^(depth + 1) is a 32-bit
// count, so 30 is the deepest level. A deeper path is an input error.
inline constexpr std::uint32_t heap_max_depth = 30;
// The depth the arrays cover from the start; they grow with deeper paths.
inline constexpr std::uint32_t heap_initial_depth = 3;

// Bit p is set once a line has labelled heap node p.
struct label_bitmap {
    heap_ptr<std::uint64_t[]> words;
};

[[nodiscard]] constexpr std::uint64_t bitmap_words(std::uint32_t nodes) {
    return (std::uint64_t{nodes} + 63) / 64;
}

// Covers heap nodes below `nodes`, up from `old_nodes` (0 for a new bitmap);
// the new bits are clear. False when memory is short; the bitmap stays.
[[nodiscard]] bool resize_bitmap(label_bitmap* bitmap, std::uint32_t old_nodes,
                                 std::uint32_t nodes);

inline void mark_labelled(label_bitmap* bitmap, std::uint32_t node) {
    bitmap->words[node / 64] |= std::uint64_t{1} << (node % 64);
}

[[nodiscard]] inline bool is_labelled(const label_bitmap* bitmap, std::uint32_t node) {
    return ((bitmap->words[node / 64] >> (node % 64)) & 1) != 0;
}

// The first unlabelled heap node with a labelled node below it, among the
// nodes below `tree_size`; 0 when there is none.
[[nodiscard]] std::uint32_t find_unlabelled_ancestor(const label_bitmap* bitmap,
                                                     std::uint32_t tree_size);

// The bytes of the arrays once the deepest path read has `depth` letters:
// `tree` and `if_leaf` of 2^(d + 1) bytes each and the label bitmap, where d
// is the depth but at least heap_initial_depth and at most heap_max_depth.
[[nodiscard]] constexpr std::uint64_t heap_tree_bytes(std::size_t depth) {
    const std::uint32_t d = depth < heap_initial_depth ? heap_initial_depth
                            : depth > heap_max_depth   ? heap_max_depth
                                                       : static_cast<std::uint32_t>(depth);
    const std::uint32_t nodes = std::uint32_t{2} << d;
    return 2 * std::uint64_t{nodes} + bitmap_words(nodes) * sizeof(std::uint64_t);
}

// Writes the path of heap node `node` (at least 1) as L and R letters into
// path, at most 31 of them and a zero byte. Below the leading 1 bit of a heap
// index, its bits from the top are its path: 0 for L, 1 for R.
inline void heap_path(std::uint32_t node, char* path) {
    int length = 0;
    for (int bit = 31 - __builtin_clz(node) - 1; bit >= 0; --bit) {
        path[length++] = ((node >> bit) & 1) == 0 ? 'L' : 'R';
    }
    path[length] = 0;
}

// The error line of leaf_task.hpp for heap node `node` (1 for the root).
[[nodiscard]] int report_unlabelled_heap_node(console io, std::uint32_t node);
