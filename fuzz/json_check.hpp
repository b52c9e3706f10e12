// A strict check of what a picture entry point writes on success: one JSON
// object (RFC 8259) on one line, ended by a newline, as the page parses it.
// Nesting is bounded, which a picture's few levels never reach.
#pragma once

#include <cstddef>
#include <string_view>

namespace fuzz {

// The take_ functions share one cursor and move it past what they accept, building no values.
// After a failure inside a string, number or container, at may have moved part way and depth may
// stay raised, so callers give up rather than try another form.
struct json_cursor {
    std::string_view text;
    std::size_t at = 0;
    int depth = 0;
};

// Bounds the mutual recursion of take_json_value and take_json_items, and so the call stack: 64
// open brackets pass, the 65th fails.
inline constexpr int deepest_json = 64;

[[nodiscard]] inline bool json_at(const json_cursor* c, char ch) {
    return c->at < c->text.size() && c->text[c->at] == ch;
}

[[nodiscard]] inline bool json_digit_at(const json_cursor* c) {
    return c->at < c->text.size() && c->text[c->at] >= '0' && c->text[c->at] <= '9';
}

inline void skip_json_space(json_cursor* c) {
    while (json_at(c, ' ') || json_at(c, '\t') || json_at(c, '\r') || json_at(c, '\n')) {
        ++c->at;
    }
}

[[nodiscard]] inline bool take_json(json_cursor* c, std::string_view word) {
    // substr throws when at is past the end, so at must never exceed text.size(); exactly at the
    // end it gives an empty view, which matches no non-empty word.
    if (c->text.substr(c->at, word.size()) != word) {
        return false;
    }
    c->at += word.size();
    return true;
}

[[nodiscard]] inline bool take_json_digits(json_cursor* c) {
    if (!json_digit_at(c)) {
        return false;
    }
    while (json_digit_at(c)) {
        ++c->at;
    }
    return true;
}

[[nodiscard]] inline bool take_json_number(json_cursor* c) {
    (void)take_json(c, "-");
    // A leading 0 is taken alone, before the digit run is tried: "01" stops after the 0, and the
    // caller then finds a 1 where it needs a comma or a bracket.
    if (!take_json(c, "0") && !take_json_digits(c)) {
        return false;
    }
    if (take_json(c, ".") && !take_json_digits(c)) {
        return false;
    }
    if (json_at(c, 'e') || json_at(c, 'E')) {
        ++c->at;
        if (json_at(c, '+') || json_at(c, '-')) {
            ++c->at;
        }
        return take_json_digits(c);
    }
    return true;
}

[[nodiscard]] inline bool take_json_string(json_cursor* c) {
    if (!take_json(c, "\"")) {
        return false;
    }
    constexpr std::string_view hex = "0123456789abcdefABCDEF";
    while (c->at < c->text.size()) {
        const char ch = c->text[c->at++];
        if (ch == '"') {
            return true;
        }
        // The cast keeps bytes from 0x80 up, as in UTF-8, from counting as negative where char is
        // signed. The end test rejects a text without a closing quote and keeps the read of an
        // escaped character in range.
        if (static_cast<unsigned char>(ch) < 0x20 || c->at == c->text.size()) {
            return false;
        }
        if (ch == '\\') {
            const char escaped = c->text[c->at++];
            if (escaped == 'u') {
                for (int i = 0; i < 4; ++i, ++c->at) {
                    if (c->at == c->text.size() || hex.find(c->text[c->at]) == hex.npos) {
                        return false;
                    }
                }
            } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
                return false;
            }
        }
    }
    return false;
}

[[nodiscard]] bool take_json_value(json_cursor* c);

// The members of an object or the elements of an array, after its opening
// bracket, up to and with the closing one.
[[nodiscard]] inline bool take_json_items(json_cursor* c, bool object, char close) {
    skip_json_space(c);
    // Only an empty list may close here; after a comma the loop demands another item, so "[1,]"
    // fails at the bracket.
    if (take_json(c, std::string_view(&close, 1))) {
        return true;
    }
    for (;;) {
        if (object) {
            skip_json_space(c);
            if (!take_json_string(c)) {
                return false;
            }
            skip_json_space(c);
            if (!take_json(c, ":")) {
                return false;
            }
        }
        if (!take_json_value(c)) {
            return false;
        }
        skip_json_space(c);
        if (take_json(c, std::string_view(&close, 1))) {
            return true;
        }
        if (!take_json(c, ",")) {
            return false;
        }
    }
}

inline bool take_json_value(json_cursor* c) {
    skip_json_space(c);
    if (json_at(c, '{') || json_at(c, '[')) {
        const bool object = c->text[c->at++] == '{';
        if (++c->depth > deepest_json) {
            return false;
        }
        const bool taken = take_json_items(c, object, object ? '}' : ']');
        --c->depth;
        return taken;
    }
    if (json_at(c, '"')) {
        return take_json_string(c);
    }
    return take_json(c, "true") || take_json(c, "false") || take_json(c, "null") ||
           take_json_number(c);
}

[[nodiscard]] inline bool is_json_object_line(std::string_view text) {
    // The first newline must be the last character. The empty test comes first because size() - 1
    // would wrap to npos there, equal to what find returns when it finds nothing, and an empty
    // text would pass.
    if (text.empty() || text.find('\n') != text.size() - 1) {
        return false;
    }
    json_cursor c{text.substr(0, text.size() - 1)};
    skip_json_space(&c);
    if (!json_at(&c, '{') || !take_json_value(&c)) {
        return false;
    }
    skip_json_space(&c);
    // Anything but space after the closing brace fails, as in "{} {}".
    return c.at == c.text.size();
}

}  // namespace fuzz
