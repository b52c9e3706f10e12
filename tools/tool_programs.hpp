// The programs the tools know: each program of the suite's table
// (registry/program_table.hpp) with the family of its input and what its
// generator needs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "registry/program_table.hpp"
#include "tools/leaf_input.hpp"
#include "tools/shape.hpp"

enum class input_family { area, leaf, submatrix, multiset };

struct tool_program {
    const suite_program* program;  // name, --help text, entry function
    input_family family;
    leaf_rules leaf;         // the leaf-word builds only
    std::uint32_t max_size;  // the largest --size
};

// The size of an instance when none is asked for: small, since most faults
// show on tiny inputs.
inline constexpr std::uint32_t default_size = 6;

// Every program, in registration order.
[[nodiscard]] std::span<const tool_program> tool_programs();
[[nodiscard]] const tool_program* find_tool_program(std::string_view name);

[[nodiscard]] shape_list program_shapes(const tool_program& program);

// "area_election, leaf_word, ..." for messages.
[[nodiscard]] const char* program_names();

// Appends item to a list written "a, b, c".
inline void append_listed(std::string& list, std::string_view item) {
    list += list.empty() ? "" : ", ";
    list += item;
}
