// leaf_word_linked: the linked core of linked_core.hpp run with no recorder,
// whose hooks compile away.
#include "leaf_word/leaf_word_linked.hpp"

#include <cstdint>

#include "leaf_word/linked_core.hpp"

int run_leaf_word_linked_limited(console io, std::uint64_t node_limit) {
    const no_linked_record recorder{};
    return run_linked_tree(with_name(io, leaf_word_linked_about.name), node_limit, &recorder);
}

int run_leaf_word_linked(console io) {
    return run_leaf_word_linked_limited(io, linked_node_limit);
}
