// The linked tree of leaf_word_linked (leaf_word_linked.cpp), for its entry
// function and its picture: the node pool, building the tree from the input,
// and the search for the largest leaf word with its checks.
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

// An empty pool that hands out at most node_limit nodes.
[[nodiscard]] node_pool new_pool(std::uint64_t node_limit);

// Releases every node of the tree.
void free_tree(node_pool* pool);

// Reads the whole input into a tree rooted at root_node; *tree_size becomes
// the number of nodes on the longest stored path. Returns 0, or the status
// after the error line.
[[nodiscard]] int build_linked_tree(console io, node_pool* pool, std::uint32_t* tree_size);

// The best word of the search, zero-terminated, and the leaf whose word last
// replaced it.
struct linked_word {
    heap_ptr<std::uint8_t[]> letters;
    std::uint32_t length;
    std::uint32_t leaf;
};

// Searches the leaves from left to right for the largest leaf word, and
// stops with the error line at the first node without a label. Returns 0, or
// the status after the error line.
[[nodiscard]] int search_linked_tree(console io, const node_pool* pool, std::uint32_t tree_size,
                                     linked_word* best);
