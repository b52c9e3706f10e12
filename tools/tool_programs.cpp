/*
 * Builds, at compile time, a table pairing each program of the suite with its input family, leaf
 * rules and largest size, then answers lookups by name and by family from it. Pointers and spans
 * handed out refer to that static table, so they stay valid for the whole run.
 */
#include "tools/tool_programs.hpp"

#include <array>
#include <iterator>
#include <string>

#include "tools/area_input.hpp"
#include "tools/multiset_input.hpp"
#include "tools/submatrix_input.hpp"

namespace {

#define SUITE_TOOL_ENTRY(name, folder, title, about, run, picture, limits, family, max_size, leaf) \
    {&suite_program_table[index++], input_family::family, leaf_rules{SUITE_UNPARENTHESISE leaf},   \
     max_size},

// The macro's entries advance the local index as the braces are evaluated, left to right, so the
// first entry points at suite_program_table[0], the second at [1], and so on.
constexpr std::array<tool_program, std::size(suite_program_table)> make_table() {
    std::size_t index = 0;
    return {{SUITE_PROGRAMS(SUITE_TOOL_ENTRY)}};
}
#undef SUITE_TOOL_ENTRY

constexpr std::array<tool_program, std::size(suite_program_table)> table = make_table();

std::string joined_names() {
    std::string names;
    for (const tool_program& p : table) {
        append_listed(names, p.program->name);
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
    // Built on the first call and kept, so the returned pointer stays valid.
    static const std::string names = joined_names();
    return names.c_str();
}
