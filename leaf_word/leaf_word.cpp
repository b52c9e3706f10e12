// leaf_word: the heap-indexed core instantiated with no_trace, whose hooks
// compile away.
#include "leaf_word/leaf_word.hpp"

#include "leaf_word/heap_core.hpp"
#include "leaf_word/trace_hooks.hpp"

int run_leaf_word(console io) {
    const no_trace trace{};
    const no_heap_record recorder{};
    return run_heap_tree(with_name(io, leaf_word_about.name), &trace, &recorder);
}
