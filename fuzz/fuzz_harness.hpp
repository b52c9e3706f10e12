// Runs one program in-process on the fuzzer's bytes and checks the rules
// every run must keep whatever the input: exit status 0 or 1; after status 1
// exactly one line "<program>: ..." on standard error; after status 0 nothing
// there, or one such line (a warning, as the election program gives for areas
// it cannot reach). A broken rule traps, so libFuzzer saves the input as a
// crash.
//
// Standard output is discarded (a cap of 0, common/memory_run.hpp): the trace
// programs print lines per step, and a kept copy would grow with them.
// Standard error is kept for the check; a program writes at most one line
// there.
// A picture entry point's output is kept too (run_one_picture): after status
// 0 it must be one JSON object on one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "common/memory_run.hpp"
#include "fuzz/json_check.hpp"

namespace fuzz {

// True when err holds exactly one line, ended by a newline, that starts with
// "<program>: ".
inline bool is_one_error_line(std::string_view err, std::string_view program) {
    if (err.size() < program.size() + 3 || err.substr(0, program.size()) != program ||
        err.substr(program.size(), 2) != ": ") {
        return false;
    }
    return err.find('\n') == err.size() - 1;
}

// shown: the stream that broke the rule (standard error, or the picture's
// output).
inline void fail(const char* program, const char* what, std::string_view shown) {
    std::fprintf(stderr, "%s: broken run rule: %s; the stream was:\n%.*s\n", program, what,
                 static_cast<int>(shown.size()), shown.data());
    __builtin_trap();
}

enum class output_kind { discarded, json_line };

// budget: the bytes the program may allocate in this run; beyond it its
// allocations fail and it must report "out of memory".
template <class run_fn>
int run_one(run_fn run, const char* program, const std::uint8_t* data, std::size_t size,
            std::uint64_t budget, output_kind output) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    set_allocation_budget(budget);
    const memory_run ran =
        run_in_memory(run, input, output == output_kind::discarded ? 0 : keep_all, keep_all);
    set_allocation_budget(unlimited_budget);

    const std::string_view err_text = ran.err.kept();
    if (ran.status != 0 && ran.status != 1) {
        fail(program, "exit status is neither 0 nor 1", err_text);
    }
    if (ran.status == 0 && !err_text.empty() && !is_one_error_line(err_text, program)) {
        fail(program, "status 0 with more than one line \"<program>: ...\"", err_text);
    }
    if (ran.status == 1 && !is_one_error_line(err_text, program)) {
        fail(program, "status 1 without exactly one line \"<program>: ...\"", err_text);
    }
    if (output == output_kind::json_line && ran.status == 0 &&
        !is_json_object_line(ran.out.kept())) {
        fail(program, "status 0 without one JSON object on one line", ran.out.kept());
    }
    return 0;
}

// A program's whole run.
template <class run_fn>
int run_one_input(run_fn run, const char* program, const std::uint8_t* data, std::size_t size,
                  std::uint64_t budget) {
    return run_one(run, program, data, size, budget, output_kind::discarded);
}

// A picture entry point's run.
template <class run_fn>
int run_one_picture(run_fn run, const char* program, const std::uint8_t* data, std::size_t size,
                    std::uint64_t budget) {
    return run_one(run, program, data, size, budget, output_kind::json_line);
}

}  // namespace fuzz
