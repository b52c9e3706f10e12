// The steps of multiset_merge, shared by the console program and its picture
// entry point, which reads the same input with the same checks. Each step
// returns the exit status: 0, or 1 after its error line.
#pragma once

#include <cstdint>
#include <utility>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "common/number_source.hpp"
#include "common/quicksort.hpp"
#include "multiset_merge/multiset_merge.hpp"

namespace merge_steps {

// Everything one run holds, from the first read to the last free.
struct merge_state {
    std::uint32_t multiset_count;
    std::uint32_t size_limit;
    std::uint32_t operation_count;
    // Owns multisets[0 .. multisets_read - 1]; grows as the multisets arrive.
    heap_ptr<std::uint32_t*[]> multisets;
    std::uint64_t multisets_capacity;
    std::uint32_t multisets_read;
    // 1 once multiset i has been sorted in place, at its first choice.
    heap_ptr<std::uint8_t[]> is_sorted;
    heap_ptr<std::uint32_t[]> result;
};

// Frees the result, then each multiset in index order, then the two tables.
void release_state(merge_state* state);

// Reads the three leading numbers.
[[nodiscard]] int read_header(number_source* source, merge_state* state, console io);

// Reads every multiset into the table.
[[nodiscard]] int read_multisets(number_source* source, merge_state* state, console io);

// No multiset is sorted yet, and the result is empty.
[[nodiscard]] int start_result(merge_state* state, console io);

// Reads one index of an operation and checks that it names a multiset.
// `which` is "first" or "second"; `operation` counts from 1.
[[nodiscard]] int read_index(number_source* source, const merge_state* state,
                             std::uint32_t operation, const char* which, std::uint32_t* index,
                             console io);

// Told of the multisets once read, before any is sorted, and of every
// operation once its result is in place; the console program is told
// nothing, and its calls compile to nothing.
struct no_watch {
    void multisets_read(const merge_state* /*state*/) {}
    void operation(const merge_state* /*state*/, std::uint32_t /*first_index*/,
                   std::uint32_t /*second_index*/, bool /*was_odd*/, std::uint32_t /*chosen*/) {}
};

// Runs every operation in input order, telling *watch of each.
template <class watch_t>
[[nodiscard]] int run_operations(number_source* source, merge_state* state, watch_t* watch,
                                 console io) {
    for (std::uint32_t done = 0; done < state->operation_count; ++done) {
        const std::uint32_t operation = done + 1;
        std::uint32_t first_index = 0;
        std::uint32_t second_index = 0;
        // Both indices are checked as they are read, whichever is chosen.
        int status = read_index(source, state, operation, "first", &first_index, io);
        if (status == 0) {
            status = read_index(source, state, operation, "second", &second_index, io);
        }
        if (status != 0) {
            return status;
        }
        const bool was_odd = is_sum_odd(state->result.get()) != 0;
        const std::uint32_t chosen = was_odd ? second_index : first_index;
        std::uint32_t* multiset = state->multisets[chosen];
        if (state->is_sorted[chosen] == 0) {
            quicksort<std::uint32_t, std::uint32_t>(multiset, 1, multiset[0]);
            state->is_sorted[chosen] = 1;
        }
        state->result = multiset_union(std::move(state->result), multiset, state->size_limit);
        if (!state->result) {
            return report_out_of_memory(io);
        }
        watch->operation(state, first_index, second_index, was_odd, chosen);
    }
    return 0;
}

// The whole run but the answer: reads the multisets, then runs every
// operation as its indices arrive, telling *watch.
template <class watch_t>
[[nodiscard]] int run_merge(console io, merge_state* state, watch_t* watch) {
    number_source source{io.in, 0, false};
    int status = read_header(&source, state, io);
    if (status == 0) {
        status = read_multisets(&source, state, io);
    }
    if (status == 0) {
        watch->multisets_read(state);
        status = start_result(state, io);
    }
    if (status == 0) {
        status = run_operations(&source, state, watch, io);
    }
    if (status == 0 && read_failed(io.in)) {
        status = report_read_error(io);
    }
    return status;
}

}  // namespace merge_steps
