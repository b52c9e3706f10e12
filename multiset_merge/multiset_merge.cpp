// multiset_merge: the merge, the parity and the count of distinct values the
// task names, and the core of multiset_merge_core.hpp run with no recorder,
// whose hooks compile away.
#include "multiset_merge/multiset_merge.hpp"

#include <cstdint>

#include "multiset_merge/multiset_merge_core.hpp"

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

int run_multiset_merge(console io) {
    no_merge_record recorder{};
    return run_multiset(io, &recorder);
}
