#include "common/checked_alloc.hpp"

#include <cstddef>
#include <cstdint>

namespace {
std::uint64_t allocation_budget = unlimited_budget;

bool take_from_budget(std::uint64_t bytes) {
    if (bytes > std::numeric_limits<std::size_t>::max() || bytes > allocation_budget) {
        return false;
    }
    if (allocation_budget != unlimited_budget) {
        allocation_budget -= bytes;
    }
    return true;
}

}  // namespace

void set_allocation_budget(std::uint64_t bytes) {
    allocation_budget = bytes;
}

void* checked_malloc(std::uint64_t bytes) {
    if (!take_from_budget(bytes)) {
        return nullptr;
    }
    // malloc(0) may return null; one byte keeps null meaning failure only.
    return std::malloc(bytes == 0 ? 1 : static_cast<std::size_t>(bytes));
}

void* checked_realloc(void* block, std::uint64_t bytes) {
    if (!take_from_budget(bytes)) {
        return nullptr;
    }
    return std::realloc(block, bytes == 0 ? 1 : static_cast<std::size_t>(bytes));
}
