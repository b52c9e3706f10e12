/*
 * Backs stdio streams with callbacks whose cookie is the caller's own record: reads shorten its
 * view, writes feed its capture, and closing a stream frees neither.
 */
#include "common/memory_run.hpp"

#include <algorithm>
#include <cstdlib>

#include <sys/types.h>

namespace {

ssize_t read_in_place(void* cookie, char* data, std::size_t size) {
    std::string_view& rest = static_cast<memory_input*>(cookie)->rest;
    const std::size_t given = std::min(size, rest.size());
    rest.copy(data, given);
    // With 10 bytes left, a request for 4096 gets 10 and the next gets 0, which stdio takes as end
    // of file.
    rest.remove_prefix(given);
    return static_cast<ssize_t>(given);
}

ssize_t write_to_capture(void* cookie, const char* data, std::size_t size) {
    capture_bytes(*static_cast<output_capture*>(cookie), data, size);
    // A smaller count would set the stream's error flag, though the capture merely dropped bytes
    // past its cap.
    return static_cast<ssize_t>(size);
}

}  // namespace

std::FILE* open_memory_input(memory_input& input) {
    cookie_io_functions_t functions{};
    functions.read = read_in_place;
    return fopencookie(&input, "r", functions);
}

std::FILE* open_capture_stream(output_capture& capture) {
    cookie_io_functions_t functions{};
    functions.write = write_to_capture;
    // Written bytes may wait in the stdio buffer, so the capture is complete only after a flush or
    // fclose.
    return fopencookie(&capture, "w", functions);
}

void no_memory_stream() {
    std::fputs("cannot open an in-memory stream: out of memory\n", stderr);
    std::abort();
}

std::FILE* opened(std::FILE* stream) {
    if (stream == nullptr) {
        no_memory_stream();
    }
    return stream;
}
