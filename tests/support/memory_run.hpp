// Runs a program's run_<name> routine in-process on given streams, or on an
// in-memory input with all it writes kept (common/memory_run.hpp), for unit
// tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "common/console.hpp"
#include "common/memory_run.hpp"

struct stream_run {
    int status;
    std::string err;
};

// Runs `run` on the two streams with standard error kept in memory; closes
// both, so that what the output still buffered is written, or fails.
template <class run_fn>
stream_run run_on_streams(run_fn run, std::FILE* in, std::FILE* out) {
    output_capture err = empty_capture(keep_all);
    std::FILE* err_stream = opened(open_capture_stream(err));
    const int status = run(console{in, out, err_stream});
    std::fclose(in);
    std::fclose(out);
    std::fclose(err_stream);
    return stream_run{status, std::string(err.kept())};
}

struct memory_run_result {
    int status;
    std::string out;
    std::string err;
};

template <class run_fn>
memory_run_result run_in_memory(run_fn run, std::string_view input) {
    memory_run result = run_in_memory(run, input, keep_all, keep_all);
    return memory_run_result{result.status, std::string(result.out.kept()),
                             std::string(result.err.kept())};
}
