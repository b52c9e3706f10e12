// Text built a character at a time with its own number formatting, kept in
// memory or, with a sink, written out in blocks of a megabyte as it grows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "common/decimal.hpp"

struct text_out {
    std::string text;           // what has not been written to the sink
    std::FILE* sink = nullptr;  // null: text keeps everything
    bool failed = false;        // a write to the sink failed; later text is dropped
};

inline constexpr std::size_t text_out_block = std::size_t{1} << 20;

// Writes the pending text to the sink; false once a write has failed.
inline bool flush_text(text_out& out) {
    if (out.sink == nullptr) {
        return true;
    }
    if (!out.failed && !out.text.empty() &&
        std::fwrite(out.text.data(), 1, out.text.size(), out.sink) != out.text.size()) {
        out.failed = true;
    }
    out.text.clear();
    return !out.failed;
}

inline void put_char(text_out& out, char c) {
    out.text.push_back(c);
    if (out.sink != nullptr && out.text.size() >= text_out_block) {
        flush_text(out);
    }
}

inline void put_text(text_out& out, const char* text) {
    for (; *text != '\0'; ++text) {
        put_char(out, *text);
    }
}

inline void put_unsigned(text_out& out, std::uint64_t value) {
    write_decimal(value, [&out](char c) { put_char(out, c); });
}

inline void put_signed(text_out& out, std::int64_t value) {
    if (value < 0) {
        put_char(out, '-');
        put_unsigned(out, 0 - static_cast<std::uint64_t>(value));
    } else {
        put_unsigned(out, static_cast<std::uint64_t>(value));
    }
}

// The numbers, one space between two, then a newline.
inline void put_line(text_out& out, std::initializer_list<std::uint64_t> numbers) {
    const char* separator = "";
    for (const std::uint64_t number : numbers) {
        put_text(out, separator);
        put_unsigned(out, number);
        separator = " ";
    }
    put_char(out, '\n');
}
