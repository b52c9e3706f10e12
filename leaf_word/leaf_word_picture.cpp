// The picture of both heap builds: the heap core run with a recorder that
// fills the facts, which picture_json.hpp writes. The console programs never
// call this file, so they never link it.
#include "leaf_word/leaf_word_picture.hpp"

#include <cstdint>

#include "leaf_word/heap_core.hpp"
#include "leaf_word/leaf_facts.hpp"
#include "leaf_word/leaf_word.hpp"
#include "leaf_word/picture_json.hpp"
#include "leaf_word/trace_hooks.hpp"

namespace {

// The place of heap node `position` in a picture; false, noted in *facts,
// when the node lies deeper than a picture shows.
[[nodiscard]] bool heap_place(leaf_facts* facts, std::uint32_t position, leaf_place* place) {
    if (31 - __builtin_clz(position) > static_cast<int>(picture_max_depth)) {
        note_too_large(facts, leaf_limit::depth);
        return false;
    }
    heap_path(position, place->path);
    place->position = position;
    return true;
}

// The finished tree for a picture: every labelled node, in index order,
// which is heap order, and the answer.
void note_heap_tree(leaf_facts* facts, const tree_arrays* t, const largest_word* best) {
    if (depth_of(t) > picture_max_depth) {
        note_too_large(facts, leaf_limit::depth);
        return;
    }
    for (std::uint32_t i = 1; i < t->tree_size; ++i) {
        if (leaf_place place; is_labelled(&t->labelled, i) && heap_place(facts, i, &place) &&
                              !note_node(facts, &place, t->tree[i], t->if_leaf[i] == 1)) {
            return;
        }
    }
    if (leaf_place place; heap_place(facts, best->leaf, &place)) {
        note_answer(facts, &place, best->letters.get(), best->length);
    }
}

// The recorder of a picture's run of the heap core (no_heap_record lists
// its hooks).
struct heap_picture_record {
    leaf_facts* facts;

    static constexpr bool answers = false;
    void line_stored(std::uint32_t position, std::uint8_t label) const {
        if (leaf_place place; heap_place(facts, position, &place)) {
            note_store(facts, &place, label);
        }
    }
    void word_replaced(std::uint32_t leaf, const std::uint8_t* word, std::uint32_t length) const {
        if (leaf_place place; heap_place(facts, leaf, &place)) {
            note_replacement(facts, &place, word, length);
        }
    }
    void tree_finished(const tree_arrays* t, const largest_word* best) const {
        note_heap_tree(facts, t, best);
    }
};

}  // namespace

// The heap-indexed core as the programs run it, without a trace.
int picture_heap_tree(console io) {
    leaf_facts facts{};
    const no_trace trace{};
    const heap_picture_record recorder{&facts};
    if (const int status = run_heap_tree(io, &trace, &recorder); status != 0) {
        return status;
    }
    return write_leaf_picture(io, &facts);
}

int picture_leaf_word(console io) {
    return picture_heap_tree(with_name(io, leaf_word_about.name));
}
