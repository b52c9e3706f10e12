// The allocation cap for the heap-indexed leaf-word builds.
//
// Their arrays cover every node down to the deepest path, 2^(depth + 2)
// bytes for the two, and every store step near the root scans the whole
// array again (check_for_leaves). A run therefore costs about
// lines x array bytes, and an input of a few thousand short lines under a
// deep path would spend minutes on that scan, the programs' own price rather
// than a fault. The cap shrinks as the input grows, so the work stays near
// work_bytes whatever the length, while short inputs may still build deep
// trees (a 20-byte input may reach depth 21) and hit the out-of-memory path.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline std::uint64_t leaf_word_budget(std::size_t input_size, std::uint64_t work_bytes) {
    const std::uint64_t floor_bytes = 4096;  // enough for a few growth steps
    const std::uint64_t cap_bytes = std::uint64_t{64} << 20;
    return std::clamp<std::uint64_t>(work_bytes / (input_size + 1), floor_bytes, cap_bytes);
}

}  // namespace fuzz
