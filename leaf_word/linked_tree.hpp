// The linked tree of leaf_word_linked (leaf_word_linked.cpp), for its entry
// function and its picture: the node pool, and one run that builds the tree
// from the input, searches it with all its checks and hands it to the code
// that writes the output.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"

// Nodes name each other by index into the pool; index 0 names no node.
inline constexpr std::uint32_t no_node = 0;
inline constexpr std::uint32_t root_node = 1;  // the first node a new pool hands out

struct node {
    std::uint8_t label;  // 0 until a line labels the node; no letter is 0
    std::uint32_t parent;
    std::uint32_t left;
    std::uint32_t right;
};
static_assert(sizeof(node) == 16);

// Removed nodes go to a free list (linked through `parent`) and are used
// again first.
struct node_pool {
    heap_ptr<node[]> nodes;  // element 0 stands for no_node and is never used
    std::uint64_t capacity;
    std::uint64_t used;   // elements handed out, element 0 included
    std::uint64_t limit;  // the most elements the indices can name
    std::uint32_t free_nodes;
};

// The best word of the search, zero-terminated, and the leaf whose word last
// replaced it.
struct linked_word {
    heap_ptr<std::uint8_t[]> letters;
    std::uint32_t length;
    std::uint32_t leaf;
};

// Writes the output of a run from the searched tree; returns the status.
using linked_answer = int (*)(console io, const node_pool* pool, std::uint32_t tree_size,
                              const linked_word* best);

// A whole run with at most node_limit nodes: builds and searches the tree,
// hands it to `answer`, and releases it. Returns the status.
[[nodiscard]] int run_linked_tree(console io, std::uint64_t node_limit, linked_answer answer);
