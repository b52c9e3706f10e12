// multiset_merge reads a collection of multisets of unsigned 32-bit integers,
// a size limit and a list of operations. A running result starts empty; each
// operation names two multisets and merges the first into the result when the
// result's sum is even, the second when it is odd, keeping only the smallest
// values up to the size limit. A multiset is sorted in place at its first
// choice. After the last operation the program prints the sum of the result
// and the number of distinct values in it. Input it cannot answer (an index
// past the last multiset, a cut input) gets one error line and status 1, and
// nothing is printed.
//
// The core is a template over its recorder, the hooks a picture's run fills
// its record through (no_merge_record below lists them); the console program
// instantiates it with no_merge_record, whose hooks compile away
// (multiset_merge.cpp, which also holds the merge, the parity and the count
// of distinct values), the picture with its own (multiset_merge_picture.cpp).
// Everything here has internal linkage, as the helpers of one source file
// would: each instantiating file gets its own copy.
#pragma once

#include "multiset_merge/multiset_merge.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/grow_block.hpp"
#include "common/number_source.hpp"
#include "common/quicksort.hpp"

namespace {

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
void release_state(merge_state* state) {
    state->result.reset();
    for (std::uint32_t i = 0; i < state->multisets_read; ++i) {
        std::free(state->multisets[i]);
    }
    state->multisets.reset();
    state->is_sorted.reset();
}

// A block whose size comes from a count in the input starts at no more than
// this many elements and doubles as its elements arrive, up to the exact
// size. A count that the input does not back so claims no memory, and the
// common small multiset is allocated once at its exact size.
constexpr std::uint64_t first_block_elements = 4096;

[[nodiscard]] int report_values_missing(console io, std::uint32_t index, std::uint32_t count) {
    return report_failure(io, "input ends inside the values of multiset %u (count %u)", index,
                          count);
}

// Reads multiset `index`: its count, then the values straight into their
// positions. Returns the exit status; on success *multiset owns the array.
[[nodiscard]] int read_multiset(number_source* source, std::uint32_t index,
                                std::uint32_t** multiset, console io) {
    if (!number_follows(source)) {
        return report_failure(io, "input ends before the count of multiset %u", index);
    }
    std::uint32_t count = 0;
    read_number(source, &count);
    if (count != 0 && source->ended) {
        return report_values_missing(io, index, count);
    }
    const std::uint64_t words = std::uint64_t{count} + 1;
    heap_ptr<std::uint32_t[]> block;
    std::uint64_t capacity = 0;
    if (!grow_block(&block, &capacity, words, first_block_elements)) {
        return report_out_of_memory(io);
    }
    block[0] = count;
    // The values fill the block as far as it goes, then it grows.
    source->still_wanted = count;
    for (std::uint64_t position = 1; position < words; position = capacity) {
        if (position == capacity && !grow_block(&block, &capacity, words, first_block_elements)) {
            return report_out_of_memory(io);
        }
        if (!next_numbers(source, &block[position], capacity - position)) {
            return report_values_missing(io, index, count);
        }
    }
    *multiset = block.release();
    return 0;
}

// Every number the program names when it is missing (the leading numbers, a
// count, an index) is looked for before it is read, so the number that ends
// the input is a real one. The values of a multiset are read as one run of
// numbers: the end of input before the last of them is an error whatever the
// reader stored, so only the last needs the look.

// Reads the three leading numbers.
[[nodiscard]] int read_header(number_source* source, merge_state* state, console io) {
    if (!number_follows(source)) {
        return report_failure(io, "empty input");
    }
    read_number(source, &state->multiset_count);
    if (!number_follows(source)) {
        return report_failure(io, "input ends before the size limit");
    }
    read_number(source, &state->size_limit);
    if (!number_follows(source)) {
        return report_failure(io, "input ends before the operation count");
    }
    read_number(source, &state->operation_count);
    return 0;
}

// Reads every multiset into the table.
[[nodiscard]] int read_multisets(number_source* source, merge_state* state, console io) {
    const std::uint64_t count = state->multiset_count;
    while (state->multisets_read < count) {
        if (state->multisets_read == state->multisets_capacity &&
            !grow_block(&state->multisets, &state->multisets_capacity, count,
                        first_block_elements)) {
            return report_out_of_memory(io);
        }
        std::uint32_t* multiset = nullptr;
        const int status = read_multiset(source, state->multisets_read, &multiset, io);
        if (status != 0) {
            return status;
        }
        state->multisets[state->multisets_read] = multiset;
        ++state->multisets_read;
    }
    return 0;
}

// No multiset is sorted yet, and the result is empty.
[[nodiscard]] int start_result(merge_state* state, console io) {
    const std::uint64_t count = state->multiset_count;
    state->is_sorted.reset(allocate_array<std::uint8_t>(count));
    state->result.reset(allocate_array<std::uint32_t>(1));
    if (!state->is_sorted || !state->result) {
        return report_out_of_memory(io);
    }
    std::memset(state->is_sorted.get(), 0, count);
    state->result[0] = 0;
    return 0;
}

// Reads one index of an operation and checks that it names a multiset.
// `which` is "first" or "second"; `operation` counts from 1.
[[nodiscard]] int read_index(number_source* source, const merge_state* state,
                             std::uint32_t operation, const char* which, std::uint32_t* index,
                             console io) {
    if (!number_follows(source)) {
        return report_failure(io, "input ends before the %s index of operation %u", which,
                              operation);
    }
    read_number(source, index);
    if (*index >= state->multiset_count) {
        return report_failure(io, "operation %u: %s index %u is not below the multiset count %u",
                              operation, which, *index, state->multiset_count);
    }
    return 0;
}

// Runs every operation in input order, each shown to the recorder once its
// result is in place.
template <class merge_record>
[[nodiscard]] int run_operations(number_source* source, merge_state* state, merge_record* recorder,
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
        status = recorder->operation_done(io, state, first_index, second_index, was_odd, chosen);
        if (status != 0) {
            return status;
        }
    }
    return 0;
}

