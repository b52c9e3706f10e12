// multiset_merge reads a collection of multisets of unsigned 32-bit integers,
// a size limit and a list of operations. A running result starts empty; each
// operation names two multisets and merges the first into the result when the
// result's sum is even, the second when it is odd, keeping only the smallest
// values up to the size limit. A multiset is sorted in place at its first
// choice. After the last operation the program prints the sum of the result
// and the number of distinct values in it. Input it cannot answer (an index
// past the last multiset, a cut input) gets one error line and status 1, and
// nothing is printed.
#include "multiset_merge/multiset_merge.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/grow_block.hpp"
#include "common/number_source.hpp"
#include "multiset_merge/merge_steps.hpp"

namespace {

constexpr const char* program = "multiset_merge";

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

}  // namespace

namespace merge_steps {

void release_state(merge_state* state) {
    state->result.reset();
    for (std::uint32_t i = 0; i < state->multisets_read; ++i) {
        std::free(state->multisets[i]);
    }
    state->multisets.reset();
    state->is_sorted.reset();
}

// Every number the program names when it is missing (the leading numbers, a
// count, an index) is looked for before it is read, so the number that ends
// the input is a real one. The values of a multiset are read as one run of
// numbers: the end of input before the last of them is an error whatever the
// reader stored, so only the last needs the look.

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

}  // namespace merge_steps

namespace {

// "<sum> <distinct count>\n" of the final result.
void print_answer(std::FILE* out, const std::uint32_t* result) {
    std::uint64_t sum = 0;
    std::uint32_t unique_count = 0;
    sum_all_count_unique(result, &sum, &unique_count);
    std::fprintf(out, "%llu %u\n", static_cast<unsigned long long>(sum), unique_count);
}

}  // namespace

int is_sum_odd(const std::uint32_t* multiset) {
    // The lowest bit of the exclusive-or of the values is the exclusive-or of
    // their lowest bits; whole words let the loop run on vector registers.
    const std::uint32_t* const end = multiset + 1 + std::uint64_t{multiset[0]};
    std::uint32_t bits = 0;
    for (const std::uint32_t* value = multiset + 1; value != end; ++value) {
        bits ^= *value;
    }
    return static_cast<int>(bits & 1u);
}

heap_ptr<std::uint32_t[]> multiset_union(heap_ptr<std::uint32_t[]> first,
                                         const std::uint32_t* second, std::uint32_t limit) {
    const std::uint64_t count1 = first[0];
    const std::uint64_t count2 = second[0];
    // Two counts near 2^32 overflow 32 bits; the total is taken in 64.
    const std::uint64_t total = count1 + count2;
    const std::uint64_t new_count = total < limit ? total : limit;
    heap_ptr<std::uint32_t[]> merged(allocate_array<std::uint32_t>(new_count + 1));
    if (merged) {
        merged[0] = static_cast<std::uint32_t>(new_count);
        // Positions reach count + 1, which is 2^32 for the largest count.
        std::uint64_t i = 1;
        std::uint64_t j = 1;
        std::uint64_t k = 1;
        // While both have values: the smaller, the first's on equal values.
        // The choice is made without a branch, since on interleaved values
        // it is a coin toss the processor would often guess wrong.
        while (k <= new_count && i <= count1 && j <= count2) {
            const std::uint32_t from_first = first[i];
            const std::uint32_t from_second = second[j];
            const bool take_first = from_first <= from_second;
            merged[k] = take_first ? from_first : from_second;
            i += take_first ? 1 : 0;
            j += take_first ? 0 : 1;
            ++k;
        }
        // One of them is used up: the rest comes from the other.
        const std::uint32_t* rest = i <= count1 ? &first[i] : &second[j];
        for (; k <= new_count; ++k) {
            merged[k] = *rest++;
        }
    }
    first.reset();
    return merged;
}

void sum_all_count_unique(const std::uint32_t* multiset, std::uint64_t* sum,
                          std::uint32_t* unique_count) {
    const std::uint64_t count = multiset[0];
    *sum = 0;
    *unique_count = 0;
    // The distinct count starts at 1 for the value at position 1; an empty
    // array has no such value.
    if (count == 0) {
        return;
    }
    std::uint64_t total = multiset[1];
    std::uint32_t distinct = 1;
    for (std::uint64_t position = 2; position <= count; ++position) {
        total += multiset[position];
        if (multiset[position] != multiset[position - 1]) {
            ++distinct;
        }
    }
    *sum = total;
    *unique_count = distinct;
}

int run_multiset_merge(console streams) {
    const console io = with_name(streams, program);
    merge_steps::merge_state state{};
    merge_steps::no_watch watch;
    int status = merge_steps::run_merge(io, &state, &watch);
    if (status == 0) {
        print_answer(io.out, state.result.get());
        status = finish_output(io);
    }
    merge_steps::release_state(&state);
    return status;
}
