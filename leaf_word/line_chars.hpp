// What each input character does in the line grammar of the leaf-word
// programs, looked up in one table: most characters are path letters, L and
// R in no order a branch could guess, so one look-up and one test serve both
// (kinds 0 and 1), and the kind itself is the bit a step adds to a heap index.
// A chain of tests instead mispredicts on about every other path letter,
// which shows most where the reading is most of the run: the lines in random
// and in depth-first order of leaf_word and leaf_word_linked.
#pragma once

#include <cstdint>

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
