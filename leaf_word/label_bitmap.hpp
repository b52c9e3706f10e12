// The heap-indexed build cannot tell a labelled node from its array bytes,
// so it keeps one bit per node in a label bitmap: an eighth of an array,
// where zeroing `tree` would double the memory a deep path touches. With it
// the build finds the first unlabelled node that has a labelled node below
// it (unlabelled.hpp) and names it by its path.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"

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

// Writes the path of heap node `node` (at least 1) as L and R letters into
// path, at most 31 of them and a zero byte.
void heap_path(std::uint32_t node, char* path);

// The error line of unlabelled.hpp for heap node `node` (1 for the root).
[[nodiscard]] int report_unlabelled_heap_node(console io, std::uint32_t node);
