// The one random number generator of the suite's generators (bench_generate,
// suite_gen, suite_check): splitmix64, tiny, fast and the same everywhere,
// unlike the distributions of the standard library, whose results differ
// between implementations. A seed gives the same numbers on every machine.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct random_source {
    std::uint64_t state;
};

inline constexpr std::uint64_t splitmix_step = 0x9e3779b97f4a7c15ULL;

// The source a seed starts; every generator seeds it this way.
[[nodiscard]] constexpr random_source seeded_source(std::uint64_t seed) {
    return random_source{seed * 0x100000001b3ULL + 1};
}

[[nodiscard]] constexpr std::uint64_t mix_random(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

inline std::uint64_t next_random(random_source& source) {
    return mix_random(source.state += splitmix_step);
}

// The index-th number (from 0) that seeded_source(seed) gives, without the
// numbers before it: splitmix64's state only counts up.
[[nodiscard]] constexpr std::uint64_t nth_random(std::uint64_t seed, std::uint64_t index) {
    return mix_random(seeded_source(seed).state + (index + 1) * splitmix_step);
}

// A value in 0 .. bound-1 (bound >= 1), by multiply-and-shift.
inline std::uint32_t random_below(random_source& source, std::uint32_t bound) {
    const std::uint64_t high = next_random(source) >> 32;
    return static_cast<std::uint32_t>((high * bound) >> 32);
}

inline bool random_bit(random_source& source) {
    return (next_random(source) & 1) != 0;
}

template <class T>
void shuffle(std::vector<T>& items, random_source& source) {
    for (std::size_t i = items.size(); i > 1; --i) {
        const std::size_t j = random_below(source, static_cast<std::uint32_t>(i));
        std::swap(items[i - 1], items[j]);
    }
}

// k distinct values out of 0 .. n-1 (k <= n), in random order.
inline std::vector<std::uint32_t> distinct_sample(random_source& source, std::uint32_t n,
                                                  std::uint32_t k) {
    std::vector<std::uint32_t> all(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        all[i] = i;
    }
    for (std::uint32_t i = 0; i < k; ++i) {
        std::swap(all[i], all[i + random_below(source, n - i)]);
    }
    all.resize(k);
    return all;
}
