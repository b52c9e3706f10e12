// What a leaf-word run hands to its picture: every stored line in input
// order, every replacement of the largest word in the search, and the
// finished tree with the answer. The cores hand what they do to a recorder
// (heap_core.hpp, linked_core.hpp); the programs' recorders record nothing
// and compile away, and the pictures' fill this record
// (leaf_word_picture.cpp, leaf_word_linked_picture.cpp), so no console
// program holds code that fills it.
//
// Nothing a picture cannot show is kept: a node deeper than the picture's
// depth, or more items than its limits, leave the record noting the limit it
// went past, and the picture names that limit instead of drawing
// (picture_json.hpp). A failed allocation is noted as well; the picture then
// reports "out of memory".
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"

// The most a picture shows.
inline constexpr std::uint32_t picture_max_depth = 12;     // levels below the root
inline constexpr std::uint32_t picture_max_nodes = 511;    // labelled nodes
inline constexpr std::uint32_t picture_max_stores = 2048;  // stored lines

// The same limits as one record, which each of the three picture headers
// names <program>_picture_limits, as every program's picture header names
// its limits: the browser page reads them from there.
struct leaf_limits {
    std::uint32_t most_depth;
    std::uint32_t most_nodes;
    std::uint32_t most_stores;
};
inline constexpr leaf_limits leaf_picture_limits{picture_max_depth, picture_max_nodes,
                                                 picture_max_stores};

// The limits a run can go past, in the order a picture names them when it
// goes past several.
enum class leaf_limit : std::uint8_t { depth, nodes, stores, none };

// A node as a picture names it.
struct leaf_place {
    char path[picture_max_depth + 1];  // L and R from the root, zero-terminated
    std::uint32_t position;            // the heap index in the heap builds; 0 in the linked build
};

struct leaf_node_fact {
    leaf_place place;
    std::uint8_t label;
    bool leaf;
};

// A line stored: its node and the label it gave it.
struct leaf_store_fact {
    leaf_place place;
    std::uint8_t label;
};

// A leaf and its word, zero-terminated: the answer, or one that replaced the
// largest word so far.
struct leaf_word_fact {
    leaf_place place;
    char word[picture_max_depth + 2];
};

// A list that grows as the run adds to it, never past its limit.
template <class fact>
struct fact_list {
    heap_ptr<fact[]> items;
    std::uint64_t count;
    std::uint64_t capacity;
};

struct leaf_facts {
    fact_list<leaf_store_fact> stores;       // in input order; no store repeats the one before
    fact_list<leaf_word_fact> replacements;  // in the order of the search
    // Every labelled node: in heap order (by depth, then L before R) from the
    // heap builds, depth first from the linked build.
    fact_list<leaf_node_fact> nodes;
    leaf_word_fact answer;
    leaf_limit too_large = leaf_limit::none;
    bool out_of_memory = false;
};

void note_too_large(leaf_facts* facts, leaf_limit limit);

// A store of `label` at `place`. A store that repeats the one before it (an
// empty line, the end of input after a newline) changes nothing and is not
// kept.
void note_store(leaf_facts* facts, const leaf_place* place, std::uint8_t label);

// The leaf at `place` has replaced the largest word, which now is its word,
// `length` letters (at most picture_max_depth + 1, as the leaf's depth is at
// most picture_max_depth).
void note_replacement(leaf_facts* facts, const leaf_place* place, const std::uint8_t* word,
                      std::uint32_t length);

// A labelled node of the finished tree. False past the most nodes a picture
// shows: the caller stops listing them.
[[nodiscard]] bool note_node(leaf_facts* facts, const leaf_place* place, std::uint8_t label,
                             bool leaf);

// The answer, as note_replacement takes a word.
void note_answer(leaf_facts* facts, const leaf_place* place, const std::uint8_t* word,
                 std::uint32_t length);
