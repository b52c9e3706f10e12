// The programs of the suite, written once: every fact about a program that
// more than its own folder needs. The tools (tools/tool_programs.cpp), the
// browser playground's module (web/playground.cpp, which hands the page its
// registry from here), the fuzz targets and the tests read this table;
// CMake only makes each program's targets, install rules and tests
// (add_suite_program in the program's folder).
//
// SUITE_PROGRAMS(X) calls X once a program, in the order every list shows
// them, with the columns
//   name        the command, an identifier (#name is its text)
//   folder      the folder that holds its sources and its tests' tests/<folder>
//   title       what it does, as the NAME line of its manual page says it
//   about       its --help and --version text (program_about)
//   run         the console program's entry point: int (console)
//   picture     the playground's picture entry point: int (console)
//   limits      the picture's limits record, which the page is handed
//   family      the kind of input the tools generate and shrink:
//               area, leaf, submatrix or multiset (tools/tool_programs.hpp)
//   max_size    the largest --size of the tools
//   leaf        the leaf-word builds' generator rules, in parentheses
//               (tools/leaf_input.hpp's leaf_rules; zeros for other families)
// A reader expands only the columns it names, so a tool links no picture and
// a fuzz target only its own program.
#pragma once

#include "area_election/area_election.hpp"
#include "area_election/area_election_picture.hpp"
#include "leaf_word/heap_tree.hpp"
#include "leaf_word/leaf_word.hpp"
#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/leaf_word_linked_picture.hpp"
#include "leaf_word/leaf_word_picture.hpp"
#include "leaf_word/leaf_word_trace.hpp"
#include "leaf_word/leaf_word_trace_picture.hpp"
#include "multiset_merge/multiset_merge.hpp"
#include "multiset_merge/multiset_merge_picture.hpp"
#include "submatrix_classes/submatrix_classes.hpp"
#include "submatrix_classes/submatrix_classes_picture.hpp"

// The heap-indexed builds hold paths of at most heap_max_depth letters, and
// leaf_word's sizes, its depths, go up to it. Their `deep` shape starts near
// the limit for leaf_word, whose cost is its arrays; the trace of
// leaf_word_trace doubles with every level, so it starts lower. The linked
// build has no limit, and its deep paths start at the heap builds' limit and
// go far past it: from size 100 on they grow with the square of the size, to
// a million levels at the largest size, where a walk that recurses once a
// level runs out of stack.
// clang-format off
#define SUITE_PROGRAMS(X)                                                                     \
    X(area_election, area_election,                                                           \
      "elections spreading over a graph of areas under two voting rules",                     \
      area_election_about, run_area_election, picture_area_election,                          \
      area_election_picture_limits, area, 100'000, (0, 0, 0, 0, 0))                           \
    X(leaf_word, leaf_word,                                                                   \
      "the largest word read from a leaf up to the root of a lettered binary tree",           \
      leaf_word_about, run_leaf_word, picture_leaf_word,                                      \
      leaf_word_picture_limits, leaf, heap_max_depth, (heap_max_depth, 12, 2, 0, 0))          \
    X(leaf_word_trace, leaf_word,                                                             \
      "the largest leaf-to-root word of a lettered binary tree, with a trace of every step",  \
      leaf_word_trace_about, run_leaf_word_trace, picture_leaf_word_trace,                    \
      leaf_word_trace_picture_limits, leaf, 20, (heap_max_depth, 10, 1, 0, 0))                \
    X(leaf_word_linked, leaf_word,                                                            \
      "the largest leaf-to-root word of a lettered binary tree, over linked nodes",           \
      leaf_word_linked_about, run_leaf_word_linked, picture_leaf_word_linked,                 \
      leaf_word_linked_picture_limits, leaf, 200,                                             \
      (no_depth_limit, heap_max_depth, 15, 100, 100))                                         \
    X(submatrix_classes, submatrix_classes,                                                   \
      "rectangle sums of a square matrix, grouped into classes of equal sums",                \
      submatrix_classes_about, run_submatrix_classes, picture_submatrix_classes,              \
      submatrix_classes_picture_limits, submatrix, 1'000, (0, 0, 0, 0, 0))                    \
    X(multiset_merge, multiset_merge,                                                         \
      "parity-driven, size-capped merges of multisets of unsigned integers",                  \
      multiset_merge_about, run_multiset_merge, picture_multiset_merge,                       \
      multiset_merge_picture_limits, multiset, 100'000, (0, 0, 0, 0, 0))
// clang-format on

// The parenthesised leaf column as the members of a braced list.
#define SUITE_UNPARENTHESISE(...) __VA_ARGS__

// The columns every reader that runs programs in-process wants.
struct suite_program {
    const char* name;
    const char* title;
    const program_about* about;
    int (*run)(console);
};

#define SUITE_RUN_ENTRY(name, folder, title, about, run, ...) {#name, title, &about, run},
inline constexpr suite_program suite_program_table[] = {SUITE_PROGRAMS(SUITE_RUN_ENTRY)};
#undef SUITE_RUN_ENTRY
