// The picture of leaf_word_linked: the linked tree is built and searched by
// the same code as the program (linked_tree.hpp), then exported node by node
// and put in heap order. The console program never calls this file, so it
// never links it.
#include "leaf_word/leaf_word_linked_picture.hpp"

#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/linked_tree.hpp"
#include "leaf_word/picture_json.hpp"

namespace {

// The path of `at` from the root, into path (at most picture_max_depth letters).
void linked_path(const node* nodes, std::uint32_t at, char* path) {
    std::uint32_t depth = 0;
    for (std::uint32_t up = at; nodes[up].parent != no_node; up = nodes[up].parent) {
        ++depth;
    }
    path[depth] = 0;
    for (std::uint32_t up = at; nodes[up].parent != no_node; up = nodes[up].parent) {
        path[--depth] = up == nodes[nodes[up].parent].left ? 'L' : 'R';
    }
}

// Every node of the subtree of `at`, depth first; false when there are more
// than a picture shows. The search has found every node labelled.
[[nodiscard]] bool collect(const node* nodes, std::uint32_t at, picture_node* out,
                           std::uint32_t* count) {
    if (*count == picture_max_nodes) {
        return false;
    }
    picture_node* here = &out[(*count)++];
    linked_path(nodes, at, here->path);
    here->label = nodes[at].label;
    here->leaf = nodes[at].left == no_node && nodes[at].right == no_node;
    return (nodes[at].left == no_node || collect(nodes, nodes[at].left, out, count)) &&
           (nodes[at].right == no_node || collect(nodes, nodes[at].right, out, count));
}

[[nodiscard]] int write_linked_picture(console io, const node_pool* pool, std::uint32_t tree_size,
                                       const linked_word* best) {
    // tree_size counts the nodes of the longest path, so the depth is one less.
    if (tree_size - 1 > picture_max_depth) {
        write_past_limit(io.out, leaf_picture_most_depth);
        return finish_output(io);
    }
    const node* nodes = pool->nodes.get();
    picture_node picture[picture_max_nodes];
    std::uint32_t count = 0;
    if (!collect(nodes, root_node, picture, &count)) {
        write_past_limit(io.out, leaf_picture_most_nodes);
        return finish_output(io);
    }
    sort_heap_order(picture, count);
    char word_path[picture_max_depth + 1];
    linked_path(nodes, best->leaf, word_path);
    write_picture(io.out, picture, count, best->letters.get(), word_path);
    return finish_output(io);
}

}  // namespace

int picture_leaf_word_linked(console io) {
    return run_linked_tree(with_name(io, "leaf_word_linked"), linked_node_limit,
                           write_linked_picture);
}
