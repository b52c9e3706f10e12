// The picture entry points of both heap builds, leaf_word and leaf_word_trace:
// the same input, code and checks, and instead of the answer one JSON object
// with the run's facts (picture_json.hpp). Status 0, or 1 after the same
// error line. leaf_word_trace's is leaf_word's under its own name: the trace
// is text, and the picture draws the same tree.
#pragma once

#include "common/console.hpp"
#include "leaf_word/leaf_facts.hpp"

inline constexpr leaf_limits leaf_word_picture_limits = leaf_picture_limits;
inline constexpr leaf_limits leaf_word_trace_picture_limits = leaf_picture_limits;

[[nodiscard]] int picture_leaf_word(console io);
[[nodiscard]] int picture_leaf_word_trace(console io);
