// The heap-indexed core of leaf_word and leaf_word_trace: one whole run, from
// the input to the answer, calling the hooks of trace_hooks.hpp at the points
// where leaf_word_trace prints. The tree is heap_tree.hpp's: `tree` holds the
// labels, `if_leaf` a flag that is 1 exactly while the node is labelled and
// no labelled node lies below it. Element 0 of both holds the depth of the
// tree, and the arrays always cover every node down to it: tree_size =
// 2^(depth + 1) bytes each. After the input the leaves are scanned in index
// order, level by level, and each leaf word is compared with the best one so
// far.
//
// Input outside the line grammar stops the program with one error line: no
// label at all, a path deeper than heap_max_depth, or a labelled node below a
// node that has no label (leaf_task.hpp).
//
// The core is a template over its hooks, instantiated where it runs:
// leaf_word.cpp with no_trace, whose hooks compile away, so leaf_word holds
// no trace code; leaf_word_trace.cpp with text_trace; the picture with
// no_trace. Everything here has internal linkage, as helpers of one source
// file would: each program gets its own copy, inlined as the compiler sees
// fit, and the programs share no symbol of it.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "common/grow_block.hpp"
#include "leaf_word/heap_tree.hpp"
#include "leaf_word/leaf_task.hpp"
#include "leaf_word/trace_hooks.hpp"

