#include "tools/tool_programs.hpp"

#include <array>
#include <iterator>
#include <string>

#include "leaf_word/heap_tree.hpp"
#include "tools/area_input.hpp"
#include "tools/multiset_input.hpp"
#include "tools/submatrix_input.hpp"

namespace {

struct family_of {
    std::string_view name;
    input_family family;
    leaf_rules leaf;
    std::uint32_t max_size;
};

constexpr leaf_rules not_leaf{0, 0, 0, 0, 0};

// The heap-indexed builds hold paths of at most heap_max_depth letters
// (leaf_word/heap_tree.hpp), and leaf_word's sizes, its depths, go up to it.
// Their `deep` shape starts near the limit for leaf_word, whose cost is its
// arrays; the trace of leaf_word_trace doubles with every level, so it starts
// lower. The linked build has no limit, and its deep paths start at the heap
// builds' limit and go far past it: from size 100 on they grow with the
// square of the size, to a million levels at the largest size, where a walk
// that recurses once a level runs out of stack.
constexpr std::array<family_of, 6> families{{
    {"area_election", input_family::area, not_leaf, 100'000},
    {"leaf_word", input_family::leaf, {heap_max_depth, 12, 2, 0, 0}, heap_max_depth},
    {"leaf_word_trace", input_family::leaf, {heap_max_depth, 10, 1, 0, 0}, 20},
    {"leaf_word_linked", input_family::leaf, {no_depth_limit, heap_max_depth, 15, 100, 100}, 200},
    {"submatrix_classes", input_family::submatrix, not_leaf, 1'000},
    {"multiset_merge", input_family::multiset, not_leaf, 100'000},
}};

constexpr const family_of* family_named(std::string_view name) {
    for (const family_of& f : families) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

constexpr bool every_program_has_a_family() {
    for (const suite_program& p : suite_program_table) {
        if (family_named(p.name) == nullptr) {
            return false;
        }
    }
    return std::size(suite_program_table) == families.size();
}

static_assert(every_program_has_a_family(),
              "every registered program needs its input family in tools/tool_programs.cpp");

constexpr std::array<tool_program, std::size(suite_program_table)> make_table() {
    std::array<tool_program, std::size(suite_program_table)> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const family_of* f = family_named(suite_program_table[i].name);
        table[i] = {&suite_program_table[i], f->family, f->leaf, f->max_size};
    }
    return table;
}

constexpr std::array<tool_program, std::size(suite_program_table)> table = make_table();

std::string joined_names() {
    std::string names;
    for (const tool_program& p : table) {
        names += names.empty() ? "" : ", ";
        names += p.program->name;
    }
    return names;
}

}  // namespace

std::span<const tool_program> tool_programs() {
    return table;
}

const tool_program* find_tool_program(std::string_view name) {
    for (const tool_program& p : table) {
        if (name == p.program->name) {
            return &p;
        }
    }
    return nullptr;
}

shape_list program_shapes(const tool_program& program) {
    switch (program.family) {
        case input_family::area:
            return area_shapes;
        case input_family::leaf:
            return leaf_shapes;
        case input_family::submatrix:
            return submatrix_shapes;
        case input_family::multiset:
            return multiset_shapes;
    }
    return {};
}

const char* program_names() {
    static const std::string names = joined_names();
    return names.c_str();
}
