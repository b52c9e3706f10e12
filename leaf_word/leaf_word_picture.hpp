// The picture entry point of leaf_word: the same input, code and checks, and
// instead of the answer one JSON object with the run's facts
// (picture_json.hpp). Status 0, or 1 after the same error line.
#pragma once

#include "common/console.hpp"
#include "leaf_word/leaf_facts.hpp"

inline constexpr leaf_limits leaf_word_picture_limits = leaf_picture_limits;

[[nodiscard]] int picture_leaf_word(console io);

// The picture of both heap builds, under the name io carries.
[[nodiscard]] int picture_heap_tree(console io);
