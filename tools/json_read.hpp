// A small JSON reader for the reports suite_grade --summary gathers: the
// whole of RFC 8259, nesting at most 64 deep, strings as UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct json_value {
    enum class kind { null, boolean, number, string, array, object };
    kind type = kind::null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<json_value> items;   // an array's, or an object's values
    std::vector<std::string> names;  // an object's member names, in order, one an item

    // The member of an object by name (the first), or nullptr.
    [[nodiscard]] const json_value* member(std::string_view name) const;
};

// The document, or false with a message naming the byte where it went wrong.
[[nodiscard]] bool parse_json(std::string_view text, json_value& value, std::string& error);
