// The programs the tools know: each registered program of the suite (the
// table the build writes from the registration) with the family of its input
// and what its generator needs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "suite_program_table.hpp"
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
