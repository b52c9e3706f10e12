/*
 * Checks the two templates `partition` and `quicksort`, which take an array and an inclusive left
 * and right index, with the element type and the index type chosen separately. Fixed arrays pin
 * down the split index, signed against unsigned order and empty ranges; seeded generators add
 * random arrays that repeat from run to run. The last test sorts long ordered ranges on a thread
 * with a small stack, which reports back through a flag.
 */
#include "common/quicksort.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

TEST(partition_test, two_descending_elements_split_at_the_first_index) {
    std::uint32_t values[] = {5, 3};
    const std::uint32_t split = partition<std::uint32_t, std::uint32_t>(values, 0, 1);
    EXPECT_EQ(split, 0u);
    EXPECT_EQ(values[0], 3u);
    EXPECT_EQ(values[1], 5u);
}

// The split p is the last index of the lower part, so p + 1 starts the upper one. Values run from
// -5 to 4 over 2 to 31 elements, so duplicates are common.
TEST(partition_test, split_separates_small_from_large) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::int64_t> values(2 + random() % 30);
        for (auto& v : values) {
            v = static_cast<std::int64_t>(random() % 10) - 5;
        }
        const auto right = static_cast<std::int32_t>(values.size() - 1);
        const std::int32_t p = partition(values.data(), 0, right);
        // These bounds keep both parts non-empty; otherwise max_element or min_element below would
        // return an end iterator that must not be dereferenced.
        ASSERT_GE(p, 0);
        ASSERT_LT(p, right);
        const auto split = values.begin() + p + 1;
        EXPECT_LE(*std::max_element(values.begin(), split), *std::min_element(split, values.end()));
    }
}

TEST(quicksort_test, unsigned_order_puts_high_bit_values_last) {
    // Compared as signed 32-bit numbers, 2147483648 and 4294967295 would be negative and come
    // before 0.
    std::vector<std::uint32_t> values = {2147483648u, 1, 4294967295u, 0, 7, 7, 2147483647u};
    quicksort<std::uint32_t, std::uint32_t>(values.data(), 0, 6);
    EXPECT_EQ(values,
              (std::vector<std::uint32_t>{0, 1, 7, 7, 2147483647u, 2147483648u, 4294967295u}));
}

TEST(quicksort_test, signed_order_puts_negatives_first) {
    std::vector<std::int64_t> values = {3, -1, INT64_MIN, 0, INT64_MAX, -1};
    quicksort<std::int64_t, std::int32_t>(values.data(), 0, 5);
    EXPECT_EQ(values, (std::vector<std::int64_t>{INT64_MIN, -1, -1, 0, 3, INT64_MAX}));
}

TEST(quicksort_test, empty_and_single_ranges_leave_the_array_alone) {
    std::vector<std::int64_t> values = {9, 8, 7};
    quicksort<std::int64_t, std::int32_t>(values.data(), 0, -1);
    quicksort<std::int64_t, std::int32_t>(values.data(), 1, 1);
    std::vector<std::uint32_t> counted = {0, 42};
    // An unsigned index cannot be -1, so the empty range here is left 1, right 0; a stray swap
    // would show as {42, 0}.
    quicksort<std::uint32_t, std::uint32_t>(counted.data(), 1, 0);  // count 0
    EXPECT_EQ(values, (std::vector<std::int64_t>{9, 8, 7}));
    EXPECT_EQ(counted, (std::vector<std::uint32_t>{0, 42}));
}

TEST(quicksort_test, matches_std_sort_on_random_ranges) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint32_t> values(1 + random() % 64);
        for (auto& v : values) {
            // About half the values come from 0 to 3, which forces duplicates among the large
            // ones.
            v = static_cast<std::uint32_t>(random() % 2 == 0 ? random() : random() % 4);
        }
        auto expected = values;
        std::sort(expected.begin(), expected.end());
        quicksort<std::uint32_t, std::uint32_t>(values.data(), 0,
                                                static_cast<std::uint32_t>(values.size() - 1));
        EXPECT_EQ(values, expected);
    }
}

// A sorted or reversed range splits off one element per level; run on a
// thread with a 256 KiB stack, a sort that recursed once per level would crash.
void* sort_large_ranges(void* failed) {
    constexpr std::uint32_t length = 20000;
    // The vectors keep their 80,000 and 160,000 bytes of elements on the heap, so the small stack
    // holds only call frames.
    std::vector<std::uint32_t> ascending(length);
    std::vector<std::int64_t> descending(length);
    for (std::uint32_t i = 0; i < length; ++i) {
        ascending[i] = i;
        descending[i] = static_cast<std::int64_t>(length - i);
    }
    quicksort<std::uint32_t, std::uint32_t>(ascending.data(), 0, length - 1);
    quicksort<std::int64_t, std::int32_t>(descending.data(), 0, length - 1);
    *static_cast<bool*>(failed) = !std::is_sorted(ascending.begin(), ascending.end()) ||
                                  !std::is_sorted(descending.begin(), descending.end());
    return nullptr;
}

TEST(quicksort_test, sorted_input_fits_a_small_stack) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Sanitizers enlarge frames; the limit still sits far below what a
    // per-element recursion would need (hundreds of MiB).
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    // Starts true, so the test passes only if the thread ran to its end and stored false.
    bool failed = true;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, sort_large_ranges, &failed), 0);
    // The join must come before `failed` is read: the thread writes to this local through its
    // pointer.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_FALSE(failed);
}

}  // namespace
