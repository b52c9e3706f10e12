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

// The largest input a picture of a run shows.
struct merge_limits {
    std::uint32_t most_multisets;
    std::uint32_t most_values;  // in one multiset
    std::uint32_t most_operations;
};

enum class merge_limit { none, multisets, operations, values };

// count values from position first of merge_facts::values on.
struct value_span {
    std::uint64_t first;
    std::uint64_t count;
};

// One operation: its indices, the parity of the result before it, the index
// chosen, the values of the chosen multiset that the merge took (its
// smallest), the values the cap dropped, from the old result and the chosen
// multiset, ascending, and the result after it.
struct merge_fact {
    std::uint32_t first_index;
    std::uint32_t second_index;
    bool was_odd;
    std::uint32_t chosen;
    value_span taken;
    value_span dropped;
    value_span result;
};

// What a picture shows of one run, filled by multiset_merge_core when it is
// given a record. The counts are held against the limits as they are read,
// the number of multisets and of operations first, then each multiset's
// values: past one, past_limit names it, nothing more is noted and the run
// goes on as the console's. Within them the values grow as they are noted,
// never past values_bound.
struct merge_facts {
    merge_limits limits{};
    merge_limit past_limit = merge_limit::none;
    std::uint32_t size_limit = 0;
    std::uint32_t multiset_count = 0;
    heap_ptr<value_span[]> multisets;  // as read, before any sort
    heap_ptr<merge_fact[]> operations;
    std::uint32_t operations_noted = 0;
    heap_ptr<std::uint32_t[]> values;  // what the spans name
    std::uint64_t values_used = 0;
    std::uint64_t values_capacity = 0;
    std::uint64_t values_bound = 0;  // the most the limits let a run note
    std::uint64_t sum = 0;           // of the final result
    std::uint32_t unique_count = 0;  // its distinct values
};

// The program, or with facts not null a run that prints nothing on io.out
// and fills *facts instead. Returns the exit status, the error lines being
// those of run_multiset_merge.
[[nodiscard]] int multiset_merge_core(console io, merge_facts* facts);
