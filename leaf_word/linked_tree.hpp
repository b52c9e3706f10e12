// The linked tree of leaf_word_linked: its nodes and the pool they live in
// (linked_tree.cpp).
//
// The nodes live in one pool array and name each other by 32-bit index
// instead of by pointer: a node takes 16 bytes instead of 32, so a path walk
// over a large tree touches half the cache lines. Index 0 names no node. The
// index width bounds the tree at 2^32 - 1 nodes (64 GiB of pool); a tree that
// needs more ends with "out of memory", as a failed allocation does.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"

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

// An empty pool that hands out at most node_limit nodes.
[[nodiscard]] node_pool new_pool(std::uint64_t node_limit);

// A node with no label, no children and the given parent; no_node when
// memory or the indices run out.
[[nodiscard]] std::uint32_t new_node(node_pool* pool, std::uint32_t parent);

// Creates the missing left or right child of `parent`; no_node when memory
// is short. Never inlined into the line walks, so that their state stays in
// registers across the call.
[[nodiscard, gnu::noinline]] std::uint32_t add_child(node_pool* pool, std::uint32_t parent,
                                                     bool right);

// Releases every node of the tree: they all live in the pool, so the pool
// goes in one piece.
void free_tree(node_pool* pool);
