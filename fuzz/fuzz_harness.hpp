// Runs one program in-process on the fuzzer's bytes and checks the rules
// every run must keep whatever the input: exit status 0 or 1; after status 1
// exactly one line "<program>: ..." on standard error; after status 0 nothing
// there, or one such line (a warning, as the election program gives for areas
// it cannot reach). A broken rule traps, so libFuzzer saves the input as a
// crash.
//
// Standard output goes to a sink that discards it: the trace programs print
// lines per step, and a memory stream would grow with them. Standard error is
// kept in memory for the check; a program writes at most one line there.
// A picture entry point's output is kept too (run_one_picture): after status
// 0 it must be one JSON object on one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"
#include "fuzz/json_check.hpp"

namespace fuzz {

inline ssize_t discard_write(void*, const char*, std::size_t size) {
    return static_cast<ssize_t>(size);
}

inline std::FILE* open_discard_sink() {
    cookie_io_functions_t functions{};
    functions.write = discard_write;
    return fopencookie(nullptr, "w", functions);
}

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
    // fmemopen wants a writable buffer; it reads a size of 0 as an empty stream.
    char* input = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    if (size != 0) {
        std::memcpy(input, data, size);
    }
    std::FILE* in = fmemopen(input, size, "r");
    char* out_data = nullptr;
    std::size_t out_size = 0;
    std::FILE* out = output == output_kind::discarded ? open_discard_sink()
                                                      : open_memstream(&out_data, &out_size);
    char* err_data = nullptr;
    std::size_t err_size = 0;
    std::FILE* err = open_memstream(&err_data, &err_size);
    if (in == nullptr || out == nullptr || err == nullptr) {
        std::fprintf(stderr, "%s: cannot open the in-memory streams\n", program);
        std::abort();
    }

    set_allocation_budget(budget);
    const int status = run(console{in, out, err});
    set_allocation_budget(unlimited_budget);

    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    const std::string_view err_text(err_data, err_size);
    if (status != 0 && status != 1) {
        fail(program, "exit status is neither 0 nor 1", err_text);
    }
    if (status == 0 && !err_text.empty() && !is_one_error_line(err_text, program)) {
        fail(program, "status 0 with more than one line \"<program>: ...\"", err_text);
    }
    if (status == 1 && !is_one_error_line(err_text, program)) {
        fail(program, "status 1 without exactly one line \"<program>: ...\"", err_text);
    }
    if (output == output_kind::json_line && status == 0 &&
        !is_json_object_line(std::string_view(out_data, out_size))) {
        fail(program, "status 0 without one JSON object on one line",
             std::string_view(out_data, out_size));
    }
    std::free(out_data);
    std::free(err_data);
    std::free(input);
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
