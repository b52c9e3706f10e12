// The small shared helpers with edge cases: sized allocation, block growth up
// to an exact count and the decimal writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "common/decimal.hpp"
#include "common/grow_block.hpp"
#include "tests/support/budget.hpp"

namespace {

TEST(grow_block, doubles_from_first_and_stops_at_the_limit) {
    heap_ptr<std::uint32_t[]> block;
    std::uint64_t capacity = 0;
    std::string sizes;
    while (capacity < 100) {
        ASSERT_TRUE(grow_block(&block, &capacity, 100, 16));
        block[capacity - 1] = 7;  // every element up to the capacity is usable
        sizes += std::to_string(capacity) + " ";
    }
    EXPECT_EQ(sizes, "16 32 64 100 ");
}

TEST(grow_block, a_limit_below_first_is_taken_exactly) {
    heap_ptr<std::uint32_t[]> block;
    std::uint64_t capacity = 0;
    ASSERT_TRUE(grow_block(&block, &capacity, 3, 4096));
    EXPECT_EQ(capacity, 3u);
}

TEST(grow_block, doubling_near_the_top_of_the_range_does_not_wrap) {
    heap_ptr<std::uint8_t[]> block;
    std::uint64_t capacity = std::numeric_limits<std::uint64_t>::max() / 2 + 1;
    // Under a small budget a doubling that wrapped to a small block would be
    // granted; the true request, far more than any machine has, fails and the
    // capacity is unchanged. (The budget also keeps the request away from the
    // allocator, which a sanitizer would stop instead of returning null.)
    const budget_guard small(1 << 20);
    EXPECT_FALSE(grow_block(&block, &capacity, std::numeric_limits<std::uint64_t>::max(), 1));
    EXPECT_EQ(capacity, std::numeric_limits<std::uint64_t>::max() / 2 + 1);
}

TEST(grow_block, a_failed_growth_keeps_the_contents) {
    heap_ptr<std::uint32_t[]> block;
    std::uint64_t capacity = 0;
    ASSERT_TRUE(grow_block(&block, &capacity, 1000, 4));
    block[3] = 42;
    const budget_guard no_memory(0);
    EXPECT_FALSE(grow_block(&block, &capacity, 1000, 4));
    EXPECT_EQ(capacity, 4u);
    EXPECT_EQ(block[3], 42u);
}

// A count whose bytes do not fit in 64 bits is refused, never wrapped into
// a small block.
TEST(allocate_array, a_size_past_64_bits_is_refused) {
    EXPECT_EQ(allocate_array<std::uint64_t>(std::uint64_t{1} << 62), nullptr);
    heap_ptr<std::uint64_t[]> block(allocate_array<std::uint64_t>(1));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reallocate_array(block.get(), std::uint64_t{1} << 62), nullptr);
}

std::string decimal(std::uint64_t value) {
    std::string text;
    write_decimal(value, [&text](char c) { text += c; });
    return text;
}

TEST(write_decimal, writes_every_digit) {
    EXPECT_EQ(decimal(0), "0");
    EXPECT_EQ(decimal(7), "7");
    EXPECT_EQ(decimal(10), "10");
    EXPECT_EQ(decimal(4294967295u), "4294967295");
    EXPECT_EQ(decimal(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

}  // namespace
