// The fixed points at which leaf_word_trace prints its trace, as two hook
// types for the heap-indexed core (heap_tree.cpp). The core calls every hook
// at its point and never asks whether it is tracing: leaf_word runs it with
// no_trace, whose hooks are empty and compile away, leaf_word_trace with
// text_trace, whose hooks print the texts (trace_texts.cpp, in the order the
// trace prints them).
//
// at_newline tells a store step at a newline from the one at the end of
// input: the latter prints no path_len and no if_leaf line.
#pragma once

#include <cstdint>
#include <cstdio>

struct no_trace {
    std::FILE* out;

    void start() const {}
    void label_read(std::uint8_t) const {}
    void space_read() const {}
    void path_letter(int) const {}
    void store_begins(std::uint32_t, std::uint32_t, bool) const {}
    void label_stored(std::uint32_t, std::uint8_t) const {}
    void check_begins(std::uint32_t, std::uint32_t) const {}
    void check_descends(std::uint32_t) const {}
    void check_result(std::uint8_t) const {}
    void flag_set(std::uint32_t, bool, bool) const {}
    void tree_dump(const std::uint8_t*, std::uint32_t) const {}
    void leaf_offered(std::uint32_t, std::uint8_t) const {}
    void word_replaced(const std::uint8_t*, std::uint32_t) const {}
};

struct text_trace {
    std::FILE* out;

    // Before the first character is read, once the arrays exist.
    void start() const;
    // Reading: a label, a space, an L or R (after the position has moved).
    void label_read(std::uint8_t label) const;
    void space_read() const;
    void path_letter(int letter) const;
    // A store step: before growth, and after the label is in place.
    void store_begins(std::uint32_t position, std::uint32_t path_len, bool at_newline) const;
    void label_stored(std::uint32_t position, std::uint8_t label) const;
    // One call of check_for_leaves: on entry, when the node's own flag is 0,
    // and its result.
    void check_begins(std::uint32_t position, std::uint32_t path_len) const;
    void check_descends(std::uint32_t position) const;
    void check_result(std::uint8_t result) const;
    // Whether the store step set the stored node's leaf flag; it leaves the
    // flag as it is when check_for_leaves finds one set at or below the node.
    void flag_set(std::uint32_t position, bool set, bool at_newline) const;
    // After the input: every leaf flag, then the search.
    void tree_dump(const std::uint8_t* if_leaf, std::uint32_t tree_size) const;
    void leaf_offered(std::uint32_t leaf, std::uint8_t label) const;
    void word_replaced(const std::uint8_t* word, std::uint32_t word_len) const;
};
