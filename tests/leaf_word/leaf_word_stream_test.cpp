// The leaf-word builds on streams that fail, in-process: a trace whose
// output fails stops soon after with the write error, whichever step is
// printing; in the linked build a read error at the end of input is reported
// as such even where the last lines would also run out of memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "leaf_word/heap_tree.hpp"
#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/leaf_word_trace.hpp"
#include "tests/support/failing_streams.hpp"

namespace {

// A path of labelled nodes down to `depth`, the deepest first: the root's
// line then checks the whole heap below it.
std::string labelled_chain(int depth) {
    std::string input = "z " + std::string(static_cast<std::size_t>(depth), 'L') + "\n";
    for (int d = 0; d < depth; ++d) {
        input += static_cast<char>('a' + d % 25);
        if (d != 0) {
            input += ' ';
            input.append(static_cast<std::size_t>(d), 'L');
        }
        input += '\n';
    }
    return input;
}

// Every node down to `depth`, level by level: thousands of leaves to search.
std::string full_tree(int depth) {
    std::string input;
    for (std::uint32_t i = 1; i < 2u << depth; ++i) {
        char path[32];
        heap_path(i, path);
        input += std::string("a ") + path + "\n";
    }
    return input;
}

// The input of leaf_word's deep case depth_22 (tests/leaf_word/deep/):
// "b", 21 lines "L", each going on below the last, and "c" with 22 L.
// Traced, most of its output is the dump of 2^23 leaf flags.
std::string depth_22() {
    std::string input = "b\n";
    for (int i = 0; i < 21; ++i) {
        input += "L\n";
    }
    return input + "c " + std::string(22, 'L');
}

// Traces of megabytes, the output failing while each step prints: the run
// stops with the write error, and what was printed before the failure is the
// start of the trace, up into the step named by `marker`.
TEST(leaf_word_stream, trace_stops_soon_after_its_output_fails) {
    const struct {
        const char* name;
        std::string input;
        std::size_t accept;
        const char* marker;
    } cases[] = {
        {"labels", std::string(100000, 'a'), 16 << 10, "\nLabel: a\n"},
        {"spaces before the first label", std::string(100000, ' ') + "a", 16 << 10,
         "Branches to reach position: "},
        {"check_for_leaves over a depth of 18", labelled_chain(18), 16 << 10,
         "current position = "},
        {"the store at the end of input", "z " + std::string(18, 'L') + "\na", 16 << 10,
         "current position = "},
        {"the dump", depth_22(), 16 << 10, "Tree:\n"},
        {"the search", full_tree(12), 1 << 20, "Start from tree["},
    };
    for (const auto& c : cases) {
        std::string input = c.input;
        failing_sink sink{c.accept, {}};
        std::FILE* out = open_failing_sink(&sink);
        const stream_run result =
            run_on_streams(run_leaf_word_trace, fmemopen(input.data(), input.size(), "r"), out);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.err, "leaf_word_trace: cannot write standard output\n") << c.name;
        EXPECT_EQ(sink.taken.rfind("Start reading in elements:\n", 0), 0u) << c.name;
        EXPECT_NE(sink.taken.find(c.marker), std::string::npos) << c.name;
        // The failed write, and at most one more: the buffer's rest at close.
        EXPECT_GE(sink.failed_writes, 1) << c.name;
        EXPECT_LE(sink.failed_writes, 2) << c.name;
    }
}

// The linked build walks its last lines once the input has ended. A read
// error ends the input too, and is what the error line names, even where the
// walk would also have run out of nodes.
TEST(leaf_word_stream, linked_read_error_wins_over_the_last_walk) {
    const struct {
        std::uint64_t node_limit;
        bool read_fails;
        const char* err;
    } cases[] = {
        {1, true, "leaf_word_linked: cannot read standard input\n"},
        {1, false, "leaf_word_linked: out of memory\n"},
        {2, true, "leaf_word_linked: cannot read standard input\n"},
        {2, false, ""},
    };
    for (const auto& c : cases) {
        failing_source source{"a\nb L\n", std::string::npos, c.read_fails};
        std::FILE* in = open_failing_source(&source);
        char* out_data = nullptr;
        std::size_t out_size = 0;
        const stream_run result = run_on_streams(
            [&c](console io) { return run_leaf_word_linked_limited(io, c.node_limit); }, in,
            open_memstream(&out_data, &out_size));
        EXPECT_EQ(result.status, c.err[0] == 0 ? 0 : 1) << c.node_limit << " " << c.read_fails;
        EXPECT_EQ(result.err, c.err) << c.node_limit << " " << c.read_fails;
        EXPECT_EQ(std::string(out_data, out_size), c.err[0] == 0 ? "ba" : "");
        std::free(out_data);
    }
}

}  // namespace
