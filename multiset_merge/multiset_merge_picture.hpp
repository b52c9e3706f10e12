// The picture entry point of multiset_merge: what the program computed, as
// data for a drawing, from the same reading and the same checks.
#pragma once

#include "common/console.hpp"
#include "common/picture_limit.hpp"

inline constexpr picture_limit multiset_merge_most_multisets{"multisets", 50, "more than ",
                                                             " multisets"};
inline constexpr picture_limit multiset_merge_most_values{"values", 50, "a multiset of more than ",
                                                          " values"};
inline constexpr picture_limit multiset_merge_most_operations{"operations", 100, "more than ",
                                                              " operations"};
inline constexpr picture_limit multiset_merge_picture_limits[] = {
    multiset_merge_most_multisets, multiset_merge_most_values, multiset_merge_most_operations};

// Reads the input as run_multiset_merge does (the same error line and status
// 1 on input it cannot answer) and writes one JSON object and a newline to
// io.out instead of the answer: the size limit, the multisets in input order,
// and for every operation its two indices, the parity of the result before
// it, the index chosen and the result after the cap. Input larger than a
// picture can show gets {"too_large": "<why>"}. Returns the exit status.
[[nodiscard]] int picture_multiset_merge(console io);
