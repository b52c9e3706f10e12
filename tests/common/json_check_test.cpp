// The fuzz targets' check of a picture's output (fuzz/json_check.hpp): one
// JSON object on one line, ended by a newline, and nothing else.
#include "fuzz/json_check.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string nested(int depth) {
    return "{\"a\": " + std::string(static_cast<std::size_t>(depth - 1), '[') +
           std::string(static_cast<std::size_t>(depth - 1), ']') + "}\n";
}

TEST(json_check_test, takes_one_object_on_one_line_and_nothing_else) {
    const struct {
        std::string text;
        bool object_line;
    } cases[] = {
        {"{}\n", true},
        {" { \"a\" : [1, -2.5e+3, 0, 0.5E-1, true, false, null] } \n", true},
        {"{\"s\": \"x\\u00e9\\n\\\"\\\\\\/\\b\\f\\r\\t\", \"o\": {\"p\": {}}}\n", true},
        {"\t{\"a\": []}\r\n", true},
        {nested(64), true},
        // Not one line.
        {"", false},
        {"{}", false},
        {"{}\n\n", false},
        {"{\n}\n", false},
        // Not an object, or more than one.
        {"[]\n", false},
        {"\"a\"\n", false},
        {"{} {}\n", false},
        {"{\"a\": 1}}\n", false},
        {nested(65), false},
        // Members and elements.
        {"{\"a\" 1}\n", false},
        {"{a: 1}\n", false},
        {"{\"a\": 1,}\n", false},
        {"{\"a\": [1 2]}\n", false},
        {"{\"a\": [1,]}\n", false},
        {"{\"a\": tru}\n", false},
        // Numbers.
        {"{\"a\": 01}\n", false},
        {"{\"a\": 1.}\n", false},
        {"{\"a\": .5}\n", false},
        {"{\"a\": +1}\n", false},
        {"{\"a\": 1e}\n", false},
        {"{\"a\": -}\n", false},
        // Strings.
        {"{\"a\": \"x\ty\"}\n", false},
        {"{\"a\": \"\\x\"}\n", false},
        {"{\"a\": \"\\u12g4\"}\n", false},
        {"{\"a\": \"\\u12\"}\n", false},
        {"{\"a\": \"open}\n", false},
        {"{\"a\": \"\\\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fuzz::is_json_object_line(c.text), c.object_line) << c.text;
    }
}

}  // namespace
