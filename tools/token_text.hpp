// Reading a text back as the number-reading programs read it, for the
// shrinker's parsers: tokens are runs of characters, each ended by exactly
// one space or newline, the last one also by the end of the text. Only the
// forms the generators write are accepted: digits, with a leading minus sign
// where a value may be negative, and no empty token (two separators in a row).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct token_cursor {
    std::string_view text;
    std::size_t position = 0;
};

[[nodiscard]] inline bool tokens_ended(const token_cursor& cursor) {
    return cursor.position >= cursor.text.size();
}

// The next token; nothing at the end of the text or for an empty token.
[[nodiscard]] inline std::optional<std::string_view> next_token(token_cursor& cursor) {
    const std::size_t begin = cursor.position;
    std::size_t end = begin;
    while (end < cursor.text.size() && cursor.text[end] != ' ' && cursor.text[end] != '\n') {
        ++end;
    }
    if (end == begin) {
        return std::nullopt;
    }
    cursor.position = end < cursor.text.size() ? end + 1 : end;
    return cursor.text.substr(begin, end - begin);
}

// Digits only, at most limit.
[[nodiscard]] inline std::optional<std::uint64_t> token_number(std::string_view token,
                                                               std::uint64_t limit) {
    if (token.empty() || token.size() > 20) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (value > limit) {
        return std::nullopt;
    }
    return value;
}

[[nodiscard]] inline std::optional<std::uint32_t> next_unsigned(token_cursor& cursor,
                                                                std::uint32_t limit = UINT32_MAX) {
    const std::optional<std::string_view> token = next_token(cursor);
    if (!token) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> value = token_number(*token, limit);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

// An optional minus sign, then digits, within 32 signed bits.
[[nodiscard]] inline std::optional<std::int32_t> next_signed(token_cursor& cursor) {
    std::optional<std::string_view> token = next_token(cursor);
    if (!token) {
        return std::nullopt;
    }
    const bool negative = token->front() == '-';
    if (negative) {
        token->remove_prefix(1);
    }
    const std::optional<std::uint64_t> value =
        token_number(*token, negative ? std::uint64_t{1} << 31 : INT32_MAX);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value)
                                              : static_cast<std::int64_t>(*value));
}
