// The lists of a picture's facts, kept within the picture's limits; only the
// picture entry points run them.
#include "leaf_word/leaf_facts.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "common/grow_block.hpp"

namespace {

// Appends `item` to a list that holds at most `limit` items; past it, notes
// `limit_reached` and keeps nothing. False when the item is not kept.
template <class fact>
[[nodiscard]] bool append(leaf_facts* facts, fact_list<fact>* list, const fact& item,
                          std::uint64_t limit, leaf_limit limit_reached) {
    // The limit is tested before the capacity, so a list at its limit counts as too large and
    // never asks for memory.
    if (list->count == limit) {
        note_too_large(facts, limit_reached);
        return false;
    }
    if (list->count == list->capacity &&
        !grow_block(&list->items, &list->capacity, limit, std::uint64_t{16})) {
        facts->out_of_memory = true;
        return false;
    }
    list->items[list->count++] = item;
    return true;
}

[[nodiscard]] leaf_word_fact word_fact(const leaf_place* place, const std::uint8_t* word,
                                       std::uint32_t length) {
    // At most 13 letters fill word[0] to word[12], which leaves word[13] for the zero byte.
    assert(length <= picture_max_depth + 1);
    leaf_word_fact fact{*place, {}};
    std::memcpy(fact.word, word, length);
    fact.word[length] = 0;
    return fact;
}

}  // namespace

void note_too_large(leaf_facts* facts, leaf_limit limit) {
    // The smaller enumerator wins: stores followed by depth leaves depth, and none, the largest,
    // yields to the first limit noted.
    facts->too_large = std::min(facts->too_large, limit);
}

void note_store(leaf_facts* facts, const leaf_place* place, std::uint8_t label) {
    const fact_list<leaf_store_fact>* stores = &facts->stores;
    if (stores->count != 0) {
        const leaf_store_fact* last = &stores->items[stores->count - 1];
        // Both must match: a new label for the same node is kept.
        if (last->label == label && std::strcmp(last->place.path, place->path) == 0) {
            return;
        }
    }
    static_cast<void>(append(facts, &facts->stores, leaf_store_fact{*place, label},
                             picture_max_stores, leaf_limit::stores));
}

void note_replacement(leaf_facts* facts, const leaf_place* place, const std::uint8_t* word,
                      std::uint32_t length) {
    // Each leaf replaces the word at most once, so a tree a picture shows
    // never fills the list.
    static_cast<void>(append(facts, &facts->replacements, word_fact(place, word, length),
                             picture_max_nodes, leaf_limit::nodes));
}

// False also when the list cannot grow, with out_of_memory set instead of a limit.
bool note_node(leaf_facts* facts, const leaf_place* place, std::uint8_t label, bool leaf) {
    return append(facts, &facts->nodes, leaf_node_fact{*place, label, leaf}, picture_max_nodes,
                  leaf_limit::nodes);
}

void note_answer(leaf_facts* facts, const leaf_place* place, const std::uint8_t* word,
                 std::uint32_t length) {
    facts->answer = word_fact(place, word, length);
}
