// Reading a text back as the number-reading programs read it, for the
// shrinker's parsers: tokens are runs of characters, each ended by exactly
// one space or newline, the last one also by the end of the text, and what
// follows the last one the grammar reads is never read. Only the forms the
// generators write are accepted: digits, with a leading minus sign where a
// value may be negative, and no empty token (two separators in a row). The
// layout of the separators and of the end is kept beside the numbers.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "tools/random_source.hpp"
#include "tools/reduction.hpp"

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

// What lies around the numbers of an input: any single separator may stand
// between two tokens, the last may end at the end of the input instead, and
// nothing after its separator is read. The writers' own form is the default:
// newlines where the structure has lines, a newline after the last token.
struct token_layout {
    bool one_line = false;        // a space between any two tokens
    bool final_separator = true;  // false: the last token ends the input
    std::string trailer{};        // after the last separator, never read
    friend bool operator==(const token_layout&, const token_layout&) = default;
};

// Lays out what a writer put into text from `begin` on, in its own form.
inline void apply_layout(std::string& text, std::size_t begin, const token_layout& layout) {
    if (text.size() <= begin) {
        return;
    }
    if (layout.one_line) {
        for (std::size_t at = begin; at + 1 < text.size(); ++at) {
            text[at] = text[at] == '\n' ? ' ' : text[at];
        }
    }
    if (!layout.final_separator) {
        text.pop_back();
    } else {
        text += layout.trailer;
    }
}

// The layout of a text whose last number the cursor has just read.
[[nodiscard]] inline token_layout layout_after(const token_cursor& cursor) {
    const std::string_view text = cursor.text;
    const std::size_t after = cursor.position;
    token_layout layout;
    layout.final_separator = after > 0 && (text[after - 1] == ' ' || text[after - 1] == '\n');
    const std::size_t last_end = layout.final_separator ? after - 1 : after;
    layout.one_line = text.substr(0, last_end).find('\n') == std::string_view::npos;
    layout.trailer = std::string(text.substr(after));
    return layout;
}

// The shrinker's reductions of a layout toward the writers' own form: no
// trailer, lines, a last separator. The last entry of the list of each
// family that has a layout.
[[nodiscard]] inline std::optional<token_layout> simpler_layout(const token_layout& layout,
                                                                std::size_t which) {
    token_layout simpler = layout;
    if (which == 0 && !layout.trailer.empty()) {
        simpler.trailer.clear();
        return simpler;
    }
    if (which == 1 && layout.one_line) {
        simpler.one_line = false;
        return simpler;
    }
    if (which == 2 && !layout.final_separator) {
        simpler.final_separator = true;
        return simpler;
    }
    return std::nullopt;
}

template <class family_instance>
[[nodiscard]] reduction<family_instance> layout_reduction() {
    return {3,
            [](const family_instance& input, std::size_t which) -> std::optional<family_instance> {
                const std::optional<token_layout> layout = simpler_layout(input.layout, which);
                if (!layout) {
                    return std::nullopt;
                }
                family_instance simpler = input;
                simpler.layout = *layout;
                return simpler;
            },
            "bring the layout back to the writer's form"};
}

// A layout for the mixed shapes: now and then all on one line, no newline
// after the last token, or bytes after it that the program never reads.
[[nodiscard]] inline token_layout random_layout(random_source& source) {
    static constexpr const char* trailers[] = {"\n", "\r\n", "7 7\n", "x", "-1 -1\n", "\n\n0"};
    token_layout layout;
    layout.one_line = random_below(source, 3) == 0;
    layout.final_separator = random_below(source, 4) != 0;
    if (layout.final_separator && random_bit(source)) {
        layout.trailer = trailers[random_below(source, std::size(trailers))];
    }
    return layout;
}