namespace {

struct tree_arrays {
    heap_ptr<std::uint8_t[]> tree;
    heap_ptr<std::uint8_t[]> if_leaf;
    label_bitmap labelled;
    std::uint32_t tree_size;
};

[[nodiscard]] inline std::uint8_t depth_of(const tree_arrays* t) {
    return t->tree[0];
}

// The line being read: its label and the node its path has reached so far.
// `open` is false until the first label; L, R and newlines before it have no
// node to act on and are ignored.
struct current_line {
    bool open;
    std::uint8_t label;
    std::uint32_t position;
    std::uint32_t path_len;
};

// The elements of `tree` stay unwritten until a line labels the node.
[[nodiscard]] inline bool allocate_arrays(tree_arrays* t) {
    t->tree_size = std::uint32_t{2} << heap_initial_depth;
    t->tree.reset(allocate_array<std::uint8_t>(t->tree_size));
    t->if_leaf.reset(allocate_array<std::uint8_t>(t->tree_size));
    if (!t->tree || !t->if_leaf || !resize_bitmap(&t->labelled, 0, t->tree_size)) {
        return false;
    }
    std::memset(t->if_leaf.get(), 0, t->tree_size);
    t->tree[0] = heap_initial_depth;
    t->if_leaf[0] = heap_initial_depth;
    return true;
}

// Grows the arrays to cover every node down to `depth`. The new flags are 0
// and the new nodes unlabelled; their elements of `tree` stay unwritten.
[[nodiscard]] inline bool grow_arrays(tree_arrays* t, std::uint32_t depth) {
    const std::uint32_t old_size = t->tree_size;
    const std::uint32_t new_size = std::uint32_t{2} << depth;
    if (!resize_block(&t->tree, new_size)) {
        return false;
    }
    t->tree[0] = static_cast<std::uint8_t>(depth);
    if (!resize_block(&t->if_leaf, new_size)) {
        return false;
    }
    std::memset(t->if_leaf.get() + old_size, 0, new_size - old_size);
    t->if_leaf[0] = static_cast<std::uint8_t>(depth);
    if (!resize_bitmap(&t->labelled, old_size, new_size)) {
        return false;
    }
    t->tree_size = new_size;
    return true;
}

// 1 when the flag of `position` or of any node below it, down to the depth of
// the tree, is set. path_len, the depth of `position`, is less than the depth
// of the tree; the recursion reads the deepest level directly from one level
// above it, so it never indexes past the arrays and goes at most 30 deep.
// Once the trace's output is lost every call returns at once: the run stops
// after this store step, and its flags no longer matter.
template <class trace_hooks>
[[nodiscard]] std::uint8_t check_for_leaves(const std::uint8_t* if_leaf, std::uint32_t position,
                                            std::uint32_t path_len, const trace_hooks* trace) {
    if (trace->output_lost()) {
        return 1;
    }
    trace->check_begins(position, path_len);
    if (if_leaf[position] != 0) {
        return 1;
    }
    trace->check_descends(position);
    std::uint8_t left;
    std::uint8_t right;
    if (path_len == if_leaf[0] - 1u) {
        left = if_leaf[2 * position];
        right = if_leaf[2 * position + 1];
    } else {
        left = check_for_leaves(if_leaf, 2 * position, path_len + 1, trace);
        right = check_for_leaves(if_leaf, 2 * position + 1, path_len + 1, trace);
    }
    const auto result = static_cast<std::uint8_t>(left | right);
    trace->check_result(result);
    return result;
}

// What check_for_leaves answers for a node whose own flag is 0, without the
// trace's calls: whether any flag of the `levels` levels below `position` is
// set. It reads every index of the subtree as the recursion does, but level
// by level, where each level's indices are one run that the compiler ORs a
// vector at a time; a call per node costs some ten instructions a byte, and
// on the random-order lines of leaf_word these checks were a third of the
// run's instructions. Only the trace prints the calls, so only it recurses.
[[nodiscard]] inline std::uint8_t any_flag_below(const std::uint8_t* if_leaf,
                                                 std::uint32_t position, std::uint32_t levels) {
    std::uint8_t seen = 0;
    for (std::uint32_t level = 1; level <= levels; ++level) {
        const std::uint8_t* run = if_leaf + (std::size_t{position} << level);
        const std::size_t count = std::size_t{1} << level;
        for (std::size_t i = 0; i < count; ++i) {
            seen |= run[i];
        }
    }
    return seen != 0 ? 1 : 0;
}

// check_for_leaves for a node above the deepest level, as the store step
// calls it.
template <class trace_hooks>
[[nodiscard]] std::uint8_t check_node(const std::uint8_t* if_leaf, std::uint32_t position,
                                      std::uint32_t path_len, const trace_hooks* trace) {
    if constexpr (std::is_same_v<trace_hooks, no_trace>) {
        if (if_leaf[position] != 0) {
            return 1;
        }
        return any_flag_below(if_leaf, position, std::uint32_t{if_leaf[0]} - path_len);
    } else {
        return check_for_leaves(if_leaf, position, path_len, trace);
    }
}

// Stores the current line's label at its node and brings the leaf flags up
// to date. False when growth fails.
template <class trace_hooks, class heap_record>
[[nodiscard]] bool store_line(tree_arrays* t, const current_line* line, bool at_newline,
                              const trace_hooks* trace, heap_record* recorder) {
    const std::uint32_t position = line->position;
    trace->store_begins(position, line->path_len, at_newline);
    if (depth_of(t) < line->path_len && !grow_arrays(t, line->path_len)) {
        return false;
    }
    std::uint8_t* if_leaf = t->if_leaf.get();
    t->tree[position] = line->label;
    mark_labelled(&t->labelled, position);
    trace->label_stored(position, line->label);
    recorder->line_stored(position, line->label);
    // A node on the deepest level has nothing below it. Elsewhere a set flag
    // below means the node is no leaf (flag 0); its own set flag means it was
    // a leaf and only got a new label (flag stays 1).
    const bool leaf =
        line->path_len == depth_of(t) || check_node(if_leaf, position, line->path_len, trace) == 0;
    if (leaf) {
        if_leaf[position] = 1;
    }
    trace->flag_set(position, leaf, at_newline);
    // Every ancestor of a labelled node has that node below it, so its flag
    // is 0 already: the walk stops after the first labelled ancestor. A line
    // whose parent is labelled, as every line of a depth-first listing
    // (leaf_word_listed) is, clears one flag instead of one per level.
    for (std::uint32_t ancestor = position / 2; ancestor != 0; ancestor /= 2) {
        if_leaf[ancestor] = 0;
        if (is_labelled(&t->labelled, ancestor)) {
            break;
        }
    }
    return true;
}

// Reads every line and stores it at each newline; *line is left holding the
// last line, which the end of input stores once more. Returns 0, or the
// status after an error line. Between two questions whether the trace's
// output is lost (at a label, a space, a newline) only path letters are read,
// at most heap_max_depth of them.
template <class trace_hooks, class heap_record>
[[nodiscard]] int read_lines(console io, tree_arrays* t, current_line* line,
                             const trace_hooks* trace, heap_record* recorder) {
    // The line's node lives in locals while characters arrive, where the
    // compiler can keep it in registers; *line is filled for a store.
    std::uint32_t position = 0;
    std::uint32_t path_len = 0;
    std::uint64_t line_number = 1;  // for messages only
    // Before the first label there is no line: L, R and newlines are
    // ignored, and the loop after it never asks whether a line is open.
    int read_in = getc_unlocked(io.in);
    for (; read_in != EOF && kind_of(read_in) != char_kind::label; read_in = getc_unlocked(io.in)) {
        if (kind_of(read_in) == char_kind::space) {
            trace->space_read();
            if (trace->output_lost()) {
                return report_write_error(io);
            }
        } else if (kind_of(read_in) == char_kind::newline) {
            ++line_number;
        }
    }
    for (; read_in != EOF; read_in = getc_unlocked(io.in)) {
        const char_kind kind = kind_of(read_in);
        if (is_path_letter(kind)) {
            if (path_len == heap_max_depth) {
                return report_failure(io, "line %" PRIu64 ": path reaches depth %u, deeper than %u",
                                      line_number, heap_max_depth + 1, heap_max_depth);
            }
            position = 2 * position + static_cast<std::uint32_t>(kind);  // no branch on L or R
            ++path_len;
            trace->path_letter(read_in);
            continue;
        }
        if (kind == char_kind::label) {
            // A label starts the line anew at the root.
            *line = current_line{true, static_cast<std::uint8_t>(read_in), 1, 0};
            position = 1;
            path_len = 0;
            trace->label_read(line->label);
        } else if (kind == char_kind::newline) {
            line->position = position;
            line->path_len = path_len;
            if (!store_line(t, line, true, trace, recorder)) {
                return report_out_of_memory(io);
            }
            ++line_number;
        } else if (kind == char_kind::space) {
            trace->space_read();
        }
        if (trace->output_lost()) {
            return report_write_error(io);
        }
    }
    line->position = position;
    line->path_len = path_len;
    if (read_failed(io.in)) {
        return report_read_error(io);
    }
    return 0;
}

// Reads the whole input into *t, stores every line and checks the finished
// tree. Returns 0, or the status after the error line.
template <class trace_hooks, class heap_record>
[[nodiscard]] int build_heap_tree(console io, tree_arrays* t, const trace_hooks* trace,
                                  heap_record* recorder) {
    if (!allocate_arrays(t)) {
        return report_out_of_memory(io);
    }
    trace->start();

    current_line line{};
    if (const int status = read_lines(io, t, &line, trace, recorder); status != 0) {
        return status;
    }
    // The end of input stores the current line once more: a last line
    // without a newline is stored here, one with a newline again, unchanged.
    if (!line.open) {
        return report_failure(io, "no label in the input");
    }
    if (!store_line(t, &line, false, trace, recorder)) {
        return report_out_of_memory(io);
    }
    if (trace->output_lost()) {
        return report_write_error(io);
    }
    if (const std::uint32_t node = find_unlabelled_ancestor(&t->labelled, t->tree_size);
        node != 0) {
        return report_unlabelled_heap_node(io, node);
    }
    return 0;
}

// Appends the labels of `node` and of its ancestors to the best word from
// letter `at` on; returns the new length.
[[nodiscard]] inline std::uint32_t append_labels(const std::uint8_t* tree, std::uint32_t node,
                                                 std::uint8_t* largest_word, std::uint32_t at) {
    for (; node != 0; node /= 2) {
        largest_word[at++] = tree[node];
    }
    return at;
}

// Compares the leaf word of `leaf` with the best word and takes it when it is
// larger or equal. True when it replaced the best word (equal words count).
[[nodiscard]] inline bool offer_leaf_word(const std::uint8_t* tree, std::uint32_t leaf,
                                          std::uint8_t* largest_word, std::uint32_t* word_len) {
    if (tree[leaf] > largest_word[0]) {
        *word_len = append_labels(tree, leaf, largest_word, 0);
        return true;
    }
    if (tree[leaf] < largest_word[0]) {
        return false;
    }
    std::uint32_t k = 1;
    std::uint32_t walk = leaf;
    for (;;) {
        if (k >= *word_len) {
            // The best word is a prefix of this one, or equal to it.
            *word_len = append_labels(tree, walk / 2, largest_word, k);
            return true;
        }
        walk /= 2;
        if (walk == 0) {
            return false;  // a proper prefix of the best word
        }
        if (largest_word[k] > tree[walk]) {
            return false;
        }
        if (largest_word[k] < tree[walk]) {
            *word_len = append_labels(tree, walk, largest_word, k);
            return true;
        }
        ++k;
    }
}

// The first index from `from` on whose leaf flag is set, or tree_size.
// Flags are only ever 0 or 1.
[[nodiscard]] inline std::uint32_t next_leaf(const tree_arrays* t, std::uint32_t from) {
    const std::uint8_t* if_leaf = t->if_leaf.get();
    const void* found = std::memchr(if_leaf + from, 1, t->tree_size - from);
    return found == nullptr
               ? t->tree_size
               : static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(found) - if_leaf);
}

