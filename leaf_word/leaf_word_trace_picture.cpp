/*
 * Produces leaf_word's picture with errors reported under the trace program's name.
 */
#include "leaf_word/leaf_word_trace_picture.hpp"

#include "leaf_word/leaf_word_picture.hpp"
#include "leaf_word/leaf_word_trace.hpp"

int picture_leaf_word_trace(console io) {
    return picture_heap_tree(with_name(io, leaf_word_trace_about.name));
}
