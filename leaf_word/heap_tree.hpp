// The heap-indexed core of leaf_word and leaf_word_trace.
//
// The tree lives in two byte arrays indexed like a binary heap: node 1 is the
// root, the children of node p are 2p (L) and 2p + 1 (R), its parent p / 2.
// `tree` holds the labels, `if_leaf` a flag that is 1 exactly while the node
// is labelled and no labelled node lies below it. Element 0 of both holds the
// depth of the tree, and the arrays always cover every node down to it:
// tree_size = 2^(depth + 1) bytes each.
//
// run<true> is leaf_word_trace: the same steps with the trace texts at their
// fixed points. In run<false> every trace statement is compiled out.
//
// Input outside the line grammar stops the program with one error line:
// no label at all, a path deeper than max_depth, or a labelled node below a
// node that has no label (whose never-written element of `tree` the search
// would read as a letter). For that last check a bitmap, `labelled`, keeps
// one bit per node; it costs an eighth of an array, where zeroing `tree`
// would double the memory a deep path touches.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "common/decimal.hpp"

namespace heap_core {

inline constexpr std::uint32_t initial_depth = 3;
// tree_size = 2^(depth + 1) is a 32-bit count, so 30 is the deepest level.
inline constexpr std::uint32_t max_depth = 30;

template <bool with_trace>
inline constexpr const char* program_name = with_trace ? "leaf_word_trace" : "leaf_word";

struct tree_arrays {
    heap_ptr<std::uint8_t[]> tree;
    heap_ptr<std::uint8_t[]> if_leaf;
    heap_ptr<std::uint64_t[]> labelled;  // bit p set once a line has labelled node p
    std::uint32_t tree_size;
};

// The line being read: its label and the node its path has reached so far.
// `open` is false until the first label; L, R and newlines before it have no
// node to act on and are ignored.
struct current_line {
    bool open;
    std::uint8_t label;
    std::uint32_t position;
    std::uint32_t path_len;
};

[[nodiscard]] inline std::uint8_t depth_of(const tree_arrays* t) {
    return t->tree[0];
}

[[nodiscard]] constexpr std::uint32_t bitmap_words(std::uint32_t nodes) {
    return (nodes + 63) / 64;
}

[[nodiscard]] inline bool is_labelled(const tree_arrays* t, std::uint32_t node) {
    return ((t->labelled[node / 64] >> (node % 64)) & 1) != 0;
}

// The elements of `tree` stay unwritten until a line labels the node.
[[nodiscard]] inline bool allocate_arrays(tree_arrays* t) {
    t->tree_size = std::uint32_t{2} << initial_depth;
    t->tree.reset(allocate_array<std::uint8_t>(t->tree_size));
    t->if_leaf.reset(allocate_array<std::uint8_t>(t->tree_size));
    t->labelled.reset(allocate_array<std::uint64_t>(bitmap_words(t->tree_size)));
    if (!t->tree || !t->if_leaf || !t->labelled) {
        return false;
    }
    std::memset(t->if_leaf.get(), 0, t->tree_size);
    std::memset(t->labelled.get(), 0, bitmap_words(t->tree_size) * sizeof(std::uint64_t));
    t->tree[0] = initial_depth;
    t->if_leaf[0] = initial_depth;
    return true;
}

// realloc into the owner; on failure the old block stays owned and is freed later.
template <class T>
[[nodiscard]] bool resize_array(heap_ptr<T[]>* block, std::uint32_t count) {
    T* resized = reallocate_array(block->get(), count);
    if (resized == nullptr) {
        return false;
    }
    static_cast<void>(block->release());
    block->reset(resized);
    return true;
}

// Grows the arrays to cover every node down to `depth`. The new flags are 0
// and the new nodes unlabelled; their elements of `tree` stay unwritten.
[[nodiscard]] inline bool grow_arrays(tree_arrays* t, std::uint32_t depth) {
    const std::uint32_t old_size = t->tree_size;
    const std::uint32_t new_size = std::uint32_t{2} << depth;
    if (!resize_array(&t->tree, new_size)) {
        return false;
    }
    t->tree[0] = static_cast<std::uint8_t>(depth);
    if (!resize_array(&t->if_leaf, new_size)) {
        return false;
    }
    std::memset(t->if_leaf.get() + old_size, 0, new_size - old_size);
    t->if_leaf[0] = static_cast<std::uint8_t>(depth);
    const std::uint32_t old_words = bitmap_words(old_size);
    if (!resize_array(&t->labelled, bitmap_words(new_size))) {
        return false;
    }
    std::memset(t->labelled.get() + old_words, 0,
                (bitmap_words(new_size) - old_words) * sizeof(std::uint64_t));
    t->tree_size = new_size;
    return true;
}

// The check lines are most of a long trace; these write them without
// printf's parsing of the format ("%s", "%u").
inline void put_text(std::FILE* trace, const char* text) {
    std::fputs(text, trace);  // one copy, where a putc per character costs a quarter more
}

inline void put_uint(std::FILE* trace, std::uint32_t value) {
    write_decimal(value, [trace](char c) { putc_unlocked(c, trace); });
}

// 1 when the flag of `position` or of any node below it, down to the depth of
// the tree, is set. path_len, the depth of `position`, is less than the depth
// of the tree; the recursion reads the deepest level directly from one level
// above it, so it never indexes past the arrays and goes at most 30 deep.
template <bool with_trace>
[[nodiscard]] std::uint8_t check_for_leaves(const std::uint8_t* if_leaf, std::uint32_t position,
                                            std::uint32_t path_len, std::FILE* trace) {
    if constexpr (with_trace) {
        // "current position = %u, path_len = %u\n"
        put_text(trace, "current position = ");
        put_uint(trace, position);
        put_text(trace, ", path_len = ");
        put_uint(trace, path_len);
        putc_unlocked('\n', trace);
    }
    if (if_leaf[position] != 0) {
        return 1;
    }
    if constexpr (with_trace) {
        put_text(trace, "2*position = ");  // "2*position = %u\n"
        put_uint(trace, 2 * position);
        putc_unlocked('\n', trace);
    }
    std::uint8_t left;
    std::uint8_t right;
    if (path_len == if_leaf[0] - 1u) {
        left = if_leaf[2 * position];
        right = if_leaf[2 * position + 1];
    } else {
        left = check_for_leaves<with_trace>(if_leaf, 2 * position, path_len + 1, trace);
        right = check_for_leaves<with_trace>(if_leaf, 2 * position + 1, path_len + 1, trace);
    }
    const auto result = static_cast<std::uint8_t>(left | right);
    if constexpr (with_trace) {
        put_text(trace, "Result of check: ");  // "Result of check: %d\n"
        putc_unlocked('0' + result, trace);
        putc_unlocked('\n', trace);
    }
    return result;
}

// Stores the current line's label at its node and brings the leaf flags up
// to date. The trace differs between a newline and the end of input: the
// latter prints no path_len and no if_leaf line. False when growth fails.
template <bool with_trace>
[[nodiscard]] bool store_line(tree_arrays* t, const current_line* line, bool at_newline,
                              std::FILE* trace) {
    const std::uint32_t position = line->position;
    if constexpr (with_trace) {
        if (position != 1) {
            std::putc('\n', trace);  // ends the open "Branches to reach position: " line
        }
        if (at_newline) {
            std::fprintf(trace, "Position: %u, path_len = %u\n", position, line->path_len);
        } else {
            std::fprintf(trace, "Position: %u\n", position);
        }
    }
    if (depth_of(t) < line->path_len && !grow_arrays(t, line->path_len)) {
        return false;
    }
    std::uint8_t* if_leaf = t->if_leaf.get();
    t->tree[position] = line->label;
    t->labelled[position / 64] |= std::uint64_t{1} << (position % 64);
    if constexpr (with_trace) {
        std::fprintf(trace, "tree[%u] = %c\n", position, line->label);
    }
    if (line->path_len == depth_of(t)) {
        if_leaf[position] = 1;
        if constexpr (with_trace) {
            if (at_newline) {
                std::fprintf(trace, "if_leaf[%u] = 1\n", position);
            }
        }
    } else if (check_for_leaves<with_trace>(if_leaf, position, line->path_len, trace) == 0) {
        if_leaf[position] = 1;
        if constexpr (with_trace) {
            if (at_newline) {
                std::fprintf(trace, "if_leaf[%u] = 1\n", position);
            }
        }
    } else {
        // A labelled node lies below (flag 0), or the node was a leaf and
        // only got a new label (flag stays 1).
        if constexpr (with_trace) {
            if (at_newline) {
                std::fprintf(trace, "if_leaf[%u] = 0\n", position);
            }
        }
    }
    for (std::uint32_t ancestor = position / 2; ancestor != 0; ancestor /= 2) {
        if_leaf[ancestor] = 0;
    }
    return true;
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

// True when some labelled node of the subtree of `root` lies below it. The
// subtree's nodes on each level are one contiguous run of indices; a run of
// 64 or more starts at a multiple of 64 and is read a word at a time.
[[nodiscard]] inline bool has_label_below(const tree_arrays* t, std::uint32_t root) {
    for (std::uint32_t first = 2 * root, count = 2; first < t->tree_size; first *= 2, count *= 2) {
        if (count < 64) {
            for (std::uint32_t i = first; i < first + count; ++i) {
                if (is_labelled(t, i)) {
                    return true;
                }
            }
            continue;
        }
        for (std::uint32_t word = first / 64; word < (first + count) / 64; ++word) {
            if (t->labelled[word] != 0) {
                return true;
            }
        }
    }
    return false;
}

// The first node, in depth-first order with left before right, that has no
// label but a labelled node below it; 0 when there is none. Every labelled
// node has a leaf at or below it, so checking the ancestors of each leaf finds
// whether such a node exists; only then is the tree walked to name the first.
[[nodiscard]] inline std::uint32_t find_unlabelled_ancestor(const tree_arrays* t) {
    bool found = false;
    for (std::uint32_t i = next_leaf(t, 1); !found && i < t->tree_size; i = next_leaf(t, i + 1)) {
        for (std::uint32_t ancestor = i / 2; ancestor != 0; ancestor /= 2) {
            if (!is_labelled(t, ancestor)) {
                found = true;
                break;
            }
        }
    }
    if (!found) {
        return 0;
    }
    // Walk labelled nodes in depth-first order; an unlabelled node either is
    // the answer or has nothing labelled below and is skipped whole, so the
    // walk reads each bit at most about twice.
    std::uint32_t node = 1;
    for (;;) {
        if (!is_labelled(t, node)) {
            if (has_label_below(t, node)) {
                return node;
            }
        } else if (2 * std::uint64_t{node} < t->tree_size) {
            node *= 2;
            continue;
        }
        while (node % 2 == 1) {  // a right child, or the root: climb
            node /= 2;
        }
        if (node == 0) {
            return 0;
        }
        node += 1;  // the right sibling of a left child
    }
}

// Writes the path of heap index `node` (at least 2) as L and R letters.
inline void write_path(std::FILE* to, std::uint32_t node) {
    int top = 31;
    while ((node >> top) == 0) {
        --top;
    }
    for (int bit = top - 1; bit >= 0; --bit) {
        std::putc(((node >> bit) & 1) == 0 ? 'L' : 'R', to);
    }
}

// "leaf_word: node LR has no label but a node below it has".
[[nodiscard]] inline int report_unlabelled(console io, std::uint32_t node) {
    if (node == 1) {
        return report_failure(io, "the root has no label but a node below it has");
    }
    std::fprintf(io.err, "%s: node ", io.program);
    write_path(io.err, node);
    std::fputs(" has no label but a node below it has\n", io.err);
    return 1;
}

// The leaf flags, one level of the tree per line after the root's.
inline void dump_leaf_flags(const tree_arrays* t, std::FILE* trace) {
    std::fputs("Tree:\n", trace);
    const std::uint8_t* if_leaf = t->if_leaf.get();
    for (std::uint32_t i = 1; i < t->tree_size; ++i) {
        const bool level_start = i >= 2 && (i & (i - 1)) == 0;
        putc_unlocked(level_start ? '\n' : ' ', trace);
        putc_unlocked('[', trace);
        putc_unlocked('0' + if_leaf[i], trace);
        putc_unlocked(']', trace);
    }
    std::fputs("End of tree\n", trace);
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

// Scans the leaves in index order (level by level, left to right) and prints
// the largest leaf word, without a newline. False when the buffer cannot be had.
template <bool with_trace>
[[nodiscard]] bool print_largest_word(const tree_arrays* t, std::FILE* out) {
    // A leaf word has at most depth + 1 letters; one more byte for the zero.
    heap_ptr<std::uint8_t[]> largest_word(allocate_array<std::uint8_t>(depth_of(t) + 2u));
    if (!largest_word) {
        return false;
    }
    const std::uint8_t* tree = t->tree.get();
    largest_word[0] = 'a';
    std::uint32_t word_len = 1;
    for (std::uint32_t i = next_leaf(t, 1); i < t->tree_size; i = next_leaf(t, i + 1)) {
        if constexpr (with_trace) {
            std::fprintf(out, "Start from tree[%u] = %c\n", i, tree[i]);
        }
        const bool replaced = offer_leaf_word(tree, i, largest_word.get(), &word_len);
        if constexpr (with_trace) {
            if (replaced) {
                std::fputs("New largest word found: ", out);
                std::fwrite(largest_word.get(), 1, word_len, out);
                std::putc('\n', out);
            }
        } else {
            static_cast<void>(replaced);
        }
    }
    largest_word[word_len] = 0;
    std::fprintf(out, "%s", reinterpret_cast<const char*>(largest_word.get()));
    return true;
}

// What a character does to the tree. left and right are 0 and 1, the bit a
// step adds to the position.
enum class char_kind : std::uint8_t { left = 0, right = 1, label, newline, space, other };

[[nodiscard]] inline char_kind kind_of(int c) {
    static constexpr auto table = [] {
        struct kinds {
            char_kind of[256];
        } t{};
        for (int i = 0; i < 256; ++i) {
            t.of[i] = i == 'L'               ? char_kind::left
                      : i == 'R'             ? char_kind::right
                      : i >= 'a' && i <= 'z' ? char_kind::label
                      : i == '\n'            ? char_kind::newline
                      : i == ' '             ? char_kind::space
                                             : char_kind::other;
        }
        return t;
    }();
    return table.of[static_cast<unsigned char>(c)];
}

template <bool with_trace>
[[nodiscard]] int run(console streams) {
    const console io = with_name(streams, program_name<with_trace>);
    tree_arrays t{};
    if (!allocate_arrays(&t)) {
        return report_out_of_memory(io);
    }
    if constexpr (with_trace) {
        std::fputs("Start reading in elements:\n", io.out);
    }

    // The line's state lives in locals while characters arrive, where the
    // compiler can keep it in registers; `line` is filled for a store.
    current_line line{};
    std::uint32_t position = 0;
    std::uint32_t path_len = 0;
    std::uint64_t line_number = 1;  // for messages only
    for (int read_in = getc_unlocked(io.in); read_in != EOF; read_in = getc_unlocked(io.in)) {
        const char_kind kind = kind_of(read_in);
        // Most characters are path letters, L and R in no order a branch could
        // guess: one table look-up and one test for both (kinds 0 and 1), and
        // the step adds the kind itself, without a branch on which it is.
        if (kind == char_kind::left || kind == char_kind::right) {
            if (!line.open) {
                continue;
            }
            if (path_len == max_depth) {
                return report_failure(io, "line %" PRIu64 ": path reaches depth %u, deeper than %u",
                                      line_number, max_depth + 1, max_depth);
            }
            position = 2 * position + static_cast<std::uint32_t>(kind);
            ++path_len;
            if constexpr (with_trace) {
                std::putc(read_in, io.out);
            }
        } else if (kind == char_kind::label) {
            // A label starts the line anew at the root.
            line = current_line{true, static_cast<std::uint8_t>(read_in), 1, 0};
            position = 1;
            path_len = 0;
            if constexpr (with_trace) {
                std::fprintf(io.out, "\nLabel: %c\n", read_in);
            }
        } else if (kind == char_kind::newline) {
            line.position = position;
            line.path_len = path_len;
            if (line.open && !store_line<with_trace>(&t, &line, true, io.out)) {
                return report_out_of_memory(io);
            }
            ++line_number;
        } else if (kind == char_kind::space) {
            if constexpr (with_trace) {
                std::fputs("Branches to reach position: ", io.out);
            }
        }
    }
    line.position = position;
    line.path_len = path_len;
    if (read_failed(io.in)) {
        return report_read_error(io);
    }

    // The end of input stores the current line once more: a last line
    // without a newline is stored here, one with a newline again, unchanged.
    if (!line.open) {
        return report_failure(io, "no label in the input");
    }
    if (!store_line<with_trace>(&t, &line, false, io.out)) {
        return report_out_of_memory(io);
    }
    if (const std::uint32_t node = find_unlabelled_ancestor(&t); node != 0) {
        return report_unlabelled(io, node);
    }
    if constexpr (with_trace) {
        dump_leaf_flags(&t, io.out);
    }
    if (!print_largest_word<with_trace>(&t, io.out)) {
        return report_out_of_memory(io);
    }
    return finish_output(io);
}

}  // namespace heap_core
