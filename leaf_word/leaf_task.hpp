// What both tree builds share of the task: what each character does in the
// line grammar, the rule that a labelled node needs a labelled parent (its
// error line), and the answer, the largest word.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"

// Each input character's part in the line grammar is looked up in one table:
// most characters are path letters, L and R in no order a branch could guess,
// so one look-up and one test serve both (kinds 0 and 1), and the kind itself
// is the bit a step adds to a heap index. A chain of tests instead
// mispredicts on about every other path letter, which shows most where the
// reading is most of the run: the lines in random and in depth-first order
// of leaf_word and leaf_word_linked.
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

[[nodiscard]] inline bool is_path_letter(char_kind kind) {
    return kind == char_kind::left || kind == char_kind::right;
}

// A labelled node below a node that no line labelled is input outside the
// line grammar: the node's letter is undefined, and a leaf word through it
// would read a never-written byte. Both tree builds stop on it with one error
// line naming the first such node in depth-first order, left before right,
// by its path: "node LR has no label but a node below it has".

// The error line for the unlabelled node with this path ("" for the root);
// returns status 1.
[[nodiscard]] inline int report_unlabelled(console io, const char* path) {
    if (*path == 0) {
        return report_failure(io, "the root has no label but a node below it has");
    }
    return report_failure(io, "node %s has no label but a node below it has", path);
}

// The best word of a leaf-word search: zero-terminated once the search is
// over, and the leaf whose word last replaced it.
struct largest_word {
    heap_ptr<std::uint8_t[]> letters;
    std::uint32_t length;
    std::uint32_t leaf;
};

// The programs' answer: the word with no newline after it. Returns the exit
// status.
[[nodiscard]] inline int print_largest_word(console io, const largest_word* best) {
    std::fprintf(io.out, "%s", reinterpret_cast<const char*>(best->letters.get()));
    return finish_output(io);
}
