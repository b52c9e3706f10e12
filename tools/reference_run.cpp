#include "tools/reference_run.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::mutex reference_turn;

ssize_t write_to_capture(void* cookie, const char* data, std::size_t size) {
    capture_bytes(*static_cast<output_capture*>(cookie), data, size);
    return static_cast<ssize_t>(size);
}

// Standard input read straight from the caller's bytes: a large input is
// not copied for the run.
struct input_cursor {
    std::string_view rest;
};

ssize_t read_from_input(void* cookie, char* data, std::size_t size) {
    std::string_view& rest = static_cast<input_cursor*>(cookie)->rest;
    const std::size_t given = std::min(size, rest.size());
    rest.copy(data, given);
    rest.remove_prefix(given);
    return static_cast<ssize_t>(given);
}

std::FILE* open_capture(output_capture& capture) {
    cookie_io_functions_t functions{};
    functions.write = write_to_capture;
    return fopencookie(&capture, "w", functions);
}

// A stream failing to open is a lack of memory in this process: nothing a
// caller could do about it.
std::FILE* opened(std::FILE* stream) {
    if (stream == nullptr) {
        std::fputs("cannot open an in-memory stream: out of memory\n", stderr);
        std::abort();
    }
    return stream;
}

}  // namespace

int run_reference_into(const tool_program& program, std::string_view input, std::FILE* out,
                       output_capture& err) {
    const std::lock_guard<std::mutex> turn(reference_turn);
    input_cursor cursor{input};
    cookie_io_functions_t functions{};
    functions.read = read_from_input;
    std::FILE* in = opened(fopencookie(&cursor, "r", functions));
    std::FILE* err_stream = opened(open_capture(err));
    const int status = program.program->run(console{in, out, err_stream});
    std::fclose(in);
    std::fclose(err_stream);
    return status;
}

namespace {

// The CPU time of the calling thread alone: the pool's threads run beside it.
double thread_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

reference_result run_reference(const tool_program& program, std::string_view input) {
    reference_result result{0, empty_capture(output_cap), empty_capture(error_cap), 0};
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = thread_cpu_seconds();
    std::FILE* out = opened(open_capture(result.out));
    result.status = run_reference_into(program, input, out, result.err);
    std::fclose(out);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.cpu_seconds = thread_cpu_seconds() - cpu_start;
    return result;
}
