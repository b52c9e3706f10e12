// The shrinker's reductions of one instance as a list, one entry a kind of
// reduction (drop edges, set values to 0, ...), biggest first. A family's
// list is made for one instance: each entry's count is how many places the
// kind has in it, and its `apply` the instance reduced at one place, or
// nothing where the kind does not apply there. So the count and the places
// are worked out side by side, and what several places share (a tree's
// paths) is worked out once and captured by the entries that use it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

template <class family_instance>
struct reduction {
    std::size_t count;
    // For `input` the instance the list was made for, and index < count.
    std::function<std::optional<family_instance>(const family_instance& input, std::size_t index)>
        apply;
    const char* what;
};

template <class family_instance>
using reduction_list = std::vector<reduction<family_instance>>;
