// The linked tree of leaf_word_linked: its nodes, the pool they live in, and
// the batched line walks that build it (linked_tree.cpp).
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

// The batched line walks of the reader.
//
// Every path letter is a load of a node that, in a large tree, lies anywhere
// in memory, and each depends on the one before: one line's walk is a chain
// of cache misses. The walks of different lines are independent, though, so
// the reader collects lines and walks a batch of them side by side, one step
// of each in turn, and their misses overlap: lines in random order over a
// tree larger than the caches (leaf_word_linked's random-order rungs) are
// bound by those misses.
//
// That gives the same tree as walking each line as it is read: a walk only
// follows or creates the nodes of its own path, so the nodes that exist after
// a batch are the union of its paths in any order (only their indices
// differ), and the batch's labels are stored afterwards in line order. What
// depends on the walks done so far the reader walks at once, after the
// batch: a path that goes on from the node a line has just stored (an L or R
// after the newline, with no label between), a path abandoned by a second
// label (its nodes are removed), and a path of more steps than one line
// record holds.
//
// A batch is a few hundred lines: at the deep steps of lines in random order
// (leaf_word_linked's random-order rungs) many lines have ended already, and
// the more lines a batch holds, the more of them still have a step that
// misses in each round of steps. Sixteen left the deepest steps waiting on
// one another; the depth-first listing is no slower for it.
inline constexpr std::uint32_t lanes = 256;
inline constexpr std::uint32_t steps_per_line = 64;

// One line's walk: from `start`, `count` steps, step i to the right when bit
// i of `steps` is set.
struct pending_line {
    std::uint32_t start;
    std::uint32_t start_len;  // nodes from the root to `start`, both included
    std::uint64_t steps;
    std::uint32_t count;
    std::uint8_t label;
    bool stored;  // a newline has ended the line
};

struct line_batch {
    pending_line lines[lanes];
    std::uint32_t size;
};

// The node the last walked line reached, as the next character finds it.
struct walk_state {
    std::uint32_t current;
    std::uint32_t path_len;
    std::uint8_t label;
    std::uint32_t longest;  // the most nodes on a stored path
};

// Walks every line of the batch from its start, creating the nodes missing
// on its path, stores the labels of the stored lines in line order and
// leaves *state at the last line's node; unless ends is null, ends[i]
// becomes the node line i reached. False when memory is short.
[[nodiscard]] bool walk_lines(node_pool* pool, const line_batch* batch, walk_state* state,
                              std::uint32_t* ends);
