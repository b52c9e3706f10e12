// leaf_word_linked: the largest word read from a leaf up to the root of a
// lettered binary tree, over linked nodes (linked_tree.hpp) created on demand
// while each path is read. Only nodes on given paths exist, so depth costs
// memory per node, not 2^depth. The reader walks its lines in batches
// (linked_tree.hpp) so that their cache misses overlap. After the input the
// tree is searched depth first, left before right, and each leaf word is
// compared with the best one so far.
//
// The walks over the finished tree (the search, the error naming) follow the
// parent links instead of recursing, so the stack stays flat however deep the
// tree.
//
// The core is a template over its recorder, the hooks a picture's run fills
// its facts through (no_linked_record below lists them), instantiated where
// it runs: leaf_word_linked.cpp with no_linked_record, whose hooks compile
// away, and the picture with its own (leaf_word_linked_picture.cpp).
// Everything here has internal linkage, as the helpers of one source file
// would: each instantiating file gets its own copy.
#pragma once

#include "leaf_word/leaf_word_linked.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "leaf_word/leaf_task.hpp"
#include "leaf_word/linked_tree.hpp"

namespace {

constexpr std::uint32_t none = no_node;
constexpr std::uint32_t root = root_node;

// Writes the path of `at`, `depth` nodes below the root, as L and R into
// path[0 .. depth - 1] and a zero byte, by following the parent links.
void write_linked_path(const node* nodes, std::uint32_t at, std::uint64_t depth, char* path) {
    path[depth] = 0;
    for (std::uint32_t up = at; depth != 0; up = nodes[up].parent) {
        path[--depth] = up == nodes[nodes[up].parent].left ? 'L' : 'R';
    }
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

// The points at which a picture's run records what it draws, as the hooks the
// core calls at each of them without asking whether it records. A recorder
// has every member of no_linked_record, whose members are empty and compile
// away (the program); the picture's recorder fills its facts
// (leaf_word_linked_picture.cpp). Each hook gets the pool's nodes, whose
// parent links name a node's place.
struct no_linked_record {
    // Whether the run prints its answer: a picture's prints no answer and
    // records every line stored.
    static constexpr bool answers = true;
    // A line's label stored at node `at`.
    void line_stored(const node*, std::uint32_t, std::uint8_t) const {}
    // Node `at` of the finished tree, which the search meets depth first.
    void node_met(const node*, std::uint32_t) const {}
    // The leaf's word, `length` letters, has replaced the largest word; then
    // the answer, the same way.
    void word_replaced(const node*, std::uint32_t, const std::uint8_t*, std::uint32_t) const {}
    void answer_found(const node*, std::uint32_t, const std::uint8_t*, std::uint32_t) const {}
};

// Walks the batch (linked_tree.hpp) and empties it; a picture's recorder
// gets the lines it stored. False when memory is short.
template <class linked_record>
[[nodiscard]] bool walk_batch_lines(node_pool* pool, line_batch* batch, walk_state* state,
                                    linked_record* recorder) {
    std::uint32_t ends[lanes];
    if (!walk_lines(pool, batch, state, linked_record::answers ? nullptr : ends)) {
        return false;
    }
    if constexpr (!linked_record::answers) {
        for (std::uint32_t i = 0; i < batch->size; ++i) {
            if (batch->lines[i].stored) {
                recorder->line_stored(pool->nodes.get(), ends[i], batch->lines[i].label);
            }
        }
    }
    batch->size = 0;
    return true;
}

// Adds a line to the batch; walks the batch when it is full or when `now`.
template <class linked_record>
[[nodiscard]] bool add_line(node_pool* pool, line_batch* batch, walk_state* state,
                            const pending_line* line, bool now, linked_record* recorder) {
    batch->lines[batch->size++] = *line;
    return (!now && batch->size < lanes) || walk_batch_lines(pool, batch, state, recorder);
}

// The line that goes on from where the last walked line stopped.
[[nodiscard]] pending_line line_from(const walk_state* state) {
    return pending_line{state->current, state->path_len, 0, 0, state->label, false};
}

// Creates the nodes of each path as it is read and stores the line's label
// at each newline and at the end of input.
//
// The reading loop is where the depth-first listing (leaf_word_linked_listed)
// spends most of its time, and its speed depends on where its branches fall
// against the 64-byte lines of the instruction fetch: a start 16 bytes later
// than another made that rung slower with the same instructions. The start
// of a line keeps the loop where it is whatever the code placed before it.
template <class linked_record>
[[nodiscard, gnu::aligned(64)]] int build_linked_tree(console io, node_pool* pool,
                                                      std::uint32_t* tree_size,
                                                      linked_record* recorder) {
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
        return report_failure(io, "no label in the input");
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
                if (!add_line(pool, &batch, &state, &line, true, recorder)) {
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
            if (!add_line(pool, &batch, &state, &line, !line.stored, recorder)) {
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
    // A failed read ends the input too: the run ends here with its error
    // line, and the last lines are not walked for nothing.
    if (read_failed(io.in)) {
        return report_read_error(io);
    }
    if (!add_line(pool, &batch, &state, &line, true, recorder)) {
        return report_out_of_memory(io);
    }
    pool->nodes[state.current].label = state.label;  // the last line once more
    recorder->line_stored(pool->nodes.get(), state.current, state.label);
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
// last replaced the best word. A picture's recorder gets each node met and
// each replacement.
template <class linked_record>
[[nodiscard]] std::uint32_t find_largest_word(const node* nodes, std::uint8_t* largest_word,
                                              std::uint32_t* word_len, std::uint32_t* winner,
                                              linked_record* recorder) {
    std::uint32_t current = root;
    for (;;) {
        // Enter `current`: its ancestors are all labelled.
        if (nodes[current].label == 0) {
            return current;
        }
        recorder->node_met(nodes, current);
        // The nodes lie in the order the lines reached them, anywhere in the
        // pool: a right child is asked for as its parent is entered, so its
        // miss overlaps the search of the left subtree.
        __builtin_prefetch(&nodes[nodes[current].right]);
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
            recorder->word_replaced(nodes, current, largest_word, *word_len);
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

// The path of an unlabelled node, for its error line (leaf_task.hpp).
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
    write_linked_path(nodes, unlabelled, depth, path.get());
    return report_unlabelled(io, path.get());
}

// Searches the leaves from left to right for the largest leaf word, and
// stops with the error line at the first node without a label. A picture's
// recorder gets the answer. Returns 0, or the status after the error line.
template <class linked_record>
[[nodiscard]] int search_linked_tree(console io, const node_pool* pool, std::uint32_t tree_size,
                                     largest_word* best, linked_record* recorder) {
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
            find_largest_word(nodes, best->letters.get(), &best->length, &best->leaf, recorder);
        unlabelled != none) {
        return report_unlabelled_node(io, nodes, unlabelled);
    }
    best->letters[best->length] = 0;
    recorder->answer_found(nodes, best->leaf, best->letters.get(), best->length);
    return 0;
}

// The whole run with at most node_limit nodes: builds the tree, searches it
// with all its checks and releases it. The program prints the largest leaf
// word, its answer; a picture's run records the run instead and prints no
// answer. Returns the exit status, after the one error line when the run
// fails.
template <class linked_record>
[[nodiscard]] int run_linked_tree(console io, std::uint64_t node_limit, linked_record* recorder) {
    node_pool pool = new_pool(node_limit);
    std::uint32_t tree_size = 1;
    largest_word best{};
    int status = build_linked_tree(io, &pool, &tree_size, recorder);
    if (status == 0) {
        status = search_linked_tree(io, &pool, tree_size, &best, recorder);
    }
    if constexpr (linked_record::answers) {
        if (status == 0) {
            status = print_largest_word(io, &best);
        }
    }
    // The word goes first, then the tree.
    best.letters.reset();
    free_tree(&pool);
    return status;
}

}  // namespace
