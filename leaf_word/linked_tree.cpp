// The pool of linked nodes and the batched walks of the lines over it.
#include "leaf_word/linked_tree.hpp"

#include <algorithm>
#include <cstdint>

#include "common/grow_block.hpp"

namespace {

// The pool grows by doubling.
constexpr std::uint64_t first_pool_size = 1024;

// Makes room for one more element; false when memory or the indices run out.
[[nodiscard]] bool grow_pool(node_pool* pool) {
    return pool->capacity < pool->limit &&
           grow_block(&pool->nodes, &pool->capacity, pool->limit, first_pool_size);
}

// The number of first steps two lines share when they start at one node.
[[nodiscard]] std::uint32_t shared_steps(const pending_line* a, const pending_line* b) {
    if (a->start != b->start) {
        return 0;
    }
    const std::uint32_t fewer = std::min(a->count, b->count);
    const std::uint64_t differ = a->steps ^ b->steps;
    return differ == 0 ? fewer
                       : std::min(fewer, static_cast<std::uint32_t>(__builtin_ctzll(differ)));
}

// Walks the batch's lines from at[i] on, creating missing nodes, one step of
// each line in turn, lines that have no more steps passed over, so that the
// misses of different lines overlap down to the deepest step: in lines of
// random order the deep steps are the ones that miss, and walked one line at
// a time they would wait for each other. at[i] becomes the node line i
// reaches.
//
// The lines are taken in the order of their number of steps, most first, so
// the lines that still have a step are always the first ones and no line is
// asked whether it has ended, and each line's node and steps are read from
// two small arrays instead of its record: on leaf_word_linked's random-order
// rungs that test and those reads were a good part of the walk's cost.
[[nodiscard]] bool walk_side_by_side(node_pool* pool, const line_batch* batch, std::uint32_t* at,
                                     std::uint32_t most_steps) {
    // A counting sort by steps, most first, over the counts the batch has: a
    // path that goes on after a newline is a batch of one line.
    std::uint32_t starts[steps_per_line + 2];
    std::fill(starts, starts + most_steps + 2, 0);
    for (std::uint32_t i = 0; i < batch->size; ++i) {
        ++starts[most_steps - batch->lines[i].count + 1];
    }
    for (std::uint32_t c = 1; c <= most_steps + 1; ++c) {
        starts[c] += starts[c - 1];
    }
    std::uint32_t order[lanes];
    std::uint32_t lane_at[lanes];
    std::uint64_t lane_steps[lanes];
    for (std::uint32_t i = 0; i < batch->size; ++i) {
        const std::uint32_t k = starts[most_steps - batch->lines[i].count]++;
        order[k] = i;
        lane_at[k] = at[i];
        lane_steps[k] = batch->lines[i].steps;
    }
    node* nodes = pool->nodes.get();
    std::uint32_t going = batch->size;  // lanes 0 .. going - 1 have a step left
    for (std::uint32_t step = 0;; ++step) {
        while (going > 0 && batch->lines[order[going - 1]].count <= step) {
            --going;
        }
        if (going == 0) {
            break;
        }
        for (std::uint32_t k = 0; k < going; ++k) {
            const bool right = ((lane_steps[k] >> step) & 1) != 0;
            std::uint32_t child = right ? nodes[lane_at[k]].right : nodes[lane_at[k]].left;
            if (child == no_node) {
                child = add_child(pool, lane_at[k], right);
                if (child == no_node) {
                    return false;
                }
                nodes = pool->nodes.get();
            }
            lane_at[k] = child;
        }
    }
    for (std::uint32_t k = 0; k < batch->size; ++k) {
        at[order[k]] = lane_at[k];
    }
    return true;
}

}  // namespace

node_pool new_pool(std::uint64_t node_limit) {
    // Starting used at 1 makes the first index handed out root_node; the limit counts element 0
    // too, hence the + 1.
    return node_pool{nullptr, 0, 1, node_limit + 1, no_node};  // element 0 is no node
}

