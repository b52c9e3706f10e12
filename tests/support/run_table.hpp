// A table of in-process runs: every case names its input and the exit
// status, standard output and standard error its run must give.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/memory_run.hpp"

// A case of a table: what it shows, its input, and what its run must give.
struct run_case {
    const char* what;
    std::string input;
    int status;
    const char* out;
    const char* err;
};

// `piece` `times` times over, for inputs at or past a limit.
[[nodiscard]] inline std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Runs `run` on the input of each case (any record with input, status, out
// and err) and compares all three, naming the input of a case that differs.
template <class run_fn, class case_table>
void expect_runs(run_fn run, const case_table& cases) {
    for (const auto& c : cases) {
        const memory_run_result result = run_in_memory(run, c.input);
        EXPECT_EQ(result.status, c.status) << c.input;
        EXPECT_EQ(result.out, c.out) << c.input;
        EXPECT_EQ(result.err, c.err) << c.input;
    }
}
