// The input of a number-reading program as a sequence of numbers whose length
// the program learns as it reads, so that a cut input can be told from a
// complete one. The token readers cannot tell it alone: they return 0 both for
// a number closed by the end of the input and for a read that found nothing
// and stored a made-up value.
//
// Every number but the last one wanted must be followed by a separator, so a
// read that meets the end of the input while more numbers are wanted means the
// input is cut there. The last number may end the input itself; it is missing
// only when the input has already ended, which one look at the next character
// shows. Looking costs a character read and a push-back, so the bulk of the
// input is read without it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/token_reader.hpp"

struct number_source {
    std::FILE* in;
    std::uint64_t still_wanted;  // numbers to read before the input may end, the next one included
    bool ended;                  // a read has met the end of the input
};

// Signed numbers are read with read_signed_int, unsigned ones with
// read_unsigned_int, the readers of the two programs that read through a
// source.
inline int read_token(std::FILE* in, std::int32_t* num) {
    return read_signed_int(in, num);
}
inline int read_token(std::FILE* in, std::uint32_t* num) {
    return read_unsigned_int(in, num);
}

// True when a number starts at the current position: no read has met the end
// of the input and a character is left.
[[nodiscard]] inline bool number_follows(number_source* source) {
    if (!source->ended) {
        source->ended = input_ended(source->in);
    }
    return !source->ended;
}

// Reads the next number into *num, for a caller that has looked for it with
// number_follows; marks the source ended when the read meets the end.
template <class value_t>
inline void read_number(number_source* source, value_t* num) {
    if (read_token(source->in, num) == 0) {
        source->ended = true;
    }
}

// Reads the next number into *num and counts it off still_wanted. False when
// the input is cut at it: the input ends at this number while more are
// wanted, or, for the last one wanted, had already ended before it.
template <class value_t>
[[nodiscard]] inline bool next_number(number_source* source, value_t* num) {
    if (source->still_wanted > 1) {
        --source->still_wanted;
        if (read_token(source->in, num) != 0) {
            return true;
        }
        source->ended = true;
        return false;
    }
    source->still_wanted = 0;
    if (!number_follows(source)) {
        return false;
    }
    read_number(source, num);
    return true;
}

// Bulk reader: reads numbers into values[0 .. count - 1] until one meets the
// end of the input; returns how many were read before that one. Kept out of
// line with nothing else live, so the stream stays in a register: in the
// caller's loop it is fetched again for every character, and its read
// position then goes from store to load through memory, which the processor
// forwards more slowly. The values of a multiset are most of multiset_many.
template <class value_t>
[[nodiscard, gnu::noinline]] std::uint64_t read_followed_numbers(std::FILE* in, value_t* values,
                                                                 std::uint64_t count) {
    value_t* const end = values + count;
    for (value_t* value = values; value != end; ++value) {
        if (read_token(in, value) == 0) {
            return static_cast<std::uint64_t>(value - values);
        }
    }
    return count;
}

// Reads the next count numbers into values[0 .. count - 1], as count calls
// of next_number would; false when the input is cut among them. The numbers
// that must be followed by a separator, all but the last one wanted, go
// through read_followed_numbers.
template <class value_t>
[[nodiscard]] inline bool next_numbers(number_source* source, value_t* values,
                                       std::uint64_t count) {
    const std::uint64_t followed =
        source->still_wanted == 0 ? 0 : std::min(count, source->still_wanted - 1);
    const std::uint64_t read = read_followed_numbers(source->in, values, followed);
    if (read != followed) {
        source->still_wanted -= read + 1;
        source->ended = true;
        return false;
    }
    source->still_wanted -= followed;
    for (std::uint64_t i = followed; i < count; ++i) {
        if (!next_number(source, &values[i])) {
            return false;
        }
    }
    return true;
}
