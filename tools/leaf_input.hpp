// The input of the leaf-word programs as a structure: its lines, each a label,
// a path of L and R from the root and the ignored bytes that end the line
// (carriage returns, tabs, digits, other capitals, bytes above 'z'), and
// whether the last line has its newline. Every structure the generators
// build, and every reduction the shrinker makes of one, labels the ancestors
// of every labelled node and stays within the program's depth limit: an
// input the program answers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/random_source.hpp"
#include "tools/shape.hpp"
#include "tools/text_out.hpp"

struct leaf_line {
    char label;
    std::string path;  // 'L' and 'R', empty for the root
    std::string tail;  // ignored bytes before the newline
    friend bool operator==(const leaf_line&, const leaf_line&) = default;
};

struct leaf_instance {
    std::vector<leaf_line> lines;
    bool final_newline = true;
    friend bool operator==(const leaf_instance&, const leaf_instance&) = default;
};

// What differs between the three builds: the deepest path the heap-indexed
// builds hold (none for the linked one), and how deep the `deep` shape goes
// at a size: first + step * size, at most the limit.
struct leaf_rules {
    std::uint32_t depth_limit;
    std::uint32_t deep_first;
    std::uint32_t deep_step;
};

inline constexpr std::uint32_t no_depth_limit = UINT32_MAX;

extern const shape_list leaf_shapes;

[[nodiscard]] leaf_instance generate_leaf(std::size_t shape, std::uint32_t size,
                                          const leaf_rules& rules, random_source& source);

// One line "label path" (the root's line is its label alone), the tail, a newline.
void write_leaf_input(text_out& out, const leaf_instance& input);

// True when the lines name a tree the program answers: at least one line,
// every proper prefix of a path labelled too, no path beyond the limit.
[[nodiscard]] bool leaf_sound(const leaf_instance& input, std::uint32_t depth_limit);

// The structure of a text whose every line is a label, a space (or none) and
// a path, then ignored bytes; lines of ignored bytes alone are dropped. Nothing
// for other texts or unsound trees.
[[nodiscard]] std::optional<leaf_instance> parse_leaf_input(std::string_view text,
                                                            std::uint32_t depth_limit);

// What the shrinker's reductions of one tree share, worked out once for all
// of them rather than for each: the distinct paths but the root's, in the
// order of the lines; how many lines name each path (the root's too); the
// deepest path; the ignored bytes of lines that hold more than one; and
// whether the tree is sound.
struct leaf_paths {
    struct text_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::vector<std::string> non_root;
    std::unordered_map<std::string, std::size_t, text_hash, std::equal_to<>> lines_at;
    std::size_t deepest;
    std::size_t split_tails;
    bool sound;
};

[[nodiscard]] leaf_paths leaf_paths_of(const leaf_instance& input, std::uint32_t depth_limit);

// The shrinker's reductions, biggest first: drop lines (where the tree stays
// sound), drop a node's subtree, cut levels of the tree (lifting what lies
// below), contract one node into its parent, set labels to 'a', drop the
// ignored bytes of lines, then single ones, and give the last line its
// newline. `paths` are leaf_paths_of the input.
[[nodiscard]] std::size_t leaf_candidate_count(const leaf_instance& input, const leaf_paths& paths);
[[nodiscard]] std::optional<leaf_instance> leaf_candidate(const leaf_instance& input,
                                                          const leaf_paths& paths,
                                                          std::size_t index,
                                                          std::uint32_t depth_limit);

// The bytes the heap-indexed arrays of a build with a depth limit take
// (heap_tree_bytes of leaf_word/heap_tree.hpp).
[[nodiscard]] std::uint64_t leaf_heap_bytes(const leaf_instance& input);
