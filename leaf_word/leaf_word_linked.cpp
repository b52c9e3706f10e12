// The leaf-word task over linked nodes, created on demand while each path is
// read. Only nodes on given paths exist, so depth costs memory per node, not
// 2^depth. The walks over the finished tree (the search, the error naming)
// follow the parent links instead of recursing, so the stack stays flat
// however deep the tree; nodes come from a pool released in one piece.
#include "leaf_word/leaf_word_linked.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/checked_alloc.hpp"
#include "leaf_word/unlabelled.hpp"

namespace {

constexpr const char* program = "leaf_word_linked";

struct node {
    std::uint8_t label;  // 0 until a line labels the node; no letter is 0
    node* parent;
    node* left;
    node* right;
};

// Nodes are carved from blocks; removed nodes go to a free list (linked
// through `parent`) and are used again first.
constexpr std::uint32_t nodes_per_block = 1024;

struct node_block {
    node_block* next;
    node nodes[nodes_per_block];
};

struct node_pool {
    node_block* blocks;  // the newest first
    std::uint32_t used;  // nodes handed out from the newest block
    node* free_nodes;
};

// A node with no label, no children and the given parent; null when memory is short.
[[nodiscard]] node* new_node(node_pool* pool, node* parent) {
    node* fresh = pool->free_nodes;
    if (fresh != nullptr) {
        pool->free_nodes = fresh->parent;
    } else {
        if (pool->blocks == nullptr || pool->used == nodes_per_block) {
            auto* block = allocate_array<node_block>(1);
            if (block == nullptr) {
                return nullptr;
            }
            block->next = pool->blocks;
            pool->blocks = block;
            pool->used = 0;
        }
        fresh = &pool->blocks->nodes[pool->used++];
    }
    *fresh = node{0, parent, nullptr, nullptr};
    return fresh;
}

void release_node(node_pool* pool, node* gone) {
    gone->parent = pool->free_nodes;
    pool->free_nodes = gone;
}

// Releases every node of the tree: all of them live in the pool's blocks.
void free_tree(node_pool* pool) {
    while (pool->blocks != nullptr) {
        node_block* next = pool->blocks->next;
        std::free(pool->blocks);
        pool->blocks = next;
    }
    pool->free_nodes = nullptr;
}

// A label restarts the line at the root, abandoning the path read so far.
// The nodes that path created carry no label and have no children; remove
// them, bottom up, so they do not count as leaves. Every older node keeps a
// label or a child and stops the walk.
void remove_abandoned_path(node_pool* pool, node* end) {
    while (end->parent != nullptr && end->label == 0 && end->left == nullptr &&
           end->right == nullptr) {
        node* parent = end->parent;
        (parent->left == end ? parent->left : parent->right) = nullptr;
        release_node(pool, end);
        end = parent;
    }
}

// Compares the leaf word of `leaf` (its label, then its ancestors' up to the
// root) with the best word and takes it when it is larger or equal.
void offer_leaf_word(const node* leaf, std::uint8_t* largest_word, std::uint32_t* word_len) {
    if (leaf->label < largest_word[0]) {
        return;
    }
    std::uint32_t i = 0;
    const node* walk = leaf;
    if (leaf->label == largest_word[0]) {
        // Skip the common prefix; a smaller letter or a shorter word loses.
        for (i = 1; i < *word_len; ++i) {
            walk = walk->parent;
            if (walk == nullptr || walk->label < largest_word[i]) {
                return;
            }
            if (walk->label > largest_word[i]) {
                break;
            }
        }
        if (i == *word_len) {
            walk = walk->parent;  // the best word is a prefix of this one, or equal
        }
    }
    for (; walk != nullptr; walk = walk->parent) {
        largest_word[i++] = walk->label;
    }
    *word_len = i;
}

// Searches the leaves from left to right and updates the best word. Returns
// the first node met, in depth-first order, that has no label (it has a
// labelled node below it, as abandoned paths are removed); the search stops
// there. Null when every node is labelled.
[[nodiscard]] const node* find_largest_word(const node* root, std::uint8_t* largest_word,
                                            std::uint32_t* word_len) {
    const node* current = root;
    for (;;) {
        // Enter `current`: its ancestors are all labelled.
        if (current->label == 0) {
            return current;
        }
        if (current->left != nullptr) {
            current = current->left;
            continue;
        }
        if (current->right != nullptr) {
            current = current->right;
            continue;
        }
        offer_leaf_word(current, largest_word, word_len);
        // Climb to the nearest ancestor with a right subtree not yet searched.
        for (;;) {
            const node* parent = current->parent;
            if (parent == nullptr) {
                return nullptr;
            }
            if (current == parent->left && parent->right != nullptr) {
                current = parent->right;
                break;
            }
            current = parent;
        }
    }
}

// The path of an unlabelled node, for its error line (unlabelled.hpp).
[[nodiscard]] int report_unlabelled_node(console io, const node* unlabelled) {
    if (unlabelled->parent == nullptr) {
        return report_unlabelled(io, "");  // no path to allocate for
    }
    std::uint64_t depth = 0;
    for (const node* up = unlabelled; up->parent != nullptr; up = up->parent) {
        ++depth;
    }
    heap_ptr<char[]> path(allocate_array<char>(depth + 1));
    if (!path) {
        return report_out_of_memory(io);
    }
    path[depth] = 0;
    std::uint64_t at = depth;
    for (const node* up = unlabelled; up->parent != nullptr; up = up->parent) {
        path[--at] = up == up->parent->left ? 'L' : 'R';
    }
    return report_unlabelled(io, path.get());
}

// Everything after the tree is built: the search, its error and the answer.
[[nodiscard]] int print_largest_word(console io, const node* root, std::uint32_t tree_size) {
    // tree_size is the number of letters of the longest leaf word.
    heap_ptr<std::uint8_t[]> largest_word(
        allocate_array<std::uint8_t>(std::uint64_t{tree_size} + 1));
    if (!largest_word) {
        return report_out_of_memory(io);
    }
    largest_word[0] = 'a';
    std::uint32_t word_len = 1;
    if (const node* unlabelled = find_largest_word(root, largest_word.get(), &word_len)) {
        return report_unlabelled_node(io, unlabelled);
    }
    largest_word[word_len] = 0;
    std::fprintf(io.out, "%s", reinterpret_cast<const char*>(largest_word.get()));
    return finish_output(io);
}

// Reads the input and builds the tree; the answer or an error line follows.
[[nodiscard]] int build_and_search(console io, node_pool* pool) {
    node* root = new_node(pool, nullptr);
    if (root == nullptr) {
        return report_out_of_memory(io);
    }
    node* current = nullptr;  // none until the first label
    std::uint8_t label = 0;
    std::uint32_t path_len = 0;  // nodes on the path, the root included
    std::uint32_t tree_size = 1;
    for (int read_in = getc_unlocked(io.in); read_in != EOF; read_in = getc_unlocked(io.in)) {
        if (read_in >= 'a' && read_in <= 'z') {
            if (current != nullptr) {
                remove_abandoned_path(pool, current);
            }
            label = static_cast<std::uint8_t>(read_in);
            current = root;
            path_len = 1;
        } else if (read_in == 'L' || read_in == 'R') {
            if (current == nullptr) {
                continue;
            }
            if (path_len == std::numeric_limits<std::uint32_t>::max()) {
                return report_failure(io, "path longer than %u letters", path_len - 1);
            }
            node** child = read_in == 'L' ? &current->left : &current->right;
            if (*child == nullptr) {
                *child = new_node(pool, current);
                if (*child == nullptr) {
                    return report_out_of_memory(io);
                }
            }
            current = *child;
            ++path_len;
        } else if (read_in == '\n' && current != nullptr) {
            current->label = label;
            if (path_len > tree_size) {
                tree_size = path_len;
            }
        }
    }
    if (read_failed(io.in)) {
        return report_read_error(io);
    }
    if (current == nullptr) {
        return report_failure(io, "no label in the input");
    }
    current->label = label;  // the last line once more
    if (path_len > tree_size) {
        tree_size = path_len;
    }
    return print_largest_word(io, root, tree_size);
}

}  // namespace

int run_leaf_word_linked(console streams) {
    node_pool pool{nullptr, 0, nullptr};
    const int status = build_and_search(with_name(streams, program), &pool);
    free_tree(&pool);
    return status;
}
