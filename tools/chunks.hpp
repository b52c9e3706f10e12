// The removal schedule the shrinker tries on every list of an input's
// structure, biggest first, as delta debugging does: the whole list, then
// halves, then quarters, ... down to single elements, each chunk size at
// every offset.
#pragma once

#include <cstddef>
#include <vector>

struct index_span {
    std::size_t begin;
    std::size_t end;  // one past the last
};

// How many chunks the schedule of a list of n elements has.
[[nodiscard]] inline std::size_t chunk_count(std::size_t n) {
    std::size_t total = 0;
    for (std::size_t size = n; size != 0; size /= 2) {
        total += (n + size - 1) / size;
        if (size == 1) {
            break;
        }
    }
    return total;
}

// The index-th chunk of the schedule (index < chunk_count(n)).
[[nodiscard]] inline index_span chunk_at(std::size_t n, std::size_t index) {
    for (std::size_t size = n;; size /= 2) {
        const std::size_t here = (n + size - 1) / size;
        if (index < here || size == 1) {
            const std::size_t begin = index * size;
            return {begin, begin + size < n ? begin + size : n};
        }
        index -= here;
    }
}

template <class T>
[[nodiscard]] std::vector<T> without_span(const std::vector<T>& items, index_span span) {
    std::vector<T> kept;
    kept.reserve(items.size() - (span.end - span.begin));
    kept.insert(kept.end(), items.begin(), items.begin() + static_cast<std::ptrdiff_t>(span.begin));
    kept.insert(kept.end(), items.begin() + static_cast<std::ptrdiff_t>(span.end), items.end());
    return kept;
}

// Walks a flat index through consecutive groups of reductions:
// `take(count)` is true when the index falls in the next `count`, and leaves
// the index relative to that group; otherwise it skips past them.
struct candidate_walk {
    std::size_t index;
    [[nodiscard]] bool take(std::size_t count) {
        if (index < count) {
            return true;
        }
        index -= count;
        return false;
    }
};
