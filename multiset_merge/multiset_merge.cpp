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

#include <algorithm>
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
    for (std::uint64_t position = 1; position < words; ++position) {
        if (position == capacity && !grow_block(&block, &capacity, words, first_block_elements)) {
            return report_out_of_memory(io);
        }
        if (!next_number(source, &block[position])) {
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

// The facts of a picture's run, once the leading numbers are read: past a
// limit nothing more is noted; within them the record takes its tables. Its
// values grow as they are noted, up to values_bound: the multisets as read,
// then per operation the values taken and dropped, each at most one
// multiset's (the cap drops only as many as the chosen multiset brings in),
// and the result, which gains at most one multiset's values per operation.
[[nodiscard]] int start_facts(console io, const merge_state* state, merge_facts* facts) {
    const std::uint64_t multisets = state->multiset_count;
    const std::uint64_t operations = state->operation_count;
    facts->size_limit = state->size_limit;
    facts->multiset_count = state->multiset_count;
    if (multisets > facts->limits.most_multisets) {
        facts->past_limit = merge_limit::multisets;
        return 0;
    }
    if (operations > facts->limits.most_operations) {
        facts->past_limit = merge_limit::operations;
        return 0;
    }
    facts->values_bound = facts->limits.most_values *
                          (multisets + 2 * operations + operations * (operations + 1) / 2);
    facts->multisets.reset(allocate_array<value_span>(multisets));
    facts->operations.reset(allocate_array<merge_fact>(operations));
    if (facts->multisets == nullptr || facts->operations == nullptr) {
        return report_out_of_memory(io);
    }
    return 0;
}

// Makes room for count more values. False when memory is short, or past the
// bound, which no run reaches.
[[nodiscard]] bool reserve_values(merge_facts* facts, std::uint64_t count) {
    constexpr std::uint64_t first_values = 1024;
    const std::uint64_t wanted = facts->values_used + count;
    while (facts->values_capacity < wanted) {
        if (facts->values_capacity == facts->values_bound ||
            !grow_block(&facts->values, &facts->values_capacity, facts->values_bound,
                        first_values)) {
            return false;
        }
    }
    return true;
}

// Appends the values of a counted array, or a part of one; returns their span.
[[nodiscard]] value_span note_values(merge_facts* facts, const std::uint32_t* values,
                                     std::uint64_t count) {
    const value_span span{facts->values_used, count};
    std::copy_n(values, count, facts->values.get() + span.first);
    facts->values_used += count;
    return span;
}

// The multisets as read, before any is sorted, unless one is past the limit.
[[nodiscard]] int note_multisets(console io, const merge_state* state, merge_facts* facts) {
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < state->multiset_count; ++i) {
        if (state->multisets[i][0] > facts->limits.most_values) {
            facts->past_limit = merge_limit::values;
            return 0;
        }
        total += state->multisets[i][0];
    }
    if (!reserve_values(facts, total)) {
        return report_out_of_memory(io);
    }
    for (std::uint32_t i = 0; i < state->multiset_count; ++i) {
        facts->multisets[i] = note_values(facts, &state->multisets[i][1], state->multisets[i][0]);
    }
    return 0;
}

// One operation once its result is in place. The result holds a prefix of
// the old one, the previous operation's result, and a prefix of the chosen
// multiset, now sorted: walking the two results side by side finds the
// values kept of the old one, and the rest of the result is what the merge
// took. What follows the two prefixes the cap dropped.
[[nodiscard]] int note_operation(console io, const merge_state* state, std::uint32_t first_index,
                                 std::uint32_t second_index, bool was_odd, std::uint32_t chosen,
                                 merge_facts* facts) {
    const value_span before = facts->operations_noted == 0
                                  ? value_span{0, 0}
                                  : facts->operations[facts->operations_noted - 1].result;
    const std::uint32_t* multiset = state->multisets[chosen];
    const std::uint32_t* after = state->result.get();
    const std::uint64_t count = after[0];
    std::uint64_t kept = 0;
    for (std::uint64_t p = 1; p <= count; ++p) {
        if (kept < before.count && facts->values[before.first + kept] == after[p]) {
            ++kept;
        }
    }
    const std::uint64_t taken = count - kept;
    const std::uint64_t dropped = before.count - kept + multiset[0] - taken;
    if (!reserve_values(facts, taken + dropped + count)) {
        return report_out_of_memory(io);
    }
    merge_fact& fact = facts->operations[facts->operations_noted++];
    fact = {first_index, second_index, was_odd, chosen, {}, {}, {}};
    fact.taken = note_values(facts, &multiset[1], taken);
    std::uint32_t* values = facts->values.get();  // null while nothing is noted
    const std::uint32_t* old_rest = values + before.first + kept;
    fact.dropped = {facts->values_used, dropped};
    std::merge(old_rest, old_rest + (before.count - kept), &multiset[1 + taken],
               &multiset[1 + multiset[0]], values + fact.dropped.first);
    facts->values_used += dropped;
    fact.result = note_values(facts, &after[1], count);
    return 0;
}

// Runs every operation in input order, noting each in *noted unless it is
// null.
[[nodiscard]] int run_operations(number_source* source, merge_state* state, merge_facts* noted,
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
        if (noted != nullptr) {
            status = note_operation(io, state, first_index, second_index, was_odd, chosen, noted);
            if (status != 0) {
                return status;
            }
        }
    }
    return 0;
}

// The whole run but the answer: reads the multisets, then runs every
// operation as its indices arrive. With facts, a picture's, notes the
// multisets and the operations unless the input is past the picture's
// limits, and the answer.
[[nodiscard]] int run_merge(console io, merge_state* state, merge_facts* facts) {
    number_source source{io.in, 0, false};
    int status = read_header(&source, state, io);
    if (status == 0 && facts != nullptr) {
        status = start_facts(io, state, facts);
    }
    if (status == 0) {
        status = read_multisets(&source, state, io);
    }
    if (status == 0 && facts != nullptr && facts->past_limit == merge_limit::none) {
        status = note_multisets(io, state, facts);
    }
    merge_facts* noted =
        facts != nullptr && facts->past_limit == merge_limit::none ? facts : nullptr;
    if (status == 0) {
        status = start_result(state, io);
    }
    if (status == 0) {
        status = run_operations(&source, state, noted, io);
    }
    if (status == 0 && read_failed(io.in)) {
        status = report_read_error(io);
    }
    if (status == 0 && noted != nullptr) {
        sum_all_count_unique(state->result.get(), &noted->sum, &noted->unique_count);
    }
    return status;
}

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
        for (; k <= new_count && i <= count1 && j <= count2; ++k) {
            if (first[i] <= second[j]) {
                merged[k] = first[i++];
            } else {
                merged[k] = second[j++];
            }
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

int multiset_merge_core(console streams, merge_facts* facts) {
    const console io = with_name(streams, multiset_merge_about.name);
    merge_state state{};
    int status = run_merge(io, &state, facts);
    if (status == 0 && facts == nullptr) {
        print_answer(io.out, state.result.get());
        status = finish_output(io);
    }
    release_state(&state);
    return status;
}

int run_multiset_merge(console io) {
    return multiset_merge_core(io, nullptr);
}
