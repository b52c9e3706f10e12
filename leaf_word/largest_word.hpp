// The best word of a leaf-word search, in both tree builds.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"

// Zero-terminated once the search is over, and the leaf whose word last
// replaced it.
struct largest_word {
    heap_ptr<std::uint8_t[]> letters;
    std::uint32_t length;
    std::uint32_t leaf;
};

// The programs' answer: the word with no newline after it. Returns the exit
// status.
[[nodiscard]] inline int print_largest_word(console io, const largest_word* best) {
    std::fprintf(io.out, "%s", reinterpret_cast<const char*>(best->letters.get()));
    return finish_output(io);
}
