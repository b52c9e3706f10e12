// Unsigned decimal numbers written one character at a time, for output loops
// where printf's parsing of the format would cost more than the digits.
#pragma once

#include <cstdint>

// Calls put(c) for each digit of value, most significant first.
template <class put_fn>
inline void write_decimal(std::uint64_t value, put_fn put) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        put(digits[--count]);
    }
}
