// Parity-driven, size-capped merges of multisets of unsigned 32-bit integers.
//
// Every multiset, the running result included, is a counted array: a block of
// unsigned 32-bit words whose element 0 holds the count c and whose elements
// 1 to c hold the values, c + 1 words in all.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/command_line.hpp"
#include "common/console.hpp"

// 1 when the sum of the values is odd, 0 when it is even (0 for no values).
// Only the lowest bits are looked at; no sum is formed.
[[nodiscard]] int is_sum_odd(const std::uint32_t* multiset);

// Merges two counted arrays in ascending order into a new one that holds the
// min(c1 + c2, limit) smallest of their values, ascending; on equal values the
// first argument's come first. Takes over `first` and frees it in every case;
// returns null when the new array cannot be allocated.
[[nodiscard]] heap_ptr<std::uint32_t[]> multiset_union(heap_ptr<std::uint32_t[]> first,
                                                       const std::uint32_t* second,
                                                       std::uint32_t limit);

// The sum of the values (64 bits) and the number of distinct values of a
// counted array in ascending order; an empty array gives 0 and 0.
void sum_all_count_unique(const std::uint32_t* multiset, std::uint64_t* sum,
                          std::uint32_t* unique_count);

// The whole program: reads the multisets and the operations from io.in,
// writes "<sum> <distinct count>\n" to io.out and returns the exit status.
[[nodiscard]] int run_multiset_merge(console io);

// What --help says of the program.
inline constexpr program_about multiset_merge_about{
    "multiset_merge",
    "multisets of unsigned integers and a list of merge operations",
    "the sum and the number of distinct values of the final result",
};
