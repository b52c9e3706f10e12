// The heap-indexed core of leaf_word and leaf_word_trace (heap_tree.cpp): one
// whole run, from the input to the answer, calling the hooks of
// trace_hooks.hpp at the points where leaf_word_trace prints.
//
// Each of the two programs compiles heap_tree.cpp for its own hooks
// (LEAF_WORD_HEAP_HOOKS, leaf_word/CMakeLists.txt), so that leaf_word holds
// no trace code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/console.hpp"
#include "leaf_word/label_bitmap.hpp"
#include "leaf_word/leaf_facts.hpp"

// The deepest path the tree holds: the arrays' size 2^(depth + 1) is a 32-bit
// count, so 30 is the deepest level. A deeper path is an input error.
inline constexpr std::uint32_t heap_max_depth = 30;
// The depth the arrays cover from the start; they grow with deeper paths.
inline constexpr std::uint32_t heap_initial_depth = 3;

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

// Reads the tree, checks it and searches its leaves for the largest leaf
// word. Without facts it prints that word, the program's answer; given a
// record it fills *facts for a picture instead and prints no answer. Returns
// the exit status, after the one error line when the run fails; once the
// trace's output is lost the run stops with the write error.
template <class trace_hooks>
[[nodiscard]] int run_heap_tree(console io, const trace_hooks* trace, leaf_facts* facts);
