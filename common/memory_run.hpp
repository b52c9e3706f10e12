// Running a program's entry point in this process on in-memory streams: the
// tests, the fuzz targets, the tools' reference runs and the browser
// playground all run the programs this way.
//
// The input is read in place from the caller's bytes through a cookie
// stream. fmemopen, the obvious other way, takes a writable buffer even for
// reading (so every caller copied its input once, and the input of a large
// case twice), and C libraries have not agreed on what it does with a size
// of 0; the cookie reader needs no copy, and 0 bytes are an empty stream.
//
// Each output stream goes to an output_capture (common/output_capture.hpp):
// the first `cap` bytes are kept, past the cap only their count and a hash
// (and for the playground the last bytes); a cap of 0 keeps nothing but the
// count, for an output too long to keep and of no interest (a trace under a
// fuzzer). Every write is reported done, so the status is the one the
// program has on the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "common/console.hpp"
#include "common/output_capture.hpp"

// What a run has yet to read of its input.
struct memory_input {
    std::string_view rest;
};

// Streams over those records, which must outlive them; null when the stream
// cannot be opened, for lack of memory.
[[nodiscard]] std::FILE* open_memory_input(memory_input& input);
[[nodiscard]] std::FILE* open_capture_stream(output_capture& capture);

// The stream, or, for a null one, a line on stderr and abort: a lack of
// memory in this process that no test, fuzz target or tool can help.
[[nodiscard]] std::FILE* opened(std::FILE* stream);
[[noreturn]] void no_memory_stream();

// A cap that keeps every byte.
inline constexpr std::size_t keep_all = SIZE_MAX;

struct memory_run {
    int status;
    output_capture out;
    output_capture err;
};

// Runs `run` on the input with standard error caught in err and standard
// output going to `out`, which the caller closes.
template <class run_fn>
int run_into(run_fn run, std::string_view input, std::FILE* out, output_capture& err) {
    memory_input cursor{input};
    std::FILE* in = opened(open_memory_input(cursor));
    std::FILE* err_stream = opened(open_capture_stream(err));
    const int status = run(console{in, out, err_stream});
    std::fclose(in);
    std::fclose(err_stream);
    return status;
}

// Runs `run` on the input with both outputs caught in the two captures, its
// tails put in order; no status when a stream cannot be opened, for lack of
// memory, and then nothing ran.
template <class run_fn>
[[nodiscard]] std::optional<int> run_captured(run_fn run, std::string_view input,
                                              output_capture& out, output_capture& err) {
    memory_input cursor{input};
    std::FILE* streams[] = {open_memory_input(cursor), open_capture_stream(out),
                            open_capture_stream(err)};
    std::optional<int> status;
    if (streams[0] != nullptr && streams[1] != nullptr && streams[2] != nullptr) {
        status = run(console{streams[0], streams[1], streams[2]});
    }
    for (std::FILE* stream : streams) {
        if (stream != nullptr) {
            std::fclose(stream);
        }
    }
    order_tail(out);
    order_tail(err);
    return status;
}

// Runs `run` on the input with both outputs caught under their caps.
template <class run_fn>
memory_run run_in_memory(run_fn run, std::string_view input, std::size_t out_cap,
                         std::size_t err_cap) {
    memory_run result{0, empty_capture(out_cap), empty_capture(err_cap)};
    const std::optional<int> status = run_captured(run, input, result.out, result.err);
    if (!status) {
        no_memory_stream();
    }
    result.status = *status;
    return result;
}