std::uint32_t new_node(node_pool* pool, std::uint32_t parent) {
    std::uint32_t fresh = pool->free_nodes;
    if (fresh != no_node) {
        // Unlinks the list head before its parent field is overwritten below.
        pool->free_nodes = pool->nodes[fresh].parent;
    } else {
        if (pool->used >= pool->capacity && !grow_pool(pool)) {
            return no_node;
        }
        fresh = static_cast<std::uint32_t>(pool->used++);
    }
    pool->nodes[fresh] = node{0, parent, no_node, no_node};
    return fresh;
}

std::uint32_t add_child(node_pool* pool, std::uint32_t parent, bool right) {
    const std::uint32_t child = new_node(pool, parent);
    if (child != no_node) {
        // Looked up only after new_node, which may have moved the array.
        node* at = &pool->nodes[parent];
        (right ? at->right : at->left) = child;
    }
    return child;
}

void free_tree(node_pool* pool) {
    pool->nodes.reset();
    pool->capacity = 0;
    pool->used = 0;
    pool->free_nodes = no_node;
}

// Lines listed near each other often share most of their path with the line
// before (a node, then its children): such a batch is walked one line after
// the other, each from the node where it leaves the line before, whose path
// is kept in `trail` (the depth-first listing). Otherwise the lines are
// walked side by side (walk_side_by_side).
bool walk_lines(node_pool* pool, const line_batch* batch, walk_state* state, std::uint32_t* ends) {
    std::uint32_t at[lanes];
    std::uint32_t shared[lanes];
    std::uint32_t most_steps = 0;
    std::uint32_t all_steps = 0;
    std::uint32_t all_shared = 0;
    for (std::uint32_t i = 0; i < batch->size; ++i) {
        at[i] = batch->lines[i].start;
        shared[i] = i == 0 ? 0 : shared_steps(&batch->lines[i - 1], &batch->lines[i]);
        most_steps = std::max(most_steps, batch->lines[i].count);
        all_steps += batch->lines[i].count;
        all_shared += shared[i];
    }
    node* nodes = pool->nodes.get();
    // One step of lane i down to its child on the side of bit `step`.
    const auto step_down = [&](std::uint32_t i, std::uint32_t step) {
        const bool right = ((batch->lines[i].steps >> step) & 1) != 0;
        std::uint32_t child = right ? nodes[at[i]].right : nodes[at[i]].left;
        if (child == no_node) {
            child = add_child(pool, at[i], right);
            if (child == no_node) {
                return false;
            }
            nodes = pool->nodes.get();
        }
        at[i] = child;
        return true;
    };
    // A batch of one line (a path going on after a newline, a long path) has
    // nothing to walk beside it.
    if (2 * all_shared >= all_steps || batch->size == 1) {
        std::uint32_t trail[steps_per_line + 1];  // trail[s]: the last line's node after s steps
        for (std::uint32_t i = 0; i < batch->size; ++i) {
            trail[0] = batch->lines[i].start;
            at[i] = trail[shared[i]];
            for (std::uint32_t step = shared[i]; step < batch->lines[i].count; ++step) {
                if (!step_down(i, step)) {
                    return false;
                }
                trail[step + 1] = at[i];
            }
        }
    } else {
        if (!walk_side_by_side(pool, batch, at, most_steps)) {
            return false;
        }
        nodes = pool->nodes.get();
    }
    for (std::uint32_t i = 0; i < batch->size; ++i) {
        const pending_line* line = &batch->lines[i];
        if (line->stored) {
            nodes[at[i]].label = line->label;
            state->longest = std::max(state->longest, line->start_len + line->count);
        }
    }
    if (ends != nullptr) {
        std::copy(at, at + batch->size, ends);
    }
    const pending_line* last = &batch->lines[batch->size - 1];
    state->current = at[batch->size - 1];
    state->path_len = last->start_len + last->count;
    state->label = last->label;
    return true;
}
