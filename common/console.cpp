#include "common/console.hpp"

#include <cstdarg>

int report_failure(std::FILE* err, const char* program, const char* format, ...) {
    std::fprintf(err, "%s: ", program);
    std::va_list args;
    va_start(args, format);
    std::vfprintf(err, format, args);
    va_end(args);
    std::fputc('\n', err);
    return 1;
}

int report_out_of_memory(std::FILE* err, const char* program) {
    return report_failure(err, program, "out of memory");
}

bool read_failed(std::FILE* in) {
    return std::ferror(in) != 0;
}

int report_read_error(std::FILE* err, const char* program) {
    return report_failure(err, program, "cannot read standard input");
}

int finish_output(std::FILE* out, std::FILE* err, const char* program) {
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        return report_failure(err, program, "cannot write standard output");
    }
    return 0;
}
