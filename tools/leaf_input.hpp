// The input of the leaf-word programs as a structure: its lines, each a label,
// a path of L and R from the root and the ignored bytes that end the line
// (carriage returns, tabs, digits, other capitals, bytes above 'z'), and
// whether the last line has its newline. A line may start with a label and
// path that its own label then forgets, and be followed by rows of one path
// letter each (or none), which go on down from its node and store its label
// one level deeper at every newline; bytes before the first label (L, R,
// newlines) are ignored. Every structure the generators build, and every
// reduction the shrinker makes of one, labels the ancestors of every node
// its lines name (without the rows after them, whose nodes are labelled
// anyway) and stays within the program's depth limit: an input the program
// answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/random_source.hpp"
#include "tools/reduction.hpp"
#include "tools/shape.hpp"
#include "tools/text_out.hpp"

struct leaf_line {
    char label;
    std::string path;  // 'L' and 'R', empty for the root
    std::string tail;  // ignored bytes before the newline
    // A label, maybe a space, and path letters before the label: forgotten.
    std::string forgotten{};
    // Rows after the line, "L\n", "R\n" or "\n" each: the path goes on.
    std::string more{};
    friend bool operator==(const leaf_line&, const leaf_line&) = default;
};

struct leaf_instance {
    std::vector<leaf_line> lines;
    bool final_newline = true;
    std::string lead{};  // before the first label: L, R, newlines, ignored bytes
    friend bool operator==(const leaf_instance&, const leaf_instance&) = default;
};

// What differs between the three builds: the deepest path the heap-indexed
// builds hold (none for the linked one), and how deep the `deep` shape goes
// at a size: first + step * size, at most the limit, and past the size
// far_from (none when 0) far_step * (size - far_from)^2 levels more, written
// as rows of one letter so that the input grows with the depth alone.
struct leaf_rules {
    std::uint32_t depth_limit;
    std::uint32_t deep_first;
    std::uint32_t deep_step;
    std::uint32_t deep_far_from;
    std::uint32_t deep_far_step;
};

inline constexpr std::uint32_t no_depth_limit = UINT32_MAX;

extern const shape_list leaf_shapes;

[[nodiscard]] leaf_instance generate_leaf(std::size_t shape, std::uint32_t size,
                                          const leaf_rules& rules, random_source& source);

// An input of the errors shape: no label at all, an unlabelled root or inner
// node below which a node is labelled, or (for a build with a depth limit) a
// path one letter or more past it.
[[nodiscard]] std::string generate_leaf_error(std::uint32_t size, const leaf_rules& rules,
                                              random_source& source);

// The lead, then for each line: what it forgets, "label path" (the root's
// line is its label alone), the tail, a newline, its rows.
void write_leaf_input(text_out& out, const leaf_instance& input);

// True when the lines name a tree the program answers: at least one line,
// every proper prefix of a path labelled too, no path (with the rows after
// its line, or forgotten) beyond the limit.
[[nodiscard]] bool leaf_sound(const leaf_instance& input, std::uint32_t depth_limit);

// The structure of a text whose every line is a label, a space (or none) and
// a path, then ignored bytes, maybe after a forgotten label and path; a row
// of one path letter alone or an empty row after a line is one of its rows,
// and other lines of ignored bytes alone are dropped. Nothing for other
// texts or unsound trees.
[[nodiscard]] std::optional<leaf_instance> parse_leaf_input(std::string_view text,
                                                            std::uint32_t depth_limit);

// The shrinker's reductions, biggest first: drop lines (where the tree stays
// sound), drop a node's subtree, cut levels of the tree (lifting what lies
// below), contract one node into its parent, set labels to 'a', drop the
// ignored bytes of lines, then single ones, drop rows after a line, drop
// forgotten labels, drop the lead, and give the last line its newline.
[[nodiscard]] reduction_list<leaf_instance> leaf_reductions(const leaf_instance& input,
                                                            std::uint32_t depth_limit);

// The deepest node the input stores, and its lines of text: the rows after
// the lines count for both.
[[nodiscard]] std::size_t leaf_depth(const leaf_instance& input);
[[nodiscard]] std::size_t leaf_text_lines(const leaf_instance& input);

// The bytes the heap-indexed arrays of a build with a depth limit take
// (heap_tree_bytes of leaf_word/heap_tree.hpp).
[[nodiscard]] std::uint64_t leaf_heap_bytes(const leaf_instance& input);

// The same for any text: the deepest node a newline (or the end) stores
// before a path passes the limit and the run stops.
[[nodiscard]] std::uint64_t leaf_text_heap_bytes(std::string_view text);
