/*
 * Hands out tree nodes as indices into one growing array. Removed nodes are reused before the
 * array is extended. Growth can move the array, so a node pointer must not be kept across
 * new_node.
 */
#include "leaf_word/linked_tree.hpp"

#include "common/grow_block.hpp"

namespace {

// The pool grows by doubling.
constexpr std::uint64_t first_pool_size = 1024;

// Makes room for one more element; false when memory or the indices run out.
[[nodiscard]] bool grow_pool(node_pool* pool) {
    return pool->capacity < pool->limit &&
           grow_block(&pool->nodes, &pool->capacity, pool->limit, first_pool_size);
}

}  // namespace

node_pool new_pool(std::uint64_t node_limit) {
    // Starting used at 1 makes the first index handed out root_node; the limit counts element 0
    // too, hence the + 1.
    return node_pool{nullptr, 0, 1, node_limit + 1, no_node};  // element 0 is no node
}

std::uint32_t new_node(node_pool* pool, std::uint32_t parent) {
    std::uint32_t fresh = pool->free_nodes;
    if (fresh != no_node) {
        // Unlinks the list head before its parent field is overwritten below.
        pool->free_nodes = pool->nodes[fresh].parent;
    } else {
        if (pool->used >= pool->capacity && !grow_pool(pool)) {
            return no_node;
        }
        fresh = static_cast<std::uint32_t>(pool->used++);
    }
    pool->nodes[fresh] = node{0, parent, no_node, no_node};
    return fresh;
}

std::uint32_t add_child(node_pool* pool, std::uint32_t parent, bool right) {
    const std::uint32_t child = new_node(pool, parent);
    if (child != no_node) {
        // Looked up only after new_node, which may have moved the array.
        node* at = &pool->nodes[parent];
        (right ? at->right : at->left) = child;
    }
    return child;
}

void free_tree(node_pool* pool) {
    pool->nodes.reset();
    pool->capacity = 0;
    pool->used = 0;
    pool->free_nodes = no_node;
}
