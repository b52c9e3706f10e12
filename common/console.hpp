// The three streams a program talks to, and the name it signs its error lines
// with. Production passes stdin, stdout and stderr; tests and fuzz targets pass
// in-memory streams, so every program can run in-process on a byte buffer with
// no change to its reading loop. Callers give only the streams: each
// run_<program> routine names itself (with_name) before it reports anything.
#pragma once

#include <cstdio>

struct console {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
    const char* program = "";
};

[[nodiscard]] constexpr console with_name(console io, const char* program) {
    io.program = program;
    return io;
}

// Writes "<program>: <message>\n" to err and returns exit status 1, so a
// failing path reads `return report_failure(io, "...", ...);`. A read error
// ends the input as the end of file does and leaves made-up values behind
// (a token reader folds the end-of-input value into the digits after it), so
// once one has happened on io.in the line names it instead, "cannot read
// standard input", whatever check failed next.
[[nodiscard]] int report_failure(console io, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// "<program>: out of memory", status 1.
[[nodiscard]] int report_out_of_memory(console io);

// A failed read ends the input as the end of file does; a program asks this
// once its input is read, so an answer built from a cut input is never
// reported as a success. "<program>: cannot read standard input", status 1.
[[nodiscard]] bool read_failed(std::FILE* in);
[[nodiscard]] int report_read_error(console io);

// True once a write to io.out has failed: what follows can no longer reach
// its reader, so a program with much more to print stops instead.
[[nodiscard]] inline bool output_failed(console io) {
    return ferror_unlocked(io.out) != 0;
}
[[nodiscard]] int report_write_error(console io);

// Flushes out and turns a failed write (a full disk, a closed pipe) into an
// error line and status 1 instead of silence. Returns the exit status.
[[nodiscard]] int finish_output(console io);
