// The picture of leaf_word_linked: the linked core run with a recorder that
// fills the facts, which picture_json.hpp writes. The console program never
// calls this file, so it never links it.
#include "leaf_word/leaf_word_linked_picture.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "leaf_word/leaf_facts.hpp"
#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/linked_core.hpp"
#include "leaf_word/picture_json.hpp"

namespace {

// The place of `at` in a picture, by its parent links; false, noted in
// *facts, when the node lies deeper than a picture shows.
[[nodiscard]] bool linked_place(leaf_facts* facts, const node* nodes, std::uint32_t at,
                                leaf_place* place) {
    std::uint32_t depth = 0;
    for (std::uint32_t up = at; nodes[up].parent != none; up = nodes[up].parent) {
        if (++depth > picture_max_depth) {
            note_too_large(facts, leaf_limit::depth);
            return false;
        }
    }
    write_linked_path(nodes, at, depth, place->path);
    place->position = 0;
    return true;
}

void note_linked_store(leaf_facts* facts, const node* nodes, std::uint32_t at, std::uint8_t label) {
    if (leaf_place place; linked_place(facts, nodes, at, &place)) {
        note_store(facts, &place, label);
    }
}

// A node of the finished tree, which the search meets depth first.
void note_linked_node(leaf_facts* facts, const node* nodes, std::uint32_t at) {
    if (leaf_place place; linked_place(facts, nodes, at, &place)) {
        static_cast<void>(note_node(facts, &place, nodes[at].label,
                                    nodes[at].left == none && nodes[at].right == none));
    }
}

// The recorder of a picture's run of the linked core (no_linked_record lists
// its hooks).
struct linked_picture_record {
    leaf_facts* facts;

    static constexpr bool answers = false;
    void line_stored(const node* nodes, std::uint32_t at, std::uint8_t label) const {
        note_linked_store(facts, nodes, at, label);
    }
    void node_met(const node* nodes, std::uint32_t at) const { note_linked_node(facts, nodes, at); }
    void word_replaced(const node* nodes, std::uint32_t leaf, const std::uint8_t* word,
                       std::uint32_t length) const {
        if (leaf_place place; linked_place(facts, nodes, leaf, &place)) {
            note_replacement(facts, &place, word, length);
        }
    }
    void answer_found(const node* nodes, std::uint32_t leaf, const std::uint8_t* word,
                      std::uint32_t length) const {
        if (leaf_place place; linked_place(facts, nodes, leaf, &place)) {
            note_answer(facts, &place, word, length);
        }
    }
};

// Puts the nodes, which the search has met depth first, in heap order: by
// depth, then L before R.
void sort_heap_order(leaf_facts* facts) {
    leaf_node_fact* nodes = facts->nodes.items.get();
    std::sort(nodes, nodes + facts->nodes.count,
              [](const leaf_node_fact& a, const leaf_node_fact& b) {
                  const std::size_t a_depth = std::strlen(a.place.path);
                  const std::size_t b_depth = std::strlen(b.place.path);
                  // 'L' sorts before 'R', so within a level the text order is L before R.
                  return a_depth != b_depth ? a_depth < b_depth
                                            : std::strcmp(a.place.path, b.place.path) < 0;
              });
}

}  // namespace

int picture_leaf_word_linked(console streams) {
    const console io = with_name(streams, leaf_word_linked_about.name);
    leaf_facts facts{};
    const linked_picture_record recorder{&facts};
    if (const int status = run_linked_tree(io, linked_node_limit, &recorder); status != 0) {
        return status;
    }
    sort_heap_order(&facts);
    return write_leaf_picture(io, &facts);
}
