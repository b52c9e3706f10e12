// Runs a program's run_<name> routine in-process on an in-memory input and
// captures what it writes, for unit tests and fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/console.hpp"

struct memory_run_result {
    int status;
    std::string out;
    std::string err;
};

// Reads from a copy of input; fmemopen takes a size of 0 as an empty stream.
template <class run_fn>
memory_run_result run_in_memory(run_fn run, std::string_view input) {
    std::string buffer(input);
    std::FILE* in = fmemopen(buffer.data(), buffer.size(), "r");
    char* out_data = nullptr;
    std::size_t out_size = 0;
    char* err_data = nullptr;
    std::size_t err_size = 0;
    std::FILE* out = open_memstream(&out_data, &out_size);
    std::FILE* err = open_memstream(&err_data, &err_size);
    const int status = run(console{in, out, err});
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    memory_run_result result{status, std::string(out_data, out_size),
                             std::string(err_data, err_size)};
    std::free(out_data);
    std::free(err_data);
    return result;
}
