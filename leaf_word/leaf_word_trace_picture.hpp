// The picture entry point of leaf_word_trace: the picture of leaf_word
// (leaf_word_picture.hpp) under this program's name, without the trace.
#pragma once

#include "common/console.hpp"
#include "leaf_word/leaf_facts.hpp"

inline constexpr leaf_limits leaf_word_trace_picture_limits = leaf_picture_limits;

[[nodiscard]] int picture_leaf_word_trace(console io);
