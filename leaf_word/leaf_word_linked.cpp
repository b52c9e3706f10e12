// leaf_word_linked: the largest word read from a leaf up to the root of a
// lettered binary tree, over linked nodes created on demand while each path
// is read. Only nodes on given paths exist, so depth costs memory per node,
// not 2^depth. After the input the tree is searched depth first, left before
// right, and each leaf word is compared with the best one so far.
//
// The nodes live in one pool array and name each other by 32-bit index
// instead of by pointer: a node takes 16 bytes instead of 32, so a path walk
// over a large tree touches half the cache lines. Index 0 names no node.
// The index width bounds the tree at 2^32 - 1 nodes (64 GiB of pool); a tree
// that needs more ends with "out of memory", as a failed allocation does.
// The lines' walks are batched (walk_batch) so that their cache misses
// overlap.
//
// The walks over the finished tree (the search, the error naming) follow the
// parent links instead of recursing, so the stack stays flat however deep the
// tree.
#include "leaf_word/leaf_word_linked.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "common/checked_alloc.hpp"
#include "common/grow_block.hpp"
#include "leaf_word/line_chars.hpp"
#include "leaf_word/linked_tree.hpp"
#include "leaf_word/unlabelled.hpp"

namespace {

constexpr const char* program = "leaf_word_linked";

constexpr std::uint32_t none = no_node;
constexpr std::uint32_t root = root_node;

// The pool grows by doubling.
constexpr std::uint64_t first_pool_size = 1024;

// Makes room for one more element; false when memory or the indices run out.
[[nodiscard]] bool grow_pool(node_pool* pool) {
    return pool->capacity < pool->limit &&
           grow_block(&pool->nodes, &pool->capacity, pool->limit, first_pool_size);
}

// A node with no label, no children and the given parent; `none` when memory
// is short.
[[nodiscard]] std::uint32_t new_node(node_pool* pool, std::uint32_t parent) {
    std::uint32_t fresh = pool->free_nodes;
    if (fresh != none) {
        pool->free_nodes = pool->nodes[fresh].parent;
    } else {
        if (pool->used >= pool->capacity && !grow_pool(pool)) {
            return none;
        }
        fresh = static_cast<std::uint32_t>(pool->used++);
    }
    pool->nodes[fresh] = node{0, parent, none, none};
    return fresh;
}

// Creates the missing left or right child of `parent`; `none` when memory
// is short. Kept out of the reading loop, so that the loop's state stays in
// registers across the call.
[[nodiscard, gnu::noinline]] std::uint32_t add_child(node_pool* pool, std::uint32_t parent,
                                                     bool right) {
    const std::uint32_t child = new_node(pool, parent);
    if (child != none) {
        node* at = &pool->nodes[parent];
        (right ? at->right : at->left) = child;
    }
    return child;
}

// A label restarts the line at the root, abandoning the path read so far.
// The nodes that path created carry no label and have no children; remove
// them, bottom up, so they do not count as leaves. Every older node keeps a
// label or a child and stops the walk.
void remove_abandoned_path(node_pool* pool, std::uint32_t end) {
    node* nodes = pool->nodes.get();
    while (nodes[end].parent != none && nodes[end].label == 0 && nodes[end].left == none &&
           nodes[end].right == none) {
        node* parent = &nodes[nodes[end].parent];
        (parent->left == end ? parent->left : parent->right) = none;
        nodes[end].parent = pool->free_nodes;
        pool->free_nodes = end;
        end = static_cast<std::uint32_t>(parent - nodes);
    }
}

// Every path letter is a load of a node that, in a large tree, lies anywhere
// in memory, and each depends on the one before: one line's walk is a chain
// of cache misses. The walks of different lines are independent, though, so
// the reader collects lines and walks a batch of them side by side, one step
// of each in turn, and their misses overlap.
//
// That gives the same tree as walking each line as it is read: a walk only
// follows or creates the nodes of its own path, so the nodes that exist after
// a batch are the union of its paths in any order (only their indices
// differ), and the batch's labels are stored afterwards in line order. What
// depends on the walks done so far is walked at once, after the batch: a path
// that goes on from the node a line has just stored (an L or R after the
// newline, with no label between), a path abandoned by a second label (its
// nodes are removed), and a path of more steps than one line record holds.
constexpr std::uint32_t lanes = 16;
constexpr std::uint32_t steps_per_line = 64;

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

// The node the last walked line reached, as the next character finds it.
struct walk_state {
    std::uint32_t current;
    std::uint32_t path_len;
    std::uint8_t label;
    std::uint32_t longest;  // the most nodes on a stored path
};

struct line_batch {
    pending_line lines[lanes];
    std::uint32_t size;
};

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

// Walks every line of the batch, stores the labels of the stored lines in
// order, and leaves *state at the last line's node. False when memory is
// short.
//
// Lines listed near each other often share most of their path with the line
// before (a node, then its children): such a batch is walked one line after
// the other, each from the node where it leaves the line before, whose path
// is kept in `trail`. Otherwise the steps every line has are taken one of
// each line in turn, where the misses overlap, and the rest of each line,
// often none, alone, so that no step asks whether its line still has one.
[[nodiscard]] bool walk_batch(node_pool* pool, line_batch* batch, walk_state* state) {
    std::uint32_t at[lanes];
    std::uint32_t shared[lanes];
    std::uint32_t fewest_steps = steps_per_line;
    std::uint32_t all_steps = 0;
    std::uint32_t all_shared = 0;
    for (std::uint32_t i = 0; i < batch->size; ++i) {
        at[i] = batch->lines[i].start;
        shared[i] = i == 0 ? 0 : shared_steps(&batch->lines[i - 1], &batch->lines[i]);
        fewest_steps = std::min(fewest_steps, batch->lines[i].count);
        all_steps += batch->lines[i].count;
        all_shared += shared[i];
    }
    node* nodes = pool->nodes.get();
    // One step of lane i down to its child on the side of bit `step`.
    const auto step_down = [&](std::uint32_t i, std::uint32_t step) {
        const bool right = ((batch->lines[i].steps >> step) & 1) != 0;
        std::uint32_t child = right ? nodes[at[i]].right : nodes[at[i]].left;
        if (child == none) {
            child = add_child(pool, at[i], right);
            if (child == none) {
                return false;
            }
            nodes = pool->nodes.get();
        }
        at[i] = child;
        return true;
    };
    if (2 * all_shared >= all_steps) {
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
        for (std::uint32_t step = 0; step < fewest_steps; ++step) {
            for (std::uint32_t i = 0; i < batch->size; ++i) {
                if (!step_down(i, step)) {
                    return false;
                }
            }
        }
        for (std::uint32_t i = 0; i < batch->size; ++i) {
            for (std::uint32_t step = fewest_steps; step < batch->lines[i].count; ++step) {
                if (!step_down(i, step)) {
                    return false;
                }
            }
        }
    }
    for (std::uint32_t i = 0; i < batch->size; ++i) {
        const pending_line* line = &batch->lines[i];
        if (line->stored) {
            nodes[at[i]].label = line->label;
            state->longest = std::max(state->longest, line->start_len + line->count);
        }
    }
    const pending_line* last = &batch->lines[batch->size - 1];
    state->current = at[batch->size - 1];
    state->path_len = last->start_len + last->count;
    state->label = last->label;
    batch->size = 0;
    return true;
}

// Adds a line to the batch; walks the batch when it is full or when `now`.
[[nodiscard]] bool add_line(node_pool* pool, line_batch* batch, walk_state* state,
                            const pending_line* line, bool now) {
    batch->lines[batch->size++] = *line;
    return (!now && batch->size < lanes) || walk_batch(pool, batch, state);
}

// The line that goes on from where the last walked line stopped.
[[nodiscard]] pending_line line_from(const walk_state* state) {
    return pending_line{state->current, state->path_len, 0, 0, state->label, false};
}

// Creates the nodes of each path as it is read and stores the line's label
// at each newline and at the end of input.
[[nodiscard]] int build_linked_tree(console io, node_pool* pool, std::uint32_t* tree_size) {
    if (new_node(pool, none) != root) {
        return report_out_of_memory(io);
    }
    // Before the first label there is no current node: L, R and newlines
    // are ignored.
    int read_in = getc_unlocked(io.in);
    while (read_in != EOF && kind_of(read_in) != char_kind::label) {
        read_in = getc_unlocked(io.in);
    }
    if (read_in == EOF) {
        return read_failed(io.in) ? report_read_error(io)
                                  : report_failure(io, "no label in the input");
    }
    walk_state state{root, 1, 0, 1};
    line_batch batch{};
    pending_line line{root, 1, 0, 0, static_cast<std::uint8_t>(read_in), false};
    // The line is walked before a step past `last_step`: the next step once
    // a newline has stored it, and never past one line record or a path
    // length of 2^32 - 1 nodes.
    std::uint32_t last_step = steps_per_line;
    while ((read_in = getc_unlocked(io.in)) != EOF) {
        const char_kind kind = kind_of(read_in);
        if (is_path_letter(kind)) {
            if (line.count == last_step) {
                // The path goes on from a node only the walk so far can name.
                if (!add_line(pool, &batch, &state, &line, true)) {
                    return report_out_of_memory(io);
                }
                constexpr std::uint32_t longest_path = std::numeric_limits<std::uint32_t>::max();
                if (state.path_len == longest_path) {
                    return report_failure(io, "path longer than %u letters", state.path_len - 1);
                }
                line = line_from(&state);
                last_step = std::min(steps_per_line, longest_path - state.path_len);
            }
            line.steps |= std::uint64_t{static_cast<std::uint8_t>(kind)} << line.count;
            ++line.count;
        } else if (kind == char_kind::label) {
            // A line without a newline is abandoned: walk it at once and
            // remove the nodes its path created.
            if (!add_line(pool, &batch, &state, &line, !line.stored)) {
                return report_out_of_memory(io);
            }
            if (!line.stored) {
                remove_abandoned_path(pool, state.current);
            }
            line = pending_line{root, 1, 0, 0, static_cast<std::uint8_t>(read_in), false};
            last_step = steps_per_line;
        } else if (kind == char_kind::newline) {
            line.stored = true;
            last_step = line.count;
        }
    }
    if (!add_line(pool, &batch, &state, &line, true)) {
        return report_out_of_memory(io);
    }
    if (read_failed(io.in)) {
        return report_read_error(io);
    }
    pool->nodes[state.current].label = state.label;  // the last line once more
    *tree_size = std::max(state.longest, state.path_len);
    return 0;
}

// Compares the leaf word of `leaf` (its label, then its ancestors' up to the
// root) with the best word and takes it when it is larger or equal. True when
// it replaced the best word.
[[nodiscard]] bool offer_leaf_word(const node* nodes, std::uint32_t leaf,
                                   std::uint8_t* largest_word, std::uint32_t* word_len) {
    if (nodes[leaf].label < largest_word[0]) {
        return false;
    }
    std::uint32_t i = 0;
    std::uint32_t walk = leaf;
    if (nodes[leaf].label == largest_word[0]) {
        // Skip the common prefix; a smaller letter or a shorter word loses.
        for (i = 1; i < *word_len; ++i) {
            walk = nodes[walk].parent;
            if (walk == none || nodes[walk].label < largest_word[i]) {
                return false;
            }
            if (nodes[walk].label > largest_word[i]) {
                break;
            }
        }
        if (i == *word_len) {
            walk = nodes[walk].parent;  // the best word is a prefix of this one, or equal
        }
    }
    for (; walk != none; walk = nodes[walk].parent) {
        largest_word[i++] = nodes[walk].label;
    }
    *word_len = i;
    return true;
}

// Searches the leaves from left to right and updates the best word. Returns
// the first node met, in depth-first order, that has no label (it has a
// labelled node below it, as abandoned paths are removed); the search stops
// there. `none` when every node is labelled. *winner becomes the leaf that
// last replaced the best word.
[[nodiscard]] std::uint32_t find_largest_word(const node* nodes, std::uint8_t* largest_word,
                                              std::uint32_t* word_len, std::uint32_t* winner) {
    std::uint32_t current = root;
    for (;;) {
        // Enter `current`: its ancestors are all labelled.
        if (nodes[current].label == 0) {
            return current;
        }
        if (nodes[current].left != none) {
            current = nodes[current].left;
            continue;
        }
        if (nodes[current].right != none) {
            current = nodes[current].right;
            continue;
        }
        if (offer_leaf_word(nodes, current, largest_word, word_len)) {
            *winner = current;
        }
        // Climb to the nearest ancestor with a right subtree not yet searched.
        for (;;) {
            const std::uint32_t parent = nodes[current].parent;
            if (parent == none) {
                return none;
            }
            if (current == nodes[parent].left && nodes[parent].right != none) {
                current = nodes[parent].right;
                break;
            }
            current = parent;
        }
    }
}

// The path of an unlabelled node, for its error line (unlabelled.hpp).
[[nodiscard]] int report_unlabelled_node(console io, const node* nodes, std::uint32_t unlabelled) {
    if (nodes[unlabelled].parent == none) {
        return report_unlabelled(io, "");  // no path to allocate for
    }
    std::uint64_t depth = 0;
    for (std::uint32_t up = unlabelled; nodes[up].parent != none; up = nodes[up].parent) {
        ++depth;
    }
    heap_ptr<char[]> path(allocate_array<char>(depth + 1));
    if (!path) {
        return report_out_of_memory(io);
    }
    path[depth] = 0;
    std::uint64_t at = depth;
    for (std::uint32_t up = unlabelled; nodes[up].parent != none; up = nodes[up].parent) {
        path[--at] = up == nodes[nodes[up].parent].left ? 'L' : 'R';
    }
    return report_unlabelled(io, path.get());
}

// An empty pool that hands out at most node_limit nodes.
[[nodiscard]] node_pool new_pool(std::uint64_t node_limit) {
    return node_pool{nullptr, 0, 1, node_limit + 1, none};  // element 0 is no node
}

// Releases every node of the tree: they all live in the pool, so the pool
// goes in one piece.
void free_tree(node_pool* pool) {
    pool->nodes.reset();
    pool->capacity = 0;
    pool->used = 0;
    pool->free_nodes = none;
}

// Searches the leaves from left to right for the largest leaf word, and
// stops with the error line at the first node without a label. Returns 0, or
// the status after the error line.
[[nodiscard]] int search_linked_tree(console io, const node_pool* pool, std::uint32_t tree_size,
                                     linked_word* best) {
    // tree_size is the number of letters of the longest leaf word.
    best->letters.reset(allocate_array<std::uint8_t>(std::uint64_t{tree_size} + 1));
    if (!best->letters) {
        return report_out_of_memory(io);
    }
    best->letters[0] = 'a';
    best->length = 1;
    best->leaf = none;
    const node* nodes = pool->nodes.get();
    if (const std::uint32_t unlabelled =
            find_largest_word(nodes, best->letters.get(), &best->length, &best->leaf);
        unlabelled != none) {
        return report_unlabelled_node(io, nodes, unlabelled);
    }
    best->letters[best->length] = 0;
    return 0;
}

// The program's output: the largest leaf word, without a newline.
[[nodiscard]] int print_answer(console io, const node_pool*, std::uint32_t,
                               const linked_word* best) {
    std::fprintf(io.out, "%s", reinterpret_cast<const char*>(best->letters.get()));
    return finish_output(io);
}

}  // namespace

int run_linked_tree(console io, std::uint64_t node_limit, linked_answer answer) {
    node_pool pool = new_pool(node_limit);
    std::uint32_t tree_size = 1;
    linked_word best{};
    int status = build_linked_tree(io, &pool, &tree_size);
    if (status == 0) {
        status = search_linked_tree(io, &pool, tree_size, &best);
    }
    if (status == 0) {
        status = answer(io, &pool, tree_size, &best);
    }
    free_tree(&pool);
    return status;
}

int run_leaf_word_linked_limited(console io, std::uint64_t node_limit) {
    return run_linked_tree(with_name(io, program), node_limit, print_answer);
}

int run_leaf_word_linked(console io) {
    return run_leaf_word_linked_limited(io, linked_node_limit);
}
