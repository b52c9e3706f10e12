// The one door for heap memory in the programs. Sizes are computed in 64 bits
// and checked for overflow, so a count read from the input can never wrap
// into a small allocation. A failure returns null; the caller reports
// "<program>: out of memory" and exits with status 1.
//
// The budget lets a fuzz target cap the bytes one run may take, so huge
// counts exercise the out-of-memory path instead of the fuzzer's own limit.
// Production never sets it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

inline constexpr std::uint64_t unlimited_budget = std::numeric_limits<std::uint64_t>::max();

// Bytes that checked_malloc and checked_realloc may still grant in this run.
void set_allocation_budget(std::uint64_t bytes);

[[nodiscard]] void* checked_malloc(std::uint64_t bytes);
// Like realloc: on failure the old block stays valid and owned by the caller.
[[nodiscard]] void* checked_realloc(void* block, std::uint64_t bytes);

// count elements of T, or null when count * sizeof(T) overflows or memory is short.
template <class T>
[[nodiscard]] T* allocate_array(std::uint64_t count) {
    if (count > std::numeric_limits<std::uint64_t>::max() / sizeof(T)) {
        return nullptr;
    }
    return static_cast<T*>(checked_malloc(count * sizeof(T)));
}

template <class T>
[[nodiscard]] T* reallocate_array(T* block, std::uint64_t count) {
    if (count > std::numeric_limits<std::uint64_t>::max() / sizeof(T)) {
        return nullptr;
    }
    return static_cast<T*>(checked_realloc(block, count * sizeof(T)));
}

struct free_deleter {
    void operator()(void* block) const noexcept { std::free(block); }
};

// Owner of a block from checked_malloc; T is usually an array type, T[].
template <class T>
using heap_ptr = std::unique_ptr<T, free_deleter>;
