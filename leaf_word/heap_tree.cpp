// The label bitmap's walks and the error line naming an unlabelled heap
// node.
#include "leaf_word/heap_tree.hpp"

#include <cstring>

#include "common/grow_block.hpp"
#include "leaf_word/leaf_task.hpp"

namespace {

// True when some labelled node of the subtree of `root` lies below it. The
// subtree's nodes on each level are one contiguous run of indices; a run of
// 64 or more starts at a multiple of 64 and is read a word at a time.
[[nodiscard]] bool has_label_below(const label_bitmap* bitmap, std::uint32_t tree_size,
                                   std::uint32_t root) {
    for (std::uint64_t first = 2 * std::uint64_t{root}, count = 2; first < tree_size;
         first *= 2, count *= 2) {
        if (count < 64) {
            for (std::uint64_t i = first; i < first + count; ++i) {
                if (is_labelled(bitmap, static_cast<std::uint32_t>(i))) {
                    return true;
                }
            }
            continue;
        }
        for (std::uint64_t word = first / 64; word < (first + count) / 64; ++word) {
            if (bitmap->words[word] != 0) {
                return true;
            }
        }
    }
    return false;
}

// Such a node exists exactly when some labelled node has an unlabelled
// parent: walking up from a labelled node below an unlabelled one, the first
// unlabelled node met is such a parent. One pass over the set bits answers
// that, so a well-formed tree never pays for the walk that names the node.
[[nodiscard]] bool has_unlabelled_parent(const label_bitmap* bitmap, std::uint32_t tree_size) {
    for (std::uint64_t word = 0; word < bitmap_words(tree_size); ++word) {
        std::uint64_t bits = bitmap->words[word];
        if (word == 0) {
            bits &= ~std::uint64_t{3};  // index 0 is no node, and the root has no parent
        }
        for (; bits != 0; bits &= bits - 1) {
            const auto node = static_cast<std::uint32_t>(
                64 * word + static_cast<std::uint64_t>(__builtin_ctzll(bits)));
            if (!is_labelled(bitmap, node / 2)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool resize_bitmap(label_bitmap* bitmap, std::uint32_t old_nodes, std::uint32_t nodes) {
    const std::uint64_t old_words = bitmap_words(old_nodes);
    if (!resize_block(&bitmap->words, bitmap_words(nodes))) {
        return false;
    }
    std::memset(bitmap->words.get() + old_words, 0,
                (bitmap_words(nodes) - old_words) * sizeof(std::uint64_t));
    return true;
}

std::uint32_t find_unlabelled_ancestor(const label_bitmap* bitmap, std::uint32_t tree_size) {
    if (!has_unlabelled_parent(bitmap, tree_size)) {
        return 0;
    }
    // Walk labelled nodes in depth-first order; an unlabelled node either is
    // the answer or has nothing labelled below and is skipped whole, so the
    // walk reads each bit at most about twice.
    std::uint32_t node = 1;
    for (;;) {
        if (!is_labelled(bitmap, node)) {
            if (has_label_below(bitmap, tree_size, node)) {
                return node;
            }
        } else if (2 * std::uint64_t{node} < tree_size) {
            node *= 2;
            continue;
        }
        while (node % 2 == 1) {  // a right child, or the root: climb
            node /= 2;
        }
        if (node == 0) {
            return 0;
        }
        node += 1;  // the right sibling of a left child
    }
}

int report_unlabelled_heap_node(console io, std::uint32_t node) {
    char path[32];
    heap_path(node, path);
    return report_unlabelled(io, path);
}
