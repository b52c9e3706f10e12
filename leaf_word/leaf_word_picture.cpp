// The console programs never call this file, so they never link it.
#include "leaf_word/leaf_word_picture.hpp"

#include "leaf_word/heap_core.hpp"
#include "leaf_word/leaf_facts.hpp"
#include "leaf_word/leaf_word.hpp"
#include "leaf_word/picture_json.hpp"
#include "leaf_word/trace_hooks.hpp"

// The heap-indexed core as the programs run it, without a trace.
int picture_heap_tree(console io) {
    leaf_facts facts{};
    const no_trace trace{};
    if (const int status = run_heap_tree(io, &trace, &facts); status != 0) {
        return status;
    }
    return write_leaf_picture(io, &facts);
}

int picture_leaf_word(console io) {
    return picture_heap_tree(with_name(io, leaf_word_about.name));
}
