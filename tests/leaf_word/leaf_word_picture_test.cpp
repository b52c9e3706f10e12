// The picture entry points of the three leaf-word builds, in-process: the
// exact JSON text on the example inputs, the stored lines and replacements in
// the order the run made them, the same error line as the program, the
// reason for a run too large to draw, and every allocation failing in turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "leaf_word/heap_tree.hpp"
#include "leaf_word/leaf_word_linked_picture.hpp"
#include "leaf_word/leaf_word_picture.hpp"
#include "leaf_word/leaf_word_trace_picture.hpp"
#include "tests/support/budget.hpp"
#include "tests/support/memory_run.hpp"

namespace {

struct picture_program {
    int (*picture)(console);
    const char* name;
};
const picture_program heap_builds[] = {{picture_leaf_word, "leaf_word"},
                                       {picture_leaf_word_trace, "leaf_word_trace"}};
const picture_program all_builds[] = {{picture_leaf_word, "leaf_word"},
                                      {picture_leaf_word_trace, "leaf_word_trace"},
                                      {picture_leaf_word_linked, "leaf_word_linked"}};

constexpr const char* position_key = ", \"position\": ";

// The heap builds' picture without its heap positions, which the linked
// build does not have.
std::string without_positions(std::string picture) {
    for (std::size_t at = picture.find(position_key); at != std::string::npos;
         at = picture.find(position_key, at)) {
        const std::size_t digits = at + std::strlen(position_key);
        picture.erase(at, picture.find_first_not_of("0123456789", digits) - at);
    }
    return picture;
}

// The member `name` of a picture: from its key to the end of its value.
std::string member(const std::string& picture, const std::string& name) {
    const std::size_t start = picture.find("\"" + name + "\": ");
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t end =
        picture.find(picture[start + name.size() + 4] == '[' ? "]" : "\"", start + name.size() + 5);
    return picture.substr(start, end + 1 - start);
}

// The heap index of a path: 1, doubled for L, doubled plus one for R.
unsigned long heap_index(const std::string& path) {
    unsigned long index = 1;
    for (const char c : path) {
        index = 2 * index + (c == 'R' ? 1 : 0);
    }
    return index;
}

// Every place a heap picture names has a position, the heap index of its
// path.
void expect_positions_match_paths(const std::string& picture) {
    const std::string path_key = "\"path\": \"";
    int places = 0;
    for (std::size_t at = picture.find(path_key); at != std::string::npos;
         at = picture.find(path_key, at + 1)) {
        const std::size_t path_start = at + path_key.size();
        const std::size_t path_end = picture.find('"', path_start);
        const std::string path = picture.substr(path_start, path_end - path_start);
        ASSERT_EQ(picture.compare(path_end + 1, std::strlen(position_key), position_key), 0)
            << picture.substr(at, 40);
        EXPECT_EQ(std::stoul(picture.substr(path_end + 1 + std::strlen(position_key))),
                  heap_index(path))
            << picture.substr(at, 40);
        ++places;
    }
    EXPECT_GT(places, 0) << picture;
}

const std::string example_input = "a\nb L\nc R\nd LL\n";
const std::string example_heap_picture =
    "{\"nodes\": [{\"path\": \"\", \"position\": 1, \"label\": \"a\", \"leaf\": false}, "
    "{\"path\": \"L\", \"position\": 2, \"label\": \"b\", \"leaf\": false}, "
    "{\"path\": \"R\", \"position\": 3, \"label\": \"c\", \"leaf\": true}, "
    "{\"path\": \"LL\", \"position\": 4, \"label\": \"d\", \"leaf\": true}], "
    "\"word\": \"dba\", \"word_path\": \"LL\", "
    "\"stores\": [{\"path\": \"\", \"position\": 1, \"label\": \"a\"}, "
    "{\"path\": \"L\", \"position\": 2, \"label\": \"b\"}, "
    "{\"path\": \"R\", \"position\": 3, \"label\": \"c\"}, "
    "{\"path\": \"LL\", \"position\": 4, \"label\": \"d\"}], "
    "\"replacements\": [{\"path\": \"R\", \"position\": 3, \"word\": \"ca\"}, "
    "{\"path\": \"LL\", \"position\": 4, \"word\": \"dba\"}]}\n";

TEST(leaf_word_picture, example_inputs) {
    const memory_run_result heap = run_in_memory(picture_leaf_word, example_input);
    EXPECT_EQ(heap.status, 0);
    EXPECT_EQ(heap.out, example_heap_picture);
    EXPECT_EQ(heap.err, "");
    // The linked build searches depth first: the leaf LL comes before R,
    // whose word "ca" then no longer replaces "dba".
    const memory_run_result linked = run_in_memory(picture_leaf_word_linked, example_input);
    EXPECT_EQ(linked.status, 0);
    EXPECT_EQ(
        linked.out,
        "{\"nodes\": [{\"path\": \"\", \"label\": \"a\", \"leaf\": false}, "
        "{\"path\": \"L\", \"label\": \"b\", \"leaf\": false}, "
        "{\"path\": \"R\", \"label\": \"c\", \"leaf\": true}, "
        "{\"path\": \"LL\", \"label\": \"d\", \"leaf\": true}], "
        "\"word\": \"dba\", \"word_path\": \"LL\", "
        "\"stores\": [{\"path\": \"\", \"label\": \"a\"}, {\"path\": \"L\", \"label\": \"b\"}, "
        "{\"path\": \"R\", \"label\": \"c\"}, {\"path\": \"LL\", \"label\": \"d\"}], "
        "\"replacements\": [{\"path\": \"LL\", \"word\": \"dba\"}]}\n");
    const memory_run_result trace = run_in_memory(picture_leaf_word_trace, "b L\na");
    EXPECT_EQ(trace.status, 0);
    EXPECT_EQ(trace.out,
              "{\"nodes\": [{\"path\": \"\", \"position\": 1, \"label\": \"a\", \"leaf\": false}, "
              "{\"path\": \"L\", \"position\": 2, \"label\": \"b\", \"leaf\": true}], "
              "\"word\": \"ba\", \"word_path\": \"L\", "
              "\"stores\": [{\"path\": \"L\", \"position\": 2, \"label\": \"b\"}, "
              "{\"path\": \"\", \"position\": 1, \"label\": \"a\"}], "
              "\"replacements\": [{\"path\": \"L\", \"position\": 2, \"word\": \"ba\"}]}\n");
}

// The stored lines in input order, the same in every build: a store that
// repeats the one before it (an empty line, the end of input after a
// newline) is left out, a path abandoned by a second label is no store.
TEST(leaf_word_picture, stores_in_input_order) {
    const struct {
        const char* input;
        const char* stores;
    } cases[] = {
        {"a\nb L\n\nL\n",  // a path going on after its newline
         "\"stores\": [{\"path\": \"\", \"label\": \"a\"}, {\"path\": \"L\", \"label\": \"b\"}, "
         "{\"path\": \"LL\", \"label\": \"b\"}]"},
        {"c\nb LLRa R\n",
         "\"stores\": [{\"path\": \"\", \"label\": \"c\"}, {\"path\": \"R\", \"label\": \"a\"}]"},
        {"a\nb\na",  // relabelled, the last line stored at the end of input
         "\"stores\": [{\"path\": \"\", \"label\": \"a\"}, {\"path\": \"\", \"label\": \"b\"}, "
         "{\"path\": \"\", \"label\": \"a\"}]"},
        {"b L\na\n",
         "\"stores\": [{\"path\": \"L\", \"label\": \"b\"}, {\"path\": \"\", \"label\": \"a\"}]"},
    };
    for (const auto& c : cases) {
        for (const picture_program& p : all_builds) {
            const memory_run_result result = run_in_memory(p.picture, c.input);
            EXPECT_EQ(result.status, 0) << p.name << " on " << c.input;
            EXPECT_EQ(member(without_positions(result.out), "stores"), c.stores)
                << p.name << " on " << c.input;
        }
    }
}

// The replacements in the order of each build's search: the heap builds
// scan level by level, the linked build depth first. Here the heap builds
// meet the leaf R ("ba") first, then LL ("baa", longer); the linked build
// meets LL first, and "ba", a proper prefix of "baa", replaces nothing.
TEST(leaf_word_picture, replacements_in_search_order) {
    const std::string input = "a\nb R\na L\nb LL\n";
    for (const picture_program& p : heap_builds) {
        const std::string out = run_in_memory(p.picture, input).out;
        EXPECT_EQ(member(out, "replacements"),
                  "\"replacements\": [{\"path\": \"R\", \"position\": 3, \"word\": \"ba\"}, "
                  "{\"path\": \"LL\", \"position\": 4, \"word\": \"baa\"}]")
            << p.name;
        EXPECT_EQ(member(out, "word_path"), "\"word_path\": \"LL\"") << p.name;
    }
    const std::string linked = run_in_memory(picture_leaf_word_linked, input).out;
    EXPECT_EQ(member(linked, "replacements"),
              "\"replacements\": [{\"path\": \"LL\", \"word\": \"baa\"}]");
    // Of equal leaf words the one met last stands: R, by index and depth first.
    for (const picture_program& p : all_builds) {
        EXPECT_EQ(member(run_in_memory(p.picture, "a\nb L\nb R\n").out, "word_path"),
                  "\"word_path\": \"R\"")
            << p.name;
    }
}

// A tree listed level by level, every node labelled: `levels` levels below
// the root, at most `nodes` nodes.
std::string listed_tree(int levels, int nodes) {
    std::string input;
    for (int i = 1; i <= nodes && i < 2 << levels; ++i) {
        char path[32];
        heap_path(static_cast<std::uint32_t>(i), path);
        input += std::string(1, static_cast<char>('a' + i % 26)) + " " + path + "\n";
    }
    return input;
}

// `count` stores at the root, each relabelling it.
std::string root_relabelled(int count) {
    std::string input;
    for (int i = 0; i < count; ++i) {
        input += i % 2 == 0 ? "a\n" : "b\n";
    }
    return input;
}

// A path of R down to `depth`, every node labelled.
std::string labelled_path(int depth) {
    std::string input = "a\n";
    for (int d = 1; d <= depth; ++d) {
        input += "c " + std::string(static_cast<std::size_t>(d), 'R') + "\n";
    }
    return input;
}

TEST(leaf_word_picture, heap_positions_are_the_trace_indices) {
    for (const std::string& input : {example_input, listed_tree(12, 300), listed_tree(8, 511)}) {
        for (const picture_program& p : heap_builds) {
            const memory_run_result result = run_in_memory(p.picture, input);
            ASSERT_EQ(result.status, 0) << p.name;
            expect_positions_match_paths(result.out);
        }
    }
}

// At each limit the picture is drawn; one past it, the reason is given, the
// first of depth, nodes, stores when several are passed.
TEST(leaf_word_picture, limits_and_too_large) {
    const std::string too_deep = "{\"too_large\": \"deeper than 12 levels\"}\n";
    const std::string too_many_nodes = "{\"too_large\": \"more than 511 labelled nodes\"}\n";
    const std::string too_many_stores = "{\"too_large\": \"more than 2048 stored lines\"}\n";
    const struct {
        const char* name;
        std::string input;
        std::string out;  // "" for a picture drawn
    } cases[] = {
        {"depth 12", labelled_path(12), ""},
        {"depth 13", labelled_path(13), too_deep},
        {"511 nodes", listed_tree(8, 511), ""},
        {"512 nodes", listed_tree(9, 512), too_many_nodes},
        {"2048 stores", root_relabelled(2048), ""},
        {"2049 stores", root_relabelled(2049), too_many_stores},
        {"2049 stores, depth 13", root_relabelled(2049) + labelled_path(13), too_deep},
        {"2049 stores, 512 nodes", root_relabelled(2049) + listed_tree(9, 512), too_many_nodes},
    };
    for (const auto& c : cases) {
        for (const picture_program& p : all_builds) {
            const memory_run_result result = run_in_memory(p.picture, c.input);
            EXPECT_EQ(result.status, 0) << p.name << ", " << c.name;
            EXPECT_EQ(result.err, "") << p.name << ", " << c.name;
            if (c.out.empty()) {
                EXPECT_EQ(result.out.rfind("{\"nodes\": [", 0), 0u) << p.name << ", " << c.name;
            } else {
                EXPECT_EQ(result.out, c.out) << p.name << ", " << c.name;
            }
        }
    }
}

TEST(leaf_word_picture, errors_as_the_program_gives_them) {
    for (const picture_program& p : all_builds) {
        const memory_run_result gap = run_in_memory(p.picture, "a\nb LL\n");
        EXPECT_EQ(gap.status, 1);
        EXPECT_EQ(gap.out, "");
        EXPECT_EQ(gap.err, std::string(p.name) + ": node L has no label but a node below it has\n");
    }
}

// The facts grow in blocks as a run adds to them; every allocation may fail.
TEST(leaf_word_picture, every_allocation_may_fail) {
    const std::string input = listed_tree(5, 40) + root_relabelled(20);
    for (const picture_program& p : all_builds) {
        const memory_run_result full = run_in_memory(p.picture, input);
        ASSERT_EQ(full.status, 0) << p.name;
        sweep_budgets(p.picture, p.name, input, {full.out, ""}, 4);
    }
}

}  // namespace
