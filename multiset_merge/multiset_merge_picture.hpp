// The picture entry point of multiset_merge: what the program computed, as
// data for a drawing, from the same reading and the same checks.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "multiset_merge/multiset_merge.hpp"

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

// What a picture shows of one run, filled through the recorder of
// multiset_merge_picture.cpp. The counts are held against the limits as they are read,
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

// The largest input a picture shows; past it the picture is
// {"too_large": "<why>"}.
inline constexpr merge_limits multiset_merge_picture_limits{50, 50, 100};

// Reads the input as run_multiset_merge does (the same error line and status
// 1 on input it cannot answer) and writes one JSON object and a newline to
// io.out instead of the answer: the size limit, the multisets in input order,
// for every operation its two indices, the parity of the result before it,
// the index chosen, the values the merge took and the values the cap
// dropped, and the result after it, and last the answer, the sum and the
// distinct count of the final result. Returns the exit status.
[[nodiscard]] int picture_multiset_merge(console io);
