// The batched line walks of leaf_word_linked's reader (line_walker.cpp).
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
#pragma once

#include <cstdint>

#include "leaf_word/linked_tree.hpp"

inline constexpr std::uint32_t lanes = 16;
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
