// Streams that fail, for the tests of read and write errors through the
// console seam (run_on_streams, memory_run.hpp, runs a program on them).
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/console.hpp"
#include "tests/support/memory_run.hpp"

// An input that yields `text` and then fails with EIO, or, with
// fails_at_end false, ends there. With `resume_at` inside the text it fails
// once on reaching that offset and then goes on with the rest, as a device
// with one bad read does.
struct failing_source {
    std::string text;
    std::size_t resume_at = std::string::npos;
    bool fails_at_end = true;
    std::size_t at = 0;
    bool failed = false;
};

inline ssize_t read_then_fail(void* cookie, char* buffer, std::size_t size) {
    auto* source = static_cast<failing_source*>(cookie);
    if ((source->at == source->text.size() && source->fails_at_end) ||
        (source->at == source->resume_at && !source->failed)) {
        source->failed = true;
        errno = EIO;
        return -1;
    }
    const std::size_t end =
        source->failed ? source->text.size() : std::min(source->resume_at, source->text.size());
    const std::size_t count = std::min(size, end - source->at);
    std::memcpy(buffer, source->text.data() + source->at, count);
    source->at += count;
    return static_cast<ssize_t>(count);
}

[[nodiscard]] inline std::FILE* open_failing_source(failing_source* source) {
    return fopencookie(source, "r", {read_then_fail, nullptr, nullptr, nullptr});
}

// An output that takes writes until they would pass `accept` bytes and fails
// every write from then on, as a full disk or a pipe whose reader has gone
// does; it counts the failed writes, the first included. With `fails_once`
// it fails that one write only and takes the rest, as a device with one bad
// write does.
struct failing_sink {
    std::size_t accept;
    std::string taken;
    int failed_writes = 0;
    bool fails_once = false;
};

inline ssize_t write_then_fail(void* cookie, const char* data, std::size_t size) {
    auto* sink = static_cast<failing_sink*>(cookie);
    const bool past_accept = sink->taken.size() + size > sink->accept;
    const bool failing = sink->fails_once ? sink->failed_writes == 0 && past_accept
                                          : sink->failed_writes != 0 || past_accept;
    if (failing) {
        ++sink->failed_writes;
        errno = ENOSPC;
        return -1;
    }
    sink->taken.append(data, size);
    return static_cast<ssize_t>(size);
}

[[nodiscard]] inline std::FILE* open_failing_sink(failing_sink* sink) {
    return fopencookie(sink, "w", {nullptr, write_then_fail, nullptr, nullptr});
}
