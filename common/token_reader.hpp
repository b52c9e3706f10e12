// Integer token readers. A token is a run of characters ended by one space,
// one newline or the end of input; every character before the separator is
// folded in as `c - '0'` whatever it is, so "12\r\n" reads as 85 and a second
// separator starts the next token (a space at -16, a newline at -38). All
// arithmetic wraps modulo 2^32. A read at the end of input stores -49.
//
// Each reader returns the separator (32 or 10), or 0 at the end of input;
// read_int_or_marker also returns 45 for a marker token: a '-' and the next two
// characters, whatever they are, with the target left unchanged.
//
// The readers take the stream so tests can feed them memory; with `in` equal
// to stdin, getc and getc_unlocked are exactly getchar and getchar_unlocked.
#pragma once

#include <cstdint>
#include <cstdio>

// The shared tail: fold characters into value until a separator or the end.
template <class next_char>
inline int finish_token(std::uint32_t* value, next_char next) {
    for (;;) {
        const int digit = next();
        // Fast path: every character above the space folds, so a digit costs
        // one test, and the separators, the end and the control characters
        // share the tests below. Inputs that are almost all digits show it
        // (submatrix_matrix, multiset_many).
        if (digit > ' ') [[likely]] {
            *value = *value * 10u + static_cast<std::uint32_t>(digit - '0');
            continue;
        }
        if (digit == EOF) {
            return 0;
        }
        if (digit == ' ' || digit == '\n') {
            return digit;
        }
        *value = *value * 10u + static_cast<std::uint32_t>(digit - '0');
    }
}

// The election program's reader: the ordinary locked read, one lock per
// character. That is how area_election is defined to read its input, unlike
// the other programs, whose readers take no lock; it is kept although one
// lock for the whole input (flockfile and getc_unlocked) reads faster: that
// was measured, and taken back to the defined read (bench/README.md says
// what it costs).
inline int read_int_or_marker(std::FILE* in, std::uint32_t* num) {
    const auto next = [in] { return std::getc(in); };
    const int digit = next();
    if (digit == '-') {
        next();
        next();
        return '-';
    }
    std::uint32_t value = static_cast<std::uint32_t>(digit - '0');
    const int result = finish_token(&value, next);
    *num = value;
    return result;
}

// The sign is applied once, to the 32-bit magnitude, when the token ends.
inline int read_signed_int(std::FILE* in, std::int32_t* num) {
    const auto next = [in] { return getc_unlocked(in); };
    int digit = next();
    const bool negative = digit == '-';
    if (negative) {
        digit = next();
    }
    std::uint32_t value = static_cast<std::uint32_t>(digit - '0');
    const int result = finish_token(&value, next);
    *num = static_cast<std::int32_t>(negative ? 0u - value : value);
    return result;
}

// A leading '-' is folded like any other character.
inline int read_unsigned_int(std::FILE* in, std::uint32_t* num) {
    const auto next = [in] { return getc_unlocked(in); };
    std::uint32_t value = static_cast<std::uint32_t>(next() - '0');
    const int result = finish_token(&value, next);
    *num = value;
    return result;
}

// True when no character is left; otherwise the character looked at is put
// back. A reader returns 0 both for a token ended by the end of input and for
// a read that found nothing, so a caller that must tell a cut input from a
// complete one looks first.
[[nodiscard]] inline bool input_ended(std::FILE* in) {
    const int next = std::getc(in);
    if (next == EOF) {
        return true;
    }
    std::ungetc(next, in);
    return false;
}
