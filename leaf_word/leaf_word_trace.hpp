// leaf_word_trace: leaf_word with a step-by-step trace of the reading, the
// leaf checks, the leaf flags and the search before the answer: the
// heap-indexed core (heap_core.hpp) run with text_trace, the hooks that
// print the trace texts (leaf_word_trace.cpp).
#pragma once

#include <cstdint>

#include "common/command_line.hpp"
#include "common/console.hpp"

[[nodiscard]] int run_leaf_word_trace(console io);

// What --help says of the program.
inline constexpr program_about leaf_word_trace_about{
    "leaf_word_trace",
    "a lettered binary tree, one node a line: label and path of L and R",
    "a step-by-step trace, then the largest word from a leaf up to the root",
};

// The hooks of trace_hooks.hpp that print the trace to io.out.
struct text_trace {
    console io;

    void start() const;
    void label_read(std::uint8_t label) const;
    void space_read() const;
    void path_letter(int letter) const;
    void store_begins(std::uint32_t position, std::uint32_t path_len, bool at_newline) const;
    void label_stored(std::uint32_t position, std::uint8_t label) const;
    void check_begins(std::uint32_t position, std::uint32_t path_len) const;
    void check_descends(std::uint32_t position) const;
    void check_result(std::uint8_t result) const;
    void flag_set(std::uint32_t position, bool set, bool at_newline) const;
    // Ends early, with the dump cut, once the output is lost.
    void tree_dump(const std::uint8_t* if_leaf, std::uint32_t tree_size) const;
    void leaf_offered(std::uint32_t leaf, std::uint8_t label) const;
    void word_replaced(const std::uint8_t* word, std::uint32_t word_len) const;

    [[nodiscard]] bool output_lost() const { return output_failed(io); }
};
