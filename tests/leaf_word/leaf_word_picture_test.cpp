// The picture entry points of the three leaf-word builds, in-process: the
// exact JSON text on the example inputs, the same error line as the program,
// and the answer for a tree too large to draw.
#include <gtest/gtest.h>

#include <string>

#include "leaf_word/leaf_word_linked_picture.hpp"
#include "leaf_word/leaf_word_picture.hpp"
#include "leaf_word/leaf_word_trace_picture.hpp"
#include "tests/support/memory_run.hpp"

namespace {

const std::string example_picture =
    "{\"nodes\": [{\"path\": \"\", \"label\": \"a\", \"leaf\": false}, "
    "{\"path\": \"L\", \"label\": \"b\", \"leaf\": false}, "
    "{\"path\": \"R\", \"label\": \"c\", \"leaf\": true}, "
    "{\"path\": \"LL\", \"label\": \"d\", \"leaf\": true}], "
    "\"word\": \"dba\", \"word_path\": \"LL\"}\n";

TEST(leaf_word_picture, example_inputs) {
    const memory_run_result heap = run_in_memory(picture_leaf_word, "a\nb L\nc R\nd LL\n");
    EXPECT_EQ(heap.status, 0);
    EXPECT_EQ(heap.out, example_picture);
    EXPECT_EQ(heap.err, "");
    const memory_run_result linked = run_in_memory(picture_leaf_word_linked, "a\nb L\nc R\nd LL\n");
    EXPECT_EQ(linked.status, 0);
    EXPECT_EQ(linked.out, example_picture);
    const memory_run_result trace = run_in_memory(picture_leaf_word_trace, "b L\na");
    EXPECT_EQ(trace.status, 0);
    EXPECT_EQ(trace.out,
              "{\"nodes\": [{\"path\": \"\", \"label\": \"a\", \"leaf\": false}, "
              "{\"path\": \"L\", \"label\": \"b\", \"leaf\": true}], "
              "\"word\": \"ba\", \"word_path\": \"L\"}\n");
}

// Of equal leaf words the one met last stands: R, by index and depth first.
TEST(leaf_word_picture, equal_words_name_the_last_leaf_met) {
    const memory_run_result heap = run_in_memory(picture_leaf_word, "a\nb L\nb R\n");
    const memory_run_result linked = run_in_memory(picture_leaf_word_linked, "a\nb L\nb R\n");
    const std::string tail = "\"word\": \"ba\", \"word_path\": \"R\"}\n";
    EXPECT_EQ(heap.out.substr(heap.out.size() - tail.size()), tail);
    EXPECT_EQ(linked.out.substr(linked.out.size() - tail.size()), tail);
}

TEST(leaf_word_picture, errors_and_large_trees) {
    std::string deep;  // 14 levels, every node labelled
    for (int depth = 0; depth <= 13; ++depth) {
        deep += "a " + std::string(static_cast<std::size_t>(depth), 'L') + "\n";
    }
    std::string wide;  // 512 labelled nodes within 9 levels
    for (int i = 1; i <= 512; ++i) {
        std::string path;
        for (int bit = 31 - __builtin_clz(static_cast<unsigned>(i)) - 1; bit >= 0; --bit) {
            path += ((i >> bit) & 1) == 0 ? 'L' : 'R';
        }
        wide += "a " + path + "\n";
    }
    struct program {
        int (*picture)(console);
        const char* name;
    };
    for (const program p : {program{picture_leaf_word, "leaf_word"},
                            program{picture_leaf_word_trace, "leaf_word_trace"},
                            program{picture_leaf_word_linked, "leaf_word_linked"}}) {
        const memory_run_result gap = run_in_memory(p.picture, "a\nb LL\n");
        EXPECT_EQ(gap.status, 1);
        EXPECT_EQ(gap.out, "");
        EXPECT_EQ(gap.err, std::string(p.name) + ": node L has no label but a node below it has\n");
        EXPECT_EQ(run_in_memory(p.picture, deep).out,
                  "{\"too_large\": \"deeper than 12 levels\"}\n");
        EXPECT_EQ(run_in_memory(p.picture, wide).out,
                  "{\"too_large\": \"more than 511 labelled nodes\"}\n");
    }
}

}  // namespace
