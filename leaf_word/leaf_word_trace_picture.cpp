// The picture of leaf_word_trace is that of leaf_word under its own name: the
// trace is text, and the picture draws the same tree. The registration makes
// a picture library of a source of each program's own, hence this one.
#include "leaf_word/leaf_word_trace_picture.hpp"

#include "leaf_word/leaf_word_picture.hpp"
#include "leaf_word/leaf_word_trace.hpp"

int picture_leaf_word_trace(console io) {
    return picture_heap_tree(with_name(io, leaf_word_trace_about.name));
}
