// Blocks whose final size is a count read from the input. Such a block grows
// as the input delivers its contents, doubling from a small first size up to
// exactly the count, so a huge count with nothing behind it never reserves
// more than the data read so far.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/checked_alloc.hpp"

// Reallocates *block to count elements. On failure the block keeps its
// contents and its owner, and false is returned.
template <class T>
[[nodiscard]] bool resize_block(heap_ptr<T[]>* block, std::uint64_t count) {
    T* resized = reallocate_array(block->get(), count);
    if (resized == nullptr) {
        return false;
    }
    // realloc has moved or kept the old block; only the new pointer is valid.
    static_cast<void>(block->release());
    block->reset(resized);
    return true;
}

// Grows *block from *capacity elements to twice as many, or to `first` while
// it is smaller, but never past `limit`, the count the input gave. The caller
// grows only while *capacity < limit.
template <class T>
[[nodiscard]] bool grow_block(heap_ptr<T[]>* block, std::uint64_t* capacity, std::uint64_t limit,
                              std::uint64_t first) {
    const std::uint64_t doubled = *capacity > limit / 2 ? limit : *capacity * 2;
    const std::uint64_t wanted = std::min(limit, std::max(first, doubled));
    if (!resize_block(block, wanted)) {
        return false;
    }
    *capacity = wanted;
    return true;
}
