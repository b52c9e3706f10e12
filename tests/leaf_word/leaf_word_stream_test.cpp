// The leaf-word builds on streams that fail, in-process: a trace whose
// output fails stops soon after with the write error, whichever step is
// printing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "leaf_word/leaf_word_trace.hpp"

namespace {

// An output that takes writes until they would pass `accept` bytes, and
// fails every write from then on, as a full disk or a closed pipe does.
struct failing_sink {
    std::size_t accept;
    std::string taken;
    int failed_writes = 0;
};

ssize_t write_then_fail(void* cookie, const char* data, std::size_t size) {
    auto* sink = static_cast<failing_sink*>(cookie);
    if (sink->failed_writes != 0 || sink->taken.size() + size > sink->accept) {
        ++sink->failed_writes;
        errno = ENOSPC;
        return -1;
    }
    sink->taken.append(data, size);
    return static_cast<ssize_t>(size);
}

struct outcome {
    int status;
    std::string err;
};

// Runs `run` on the two streams with standard error kept in memory; closes
// all three, so that what the output still buffered is written, or fails.
template <class run_fn>
outcome run_on_streams(run_fn run, std::FILE* in, std::FILE* out) {
    char* err_data = nullptr;
    std::size_t err_size = 0;
    std::FILE* err = open_memstream(&err_data, &err_size);
    const int status = run(console{in, out, err});
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    outcome result{status, std::string(err_data, err_size)};
    std::free(err_data);
    return result;
}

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
    for (unsigned i = 1; i < 2u << depth; ++i) {
        std::string path;
        for (int bit = 31 - __builtin_clz(i) - 1; bit >= 0; --bit) {
            path += ((i >> bit) & 1) == 0 ? 'L' : 'R';
        }
        input += "a " + path + "\n";
    }
    return input;
}

// The case depth_22 of tests/leaf_word/deep/, whose trace is the longest of
// the case tables, most of it the dump of 2^23 leaf flags: "b", 21 lines "L",
// each going on below the last, and "c" with 22 L.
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
        std::FILE* out = fopencookie(&sink, "w", {nullptr, write_then_fail, nullptr, nullptr});
        const outcome result =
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

}  // namespace
