// leaf_word_trace: leaf_word with a step-by-step trace of the reading, the
// leaf checks, the leaf flags and the search before the answer.
#pragma once

#include "common/console.hpp"

[[nodiscard]] int run_leaf_word_trace(console io);
