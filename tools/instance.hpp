// One instance of any program's input, as the structure it was generated
// from, and what the tools do with it whatever the program: generate it,
// write it out, read it back from a text, list the shrinker's reductions of
// it. Each is one call to the family's own routine (area_input.hpp,
// leaf_input.hpp, submatrix_input.hpp, multiset_input.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tools/area_input.hpp"
#include "tools/leaf_input.hpp"
#include "tools/multiset_input.hpp"
#include "tools/reduction.hpp"
#include "tools/submatrix_input.hpp"
#include "tools/tool_programs.hpp"

// An input outside the grammar, as bytes: the errors shape's. Its reductions
// drop bytes.
struct error_instance {
    std::string text;
    friend bool operator==(const error_instance&, const error_instance&) = default;
};

using instance = std::variant<area_instance, leaf_instance, submatrix_instance, multiset_instance,
                              error_instance>;

[[nodiscard]] instance generate_instance(const tool_program& program, std::size_t shape,
                                         std::uint32_t size, std::uint64_t seed);

[[nodiscard]] std::string input_text(const instance& input);

// The structure of a text, when the program's structure can express it and
// it lies inside the grammar; nothing otherwise.
[[nodiscard]] std::optional<instance> parse_instance(const tool_program& program,
                                                     std::string_view text);

// The shrinker's reductions of one instance, biggest first: the family's
// list (reduction.hpp; an error_instance's drops bytes), and the sum of its
// counts.
struct reduction_facts {
    std::size_t count;
    reduction_list<instance> list;
};

[[nodiscard]] reduction_facts reduction_facts_of(const tool_program& program,
                                                 const instance& input);

// The index-th of the reductions, counting through the list's entries in
// turn (index < facts.count, facts being reduction_facts_of the instance), or
// nothing where that reduction does not apply. Every candidate is an input
// the program answers (with status 1 for an error_instance).
[[nodiscard]] std::optional<instance> candidate(const instance& input, const reduction_facts& facts,
                                                std::size_t index);

// Arrays of more than a quarter of the memory of a small machine.
inline constexpr std::uint64_t heavy_bytes = std::uint64_t{512} << 20;

// True when the program's run on the instance takes much memory (the
// heap-indexed trees of deep paths, arrays of more than heavy_bytes), so it
// should run with no other beside it.
[[nodiscard]] bool heavy_instance(const tool_program& program, const instance& input);

// One case of a series of `count` (suite_check's cases, suite_gen's files):
// sizes grow from 1 to max_size over the series (spread evenly when there are
// fewer cases than sizes, so that the last case has max_size), the shapes
// but the errors take turns unless one is fixed, and the case's seed is the
// index-th number of the series seed.
struct case_plan {
    std::size_t shape;
    std::uint32_t size;
    std::uint64_t seed;
};

[[nodiscard]] case_plan plan_case(const tool_program& program, std::uint64_t series_seed,
                                  std::uint64_t index, std::uint64_t count, std::uint32_t max_size,
                                  std::optional<std::size_t> shape);
