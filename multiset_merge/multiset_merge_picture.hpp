// The picture entry point of multiset_merge: what the program computed, as
// data for a drawing, from the same reading and the same checks.
#pragma once

#include "common/console.hpp"
#include "multiset_merge/multiset_merge.hpp"

// The largest input a picture shows; past it the picture is
// {"too_large": "<why>"}.
inline constexpr merge_limits multiset_merge_picture_limits{50, 50, 100};

// Reads the input as run_multiset_merge does (the same error line and status
// 1 on input it cannot answer) and writes one JSON object and a newline to
// io.out instead of the answer: the size limit, the multisets in input order,
// for every operation its two indices, the parity of the result before it,
// the index chosen, the values the merge took and the values the cap
// dropped, and the result after it, and last the answer, the sum and the
// distinct count of the final result. Returns the exit status.
[[nodiscard]] int picture_multiset_merge(console io);
