// The output floor: the least any program here can cost to write its answer,
// writing the bytes of standard input (an output the program wrote before)
// to standard output one call of putchar_unlocked at a time, as the programs'
// writers put their characters, and doing nothing else. The bytes are first
// taken in with a few large reads, so that the reading costs a copy, not a
// call per byte.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    std::size_t capacity = std::size_t{1} << 20;
    std::size_t length = 0;
    char* bytes = static_cast<char*>(std::malloc(capacity));
    for (;;) {
        if (length == capacity && bytes != nullptr) {
            capacity *= 2;
            char* const grown = static_cast<char*>(std::realloc(bytes, capacity));
            if (grown == nullptr) {
                std::free(bytes);
            }
            bytes = grown;
        }
        if (bytes == nullptr) {
            std::fputs("bench_output_floor: out of memory\n", stderr);
            return 1;
        }
        const ssize_t got = read(STDIN_FILENO, bytes + length, capacity - length);
        if (got < 0) {
            std::fprintf(stderr, "bench_output_floor: cannot read standard input: %s\n",
                         std::strerror(errno));
            return 1;
        }
        if (got == 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    for (std::size_t i = 0; i < length; ++i) {
        putchar_unlocked(bytes[i]);
    }
    std::free(bytes);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
