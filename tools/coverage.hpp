// What a series of cases covered, for the line under "no difference": the
// shapes tried, the sizes the inputs reached and, per family, how far they
// reach past their size (rounds of spreading, lines of a tree, queries,
// operations), so that a student sees what was not tried.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/instance.hpp"

// An input's natural size (areas, the depth of the tree, the side of the
// matrix, multisets) and its reach: the most rounds an election takes (the
// farthest area from its nearest headquarters), the lines of the tree, the
// queries, the operations.
struct instance_measure {
    std::uint64_t size;
    std::uint64_t reach;
};

[[nodiscard]] instance_measure measure_instance(const instance& input);

struct coverage {
    std::vector<bool> shapes;      // tried, by number; empty for files
    std::uint64_t measured = 0;    // inputs with a structure
    std::uint64_t unmeasured = 0;  // files outside the form the generators write
    std::uint64_t least_size = 0;  // of the measured ones
    std::uint64_t most_size = 0;
    std::uint64_t most_reach = 0;
    std::uint64_t least_bytes = 0;  // of every input
    std::uint64_t most_bytes = 0;
    std::uint64_t inputs = 0;
};

[[nodiscard]] coverage empty_coverage(const tool_program& program, bool generated);

// One case more: its structure (none for a file outside the form), its size
// in bytes and its shape (none for a file).
void add_case(coverage& covered, const instance* input, std::uint64_t bytes,
              std::optional<std::size_t> shape);

// "all 10 shapes; 1 to 6 areas, up to 5 rounds; 12 to 95 bytes",
// without a final newline.
[[nodiscard]] std::string coverage_text(const tool_program& program, const coverage& covered);
