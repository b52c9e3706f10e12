#include "common/checked_alloc.hpp"

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

// Large blocks (tables, trees, adjacency storage) are filled page by page or
// walked at random; with 4 KiB pages every new page is a fault and most random
// accesses miss the TLB. Asking for transparent huge pages on such a block
// cuts both. It shows most where a round visits millions of areas and their
// nodes in blocks of hundreds of megabytes (the large star, area_star).
// Only a hint: where there are no huge pages nothing changes.
void advise_huge_pages([[maybe_unused]] void* block, [[maybe_unused]] std::uint64_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // All pages of the block, its header included: a large block is a mapping
    // of its own, and advising the whole of it keeps the mapping in one piece,
    // so realloc can still grow it in place with mremap instead of copying.
    constexpr std::uintptr_t page = 4096;
    constexpr std::uint64_t least = std::uint64_t{4} << 20;
    if (block == nullptr || bytes < least) {
        return;
    }
    const auto first = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes + page - 1) & ~(page - 1);
    static_cast<void>(madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE));
#endif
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
    void* block = std::malloc(bytes == 0 ? 1 : static_cast<std::size_t>(bytes));
    advise_huge_pages(block, bytes);
    return block;
}

void* checked_realloc(void* block, std::uint64_t bytes) {
    if (!take_from_budget(bytes)) {
        return nullptr;
    }
    void* moved = std::realloc(block, bytes == 0 ? 1 : static_cast<std::size_t>(bytes));
    advise_huge_pages(moved, bytes);
    return moved;
}
