// Runs a program's run_<name> routine in-process on given streams, or on an
// in-memory input with what it writes captured, for unit tests and fuzz
// targets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/console.hpp"

struct stream_run {
    int status;
    std::string err;
};

// Runs `run` on the two streams with standard error kept in memory; closes
// all three, so that what the output still buffered is written, or fails.
template <class run_fn>
stream_run run_on_streams(run_fn run, std::FILE* in, std::FILE* out) {
    char* err_data = nullptr;
    std::size_t err_size = 0;
    std::FILE* err = open_memstream(&err_data, &err_size);
    const int status = run(console{in, out, err});
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    stream_run result{status, std::string(err_data, err_size)};
    std::free(err_data);
    return result;
}

struct memory_run_result {
    int status;
    std::string out;
    std::string err;
};

// Reads from a copy of input; fmemopen takes a size of 0 as an empty stream.
template <class run_fn>
memory_run_result run_in_memory(run_fn run, std::string_view input) {
    std::string buffer(input);
    char* out_data = nullptr;
    std::size_t out_size = 0;
    const stream_run ran = run_on_streams(run, fmemopen(buffer.data(), buffer.size(), "r"),
                                          open_memstream(&out_data, &out_size));
    memory_run_result result{ran.status, std::string(out_data, out_size), ran.err};
    std::free(out_data);
    return result;
}
