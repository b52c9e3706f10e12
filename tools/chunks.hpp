// The removal schedule the shrinker tries on every list of an input's
// structure, biggest first, as delta debugging does: the whole list, then
// halves, then quarters, ... down to single elements, each chunk size at
// every offset.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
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

// Walks a flat candidate index through consecutive groups of candidates:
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

// `input` with `value` put in each element that `span` covers, or nothing when
// every one of them holds it already. The span counts through the lists that
// `lists(copy)` gives, one after another (a std::span of one list, or a list
// of lists), and `part` picks what of an element takes the value (a member
// pointer, or std::identity for the element itself).
template <class instance_type, class lists_fn, class part_fn, class value_type>
[[nodiscard]] std::optional<instance_type> with_span_set(const instance_type& input,
                                                         index_span span, lists_fn lists,
                                                         part_fn part, const value_type& value) {
    const auto each = [span](auto&& all, auto&& visit) {
        std::size_t first = 0;  // the place in the span of the list's first element
        for (auto& list : all) {
            const std::size_t end = std::min(span.end, first + list.size());
            for (std::size_t i = std::max(span.begin, first); i < end; ++i) {
                visit(list[i - first]);
            }
            first += list.size();
        }
    };
    bool changes = false;
    each(lists(input),
         [&](const auto& element) { changes = changes || std::invoke(part, element) != value; });
    if (!changes) {
        return std::nullopt;
    }
    instance_type changed = input;
    each(lists(changed), [&](auto& element) { std::invoke(part, element) = value; });
    return changed;
}
