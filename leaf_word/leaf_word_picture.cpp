// The pictures of leaf_word and leaf_word_trace: the heap-indexed tree is
// built and searched by the same code as the programs (heap_tree.hpp), with
// the empty trace hooks, and exported node by node in index order, which is
// heap order. The console programs never call this file, so they never link it.
#include "leaf_word/leaf_word_picture.hpp"

#include "leaf_word/heap_tree.hpp"
#include "leaf_word/leaf_word_trace_picture.hpp"
#include "leaf_word/picture_json.hpp"

namespace {

[[nodiscard]] int picture_heap_tree(console io) {
    const no_trace trace{io.out};
    tree_arrays t{};
    if (const int status = build_heap_tree(io, &t, &trace); status != 0) {
        return status;
    }
    largest_word best{};
    if (!find_largest_word(&t, &trace, &best)) {
        return report_out_of_memory(io);
    }
    if (depth_of(&t) > picture_max_depth) {
        write_past_limit(io.out, leaf_picture_most_depth);
        return finish_output(io);
    }
    picture_node nodes[picture_max_nodes];
    std::uint32_t count = 0;
    for (std::uint32_t i = 1; i < t.tree_size; ++i) {
        if (!is_labelled(&t.labelled, i)) {
            continue;
        }
        if (count == picture_max_nodes) {
            write_past_limit(io.out, leaf_picture_most_nodes);
            return finish_output(io);
        }
        heap_path(i, nodes[count].path);
        nodes[count].label = t.tree[i];
        nodes[count].leaf = t.if_leaf[i] == 1;
        ++count;
    }
    char word_path[picture_max_depth + 1];
    heap_path(best.leaf, word_path);
    write_picture(io.out, nodes, count, best.letters.get(), word_path);
    return finish_output(io);
}

}  // namespace

int picture_leaf_word(console io) {
    return picture_heap_tree(with_name(io, "leaf_word"));
}

int picture_leaf_word_trace(console io) {
    return picture_heap_tree(with_name(io, "leaf_word_trace"));
}
