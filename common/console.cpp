/*
 * Writes the error lines and derives exit statuses from the state of the streams. Failure reports
 * pass through report_failure, which tests the input's error flag before it formats its own
 * message.
 */
#include "common/console.hpp"

#include <cstdarg>

namespace {

void report_line(console io, const char* format, std::va_list args) {
    std::fprintf(io.err, "%s: ", io.program);
    std::vfprintf(io.err, format, args);
    std::fputc('\n', io.err);
}

}  // namespace

int report_failure(console io, const char* format, ...) {
    if (read_failed(io.in)) {
        return report_read_error(io);
    }
    std::va_list args;
    va_start(args, format);
    report_line(io, format, args);
    va_end(args);
    return 1;
}

int report_out_of_memory(console io) {
    return report_failure(io, "out of memory");
}

bool read_failed(std::FILE* in) {
    return std::ferror(in) != 0;
}

int report_read_error(console io) {
    // Prints directly: report_failure calls this function after a failed read, so going through it
    // would recurse without end.
    std::fprintf(io.err, "%s: cannot read standard input\n", io.program);
    return 1;
}

int report_write_error(console io) {
    return report_failure(io, "cannot write standard output");
}

int finish_output(console io) {
    // The flush catches data still buffered; ferror catches an earlier failed write, whose flag
    // outlasts a successful flush.
    if (std::fflush(io.out) != 0 || std::ferror(io.out) != 0) {
        return report_write_error(io);
    }
    return 0;
}