// The largest leaf word of a built tree, its leaves scanned in index order
// (level by level, left to right). False when the buffer cannot be had. The
// scan ends early once the trace's output is lost.
template <class trace_hooks, class heap_record>
[[nodiscard]] bool find_largest_word(const tree_arrays* t, const trace_hooks* trace,
                                     largest_word* best, heap_record* recorder) {
    // A leaf word has at most depth + 1 letters; one more byte for the zero.
    best->letters.reset(allocate_array<std::uint8_t>(depth_of(t) + 2u));
    if (!best->letters) {
        return false;
    }
    const std::uint8_t* tree = t->tree.get();
    std::uint8_t* letters = best->letters.get();
    letters[0] = 'a';
    std::uint32_t word_len = 1;
    for (std::uint32_t i = next_leaf(t, 1); i < t->tree_size && !trace->output_lost();
         i = next_leaf(t, i + 1)) {
        trace->leaf_offered(i, tree[i]);
        if (offer_leaf_word(tree, i, letters, &word_len)) {
            best->leaf = i;
            trace->word_replaced(letters, word_len);
            recorder->word_replaced(i, letters, word_len);
        }
    }
    letters[word_len] = 0;
    best->length = word_len;
    return true;
}

// The points at which a picture's run records what it draws, as the hooks the
// core calls at each of them without asking whether it records, as it calls
// the trace's. A recorder has every member of no_heap_record, whose members
// are empty and compile away (the programs); the picture's recorder fills
// its facts (leaf_word_picture.cpp).
struct no_heap_record {
    // Whether the run prints its answer: a picture's prints no answer.
    static constexpr bool answers = true;
    // A line's label stored at heap node `position`.
    void line_stored(std::uint32_t, std::uint8_t) const {}
    // The leaf's word, `length` letters, has replaced the largest word.
    void word_replaced(std::uint32_t, const std::uint8_t*, std::uint32_t) const {}
    // The finished tree and the answer.
    void tree_finished(const tree_arrays*, const largest_word*) const {}
};

// Reads the tree, checks it and searches its leaves for the largest leaf
// word. The programs print that word, their answer; a picture's run records
// the run instead and prints no answer. Returns
// the exit status, after the one error line when the run fails; once the
// trace's output is lost the run stops with the write error.
template <class trace_hooks, class heap_record>
[[nodiscard]] int run_heap_tree(console io, const trace_hooks* trace, heap_record* recorder) {
    tree_arrays t{};
    if (const int status = build_heap_tree(io, &t, trace, recorder); status != 0) {
        return status;
    }
    trace->tree_dump(t.if_leaf.get(), t.tree_size);
    if (trace->output_lost()) {
        return report_write_error(io);
    }
    largest_word best{};
    if (!find_largest_word(&t, trace, &best, recorder)) {
        return report_out_of_memory(io);
    }
    if (trace->output_lost()) {
        return report_write_error(io);
    }
    int status = 0;
    if constexpr (heap_record::answers) {
        status = print_largest_word(io, &best);
    } else {
        recorder->tree_finished(&t, &best);
    }
    // The arrays go first, `tree` before `if_leaf`, then the word.
    t.tree.reset();
    t.if_leaf.reset();
    best.letters.reset();
    return status;
}

}  // namespace
