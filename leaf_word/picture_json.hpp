// The picture of a leaf-word run, for the browser playground: every labelled
// node and the answer as one JSON object. Shared by the heap-indexed and the
// linked builds, which each export their own tree.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/picture_limit.hpp"

// The most a picture shows; a larger tree gets {"too_large": ...}.
inline constexpr picture_limit leaf_picture_most_nodes{"nodes", 511, "more than ",
                                                       " labelled nodes"};
inline constexpr picture_limit leaf_picture_most_depth{"depth", 12, "deeper than ", " levels"};
inline constexpr picture_limit leaf_picture_limits[] = {leaf_picture_most_nodes,
                                                        leaf_picture_most_depth};
inline constexpr std::uint32_t picture_max_nodes = leaf_picture_most_nodes.most;
inline constexpr std::uint32_t picture_max_depth = leaf_picture_most_depth.most;

struct picture_node {
    char path[picture_max_depth + 1];  // L and R from the root, zero-terminated
    std::uint8_t label;
    bool leaf;
};

// Puts nodes in heap order: by depth, then L before R.
void sort_heap_order(picture_node* nodes, std::uint32_t count);

// {"nodes": [...], "word": "...", "word_path": "..."} and a newline.
void write_picture(std::FILE* out, const picture_node* nodes, std::uint32_t count,
                   const std::uint8_t* word, const char* word_path);
