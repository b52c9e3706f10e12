// The console program never calls this file, so it never links it.
#include "leaf_word/leaf_word_linked_picture.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "leaf_word/leaf_facts.hpp"
#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/picture_json.hpp"

namespace {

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
    if (const int status = run_linked_tree(io, linked_node_limit, &facts); status != 0) {
        return status;
    }
    sort_heap_order(&facts);
    return write_leaf_picture(io, &facts);
}
