// Allocation caps for the programs whose documented cost grows with the size
// of what they allocate, so that no input of the fuzzer's length spends
// seconds on work that is the programs' own price rather than a fault. Each
// cap shrinks as the input grows; short inputs still reach large structures
// and the out-of-memory path.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

inline constexpr std::uint64_t largest_budget = 64u << 20;

// The heap-indexed leaf-word builds: their arrays cover every node down to
// the deepest path, 2^(depth + 2) bytes for the two, and every store step near
// the root scans the whole array again (check_for_leaves). A run costs about
// lines x array bytes, so the cap is work_bytes / input length (a 30-byte
// input may still reach depth 18 with leaf_word's 2^25).
inline std::uint64_t leaf_word_budget(std::size_t input_size, std::uint64_t work_bytes) {
    return std::clamp<std::uint64_t>(work_bytes / (input_size + 1), 4u << 10, largest_budget);
}

// The work of a leaf-word run that prints no trace: leaf_word's, and the
// pictures of all three builds.
inline constexpr std::uint64_t leaf_word_work = std::uint64_t{1} << 25;

// The election rounds: every round walks all areas that are not
// headquarters, one step per node of each waiting area's list, and areas
// with no path to a headquarters wait in every round. The rounds come from
// the input's own tokens, so a run costs up to areas x input length, and
// more with long lists; the area count is bounded through the cap
// (about 44 bytes per area). The floor of 128 KiB still holds the areas of
// any well-formed input of the fuzzer's length (4 KiB); the top of 4 MiB
// (some 95,000 areas) keeps a run of a few rounds well under a second.
inline std::uint64_t area_election_budget(std::size_t input_size) {
    const std::uint64_t size = input_size + 1;
    return std::clamp<std::uint64_t>((std::uint64_t{1} << 36) / (size * size), 128u << 10,
                                     4u << 20);
}

// Every fuzz target's cap, by program and entry point. The trace build's run
// takes an eighth of leaf_word's work, since every step of its scan prints a
// line; its picture draws the tree without the trace, so it takes
// leaf_word's. The other programs (the linked tree, whose 64 MiB bounds the
// nodes one run may create; the submatrix and multiset programs, where it
// lets a huge side or count reach the out-of-memory path) take the largest.
inline std::uint64_t program_budget(std::string_view program, bool picture,
                                    std::size_t input_size) {
    if (program == "area_election") {
        return area_election_budget(input_size);
    }
    if (program == "leaf_word" || (program == "leaf_word_trace" && picture)) {
        return leaf_word_budget(input_size, leaf_word_work);
    }
    if (program == "leaf_word_trace") {
        return leaf_word_budget(input_size, leaf_word_work / 8);
    }
    return largest_budget;
}

}  // namespace fuzz
