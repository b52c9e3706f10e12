// The fixed points at which leaf_word_trace prints its trace, as the hooks
// the heap-indexed core (heap_core.hpp) calls at each of them without asking
// whether it is tracing. A hook type has every member of no_trace below:
// no_trace's are empty and compile away (leaf_word and the pictures);
// text_trace's print the texts (leaf_word_trace.hpp).
#pragma once

#include <cstdint>

struct no_trace {
    // Before the first character is read, once the arrays exist.
    void start() const {}
    // Reading: a label, a space, an L or R (after the position has moved).
    void label_read(std::uint8_t) const {}
    void space_read() const {}
    void path_letter(int) const {}
    // A store step (position, path_len, at_newline): before growth, and after
    // the label is in place. at_newline tells a store step at a newline from
    // the one at the end of input, which prints no path_len and no if_leaf
    // line.
    void store_begins(std::uint32_t, std::uint32_t, bool) const {}
    void label_stored(std::uint32_t, std::uint8_t) const {}
    // One call of check_for_leaves: on entry, when the node's own flag is 0,
    // and its result.
    void check_begins(std::uint32_t, std::uint32_t) const {}
    void check_descends(std::uint32_t) const {}
    void check_result(std::uint8_t) const {}
    // Whether the store step set the stored node's leaf flag; it leaves the
    // flag as it is when check_for_leaves finds one set at or below the node.
    void flag_set(std::uint32_t, bool, bool) const {}
    // After the input: every leaf flag, then the search.
    void tree_dump(const std::uint8_t*, std::uint32_t) const {}
    void leaf_offered(std::uint32_t, std::uint8_t) const {}
    void word_replaced(const std::uint8_t*, std::uint32_t) const {}

    // True once what the hooks print can no longer reach its reader: the
    // core then stops soon with the write error instead of working on for a
    // trace nobody reads. It asks after every label, space and newline read,
    // in every call of check_for_leaves and before every leaf of the search;
    // a dump asks itself as it goes.
    [[nodiscard]] static constexpr bool output_lost() { return false; }
};