// The points at which a picture's run records what it draws, as the hooks the
// core calls at each of them without asking whether it records. A recorder
// has every member of no_merge_record, whose members are empty and compile
// away (the console program); the picture's recorder fills its record
// (multiset_merge_picture.cpp). Each hook that returns a status returns 0,
// or the status after the error line.
struct no_merge_record {
    // Whether the run prints its answer: a picture's prints nothing on io.out.
    static constexpr bool answers = true;
    // The leading numbers, once read.
    [[nodiscard]] int header_read(console, const merge_state*) { return 0; }
    // Every multiset, as read, before any is sorted.
    [[nodiscard]] int multisets_read(console, const merge_state*) { return 0; }
    // One operation, once its result is in place: its indices, the parity of
    // the result before it and the index chosen.
    [[nodiscard]] int operation_done(console, const merge_state*, std::uint32_t, std::uint32_t,
                                     bool, std::uint32_t) {
        return 0;
    }
    // The final result, once the whole input is read.
    void finished(const merge_state*) {}
};

// The whole run but the answer: reads the multisets, then runs every
// operation as its indices arrive, the recorder seeing each step.
template <class merge_record>
[[nodiscard]] int run_merge(console io, merge_state* state, merge_record* recorder) {
    number_source source{io.in, 0, false};
    int status = read_header(&source, state, io);
    if (status == 0) {
        status = recorder->header_read(io, state);
    }
    if (status == 0) {
        status = read_multisets(&source, state, io);
    }
    if (status == 0) {
        status = recorder->multisets_read(io, state);
    }
    if (status == 0) {
        status = start_result(state, io);
    }
    if (status == 0) {
        status = run_operations(&source, state, recorder, io);
    }
    if (status == 0 && read_failed(io.in)) {
        status = report_read_error(io);
    }
    if (status == 0) {
        recorder->finished(state);
    }
    return status;
}

// "<sum> <distinct count>\n" of the final result.
// (inline: a picture's instantiation of the core never calls it)
inline void print_answer(std::FILE* out, const std::uint32_t* result) {
    std::uint64_t sum = 0;
    std::uint32_t unique_count = 0;
    sum_all_count_unique(result, &sum, &unique_count);
    std::fprintf(out, "%llu %u\n", static_cast<unsigned long long>(sum), unique_count);
}

// The whole program with the recorder given. Returns the exit status.
template <class merge_record>
[[nodiscard]] int run_multiset(console streams, merge_record* recorder) {
    const console io = with_name(streams, multiset_merge_about.name);
    merge_state state{};
    int status = run_merge(io, &state, recorder);
    if constexpr (merge_record::answers) {
        if (status == 0) {
            print_answer(io.out, state.result.get());
            status = finish_output(io);
        }
    }
    release_state(&state);
    return status;
}

}  // namespace
