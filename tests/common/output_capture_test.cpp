// The capture of one output stream: the head up to its cap, the tail ring
// past it, a cap of 0, and a head that cannot grow.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/output_capture.hpp"

namespace {

// Bytes with no short period, so a ring put together in the wrong order
// shows.
std::string stream_of(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Growth that fails past a size, whatever the machine has.
std::size_t growth_limit = SIZE_MAX;

void* grow_within_limit(void* block, std::size_t size) {
    return size > growth_limit ? nullptr : std::realloc(block, size);
}

constexpr std::size_t ring = std::size_t{64} << 10;

struct capture_case {
    const char* what;
    std::size_t cap;
    std::size_t tail_cap;
    std::size_t limit;  // of one block's growth
    std::vector<std::size_t> writes;
    std::size_t head;  // bytes kept from the start
    std::size_t tail;  // bytes kept from the end
    bool grow_failed;
};

TEST(output_capture, keeps_its_head_and_tail) {
    const capture_case cases[] = {
        {"head only", 100, 0, SIZE_MAX, {10, 20, 30}, 60, 0, false},
        {"head and cut", 100, 0, SIZE_MAX, {60, 60, 60}, 100, 0, false},
        {"head to the byte", 100, 0, SIZE_MAX, {40, 60}, 100, 0, false},
        {"a short tail", 10, ring, SIZE_MAX, {5, 20}, 10, 15, false},
        {"the ring wrapping",
         1000,
         ring,
         SIZE_MAX,
         {700, 30000, 30000, 30000, 5000},
         1000,
         ring,
         false},
        {"a write larger than the ring, then more",
         1000,
         ring,
         SIZE_MAX,
         {500, 100000, 300},
         1000,
         ring,
         false},
        {"a cap of 0 discards", 0, 0, SIZE_MAX, {10, 20}, 0, 0, false},
        // The head grows to 10000 bytes; the third write would need more and
        // fails, and the fourth, which would fit in what is allocated, must
        // not join the head after the bytes it lost.
        {"a failed growth closes the head",
         std::size_t{1} << 20,
         ring,
         ring,
         {5000, 2000, 100000, 100},
         7000,
         ring,
         true},
    };
    for (const capture_case& c : cases) {
        std::size_t size = 0;
        for (const std::size_t write : c.writes) {
            size += write;
        }
        const std::string bytes = stream_of(size);
        growth_limit = c.limit;
        output_capture capture = empty_capture(c.cap, c.tail_cap, grow_within_limit);
        std::size_t at = 0;
        for (const std::size_t write : c.writes) {
            capture_bytes(capture, bytes.data() + at, write);
            at += write;
        }
        order_tail(capture);
        growth_limit = SIZE_MAX;
        EXPECT_EQ(capture.total, size) << c.what;
        EXPECT_EQ(capture.kept(), bytes.substr(0, c.head)) << c.what;
        EXPECT_EQ(capture.last(), bytes.substr(size - c.tail)) << c.what;
        EXPECT_EQ(capture.grow_failed, c.grow_failed) << c.what;
        EXPECT_EQ(capture_cut(capture), size > c.head) << c.what;
        const output_capture copy = capture;
        EXPECT_EQ(copy.kept(), capture.kept()) << c.what;
        EXPECT_EQ(copy.last(), capture.last()) << c.what;
    }
}

output_capture captured(std::size_t cap, const std::string& bytes,
                        const std::vector<std::size_t>& writes) {
    output_capture capture = empty_capture(cap);
    std::size_t at = 0;
    for (const std::size_t write : writes) {
        capture_bytes(capture, bytes.data() + at, write);
        at += write;
    }
    return capture;
}

TEST(output_capture, tells_outputs_apart_past_the_cap) {
    const std::string bytes = stream_of(1000);
    std::string changed = bytes;
    changed[900] = static_cast<char>(changed[900] ^ 1);
    const output_capture whole = captured(100, bytes, {1000});
    EXPECT_TRUE(same_output(whole, captured(100, bytes, {1, 99, 1, 899})));
    EXPECT_FALSE(same_output(whole, captured(100, changed, {1000})));
    EXPECT_FALSE(same_output(whole, captured(100, bytes, {999})));
    // Discarded, two outputs of one length are alike.
    EXPECT_TRUE(same_output(captured(0, bytes, {1000}), captured(0, changed, {1000})));
}

TEST(output_capture, a_growth_that_fails_by_default_stops) {
    volatile std::size_t too_large = SIZE_MAX;
    // The block is kept in a volatile, or an optimiser that sees the result
    // unused may take the allocation away, and with it the failure.
    EXPECT_DEATH(
        {
            void* volatile block = grow_or_stop(nullptr, too_large);
            std::free(block);
        },
        "out of memory|exceeds maximum supported size");
}

}  // namespace
