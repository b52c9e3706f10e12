// The heap-indexed core of leaf_word and leaf_word_trace (heap_tree.cpp): one
// whole run, from the input to the answer, calling the hooks of
// trace_hooks.hpp at the points where leaf_word_trace prints.
//
// Each of the two programs compiles heap_tree.cpp for its own hooks
// (LEAF_WORD_HEAP_HOOKS, leaf_word/CMakeLists.txt), so that leaf_word holds
// no trace code.
#pragma once

#include "common/console.hpp"
#include "leaf_word/leaf_facts.hpp"

// Reads the tree, checks it and searches its leaves for the largest leaf
// word. Without facts it prints that word, the program's answer; given a
// record it fills *facts for a picture instead and prints no answer. Returns
// the exit status, after the one error line when the run fails; once the
// trace's output is lost the run stops with the write error.
template <class trace_hooks>
[[nodiscard]] int run_heap_tree(console io, const trace_hooks* trace, leaf_facts* facts);
