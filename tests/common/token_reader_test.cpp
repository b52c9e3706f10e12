/*
 * Pins down how the three token readers turn characters into a 32-bit value and a result code. A
 * plain token is folded as value * 10 + (c - 48), even for characters that are not digits, until a
 * space, a newline or the end of input closes it; the first character is folded whatever it is.
 * The result is the code of the closing character, 0 at the end of input, or 45 when the marker
 * reader meets a leading '-'. The fixture's rest() then shows where the reader stopped.
 */
#include "common/token_reader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A stream over a copy of text; the fixture closes it.
class token_reader_test : public ::testing::Test {
   public:
    std::FILE* open(const std::string& text) {
        // The old stream reads from the storage of buffer_, so it is closed before the string is
        // replaced.
        TearDown();
        buffer_ = text;
        stream_ = fmemopen(buffer_.data(), buffer_.size(), "r");
        return stream_;
    }
    // Runs from open() and again from gtest after each test; resetting the pointer keeps a stream
    // from being closed twice.
    void TearDown() override {
        if (stream_ != nullptr) {
            std::fclose(stream_);
            stream_ = nullptr;
        }
    }
    std::string rest() {
        std::string left;
        for (int c = std::getc(stream_); c != EOF; c = std::getc(stream_)) {
            left += static_cast<char>(c);
        }
        return left;
    }

   private:
    std::string buffer_;
    std::FILE* stream_ = nullptr;
};

struct reader_case {
    const char* text;
    std::uint32_t value;  // the 32-bit pattern stored
    int result;
    const char* rest;  // what the next read starts at
};

// The conversion is modulo 2^32: wrap(-49) is 4294967247, the pattern left when the end of input
// (-1) is folded as -1 - 48.
constexpr std::uint32_t wrap(std::int64_t v) {
    return static_cast<std::uint32_t>(v);
}

// Cases on which all three readers agree (no leading '-').
const reader_case common_cases[] = {
    {"42\n", 42, 10, ""},
    {"7", 7, 0, ""},
    {"0 5", 0, 32, "5"},
    {"12\r\n", 85, 10, ""},
    {"3\t ", wrap(3 * 10 - 39), 32, ""},
    {"  9", wrap(-16), 32, "9"},  // the second space starts a token at -16
    {" 9 ", wrap(-16 * 10 + 9), 32, ""},
    {"\n1 ", wrap(-38 * 10 + 1), 32, ""},
    {"", wrap(-49), 0, ""},
    {"4294967295 ", 4294967295u, 32, ""},
    {"4294967296 ", 0, 32, ""},
    {"4294967297\n", 1, 10, ""},
    {"1 2", 1, 32, "2"},
};

// Runs one reader over every common case; value_t is the reader's target type.
template <class value_t, class reader_fn>
void check_common_cases(token_reader_test* fixture, reader_fn reader) {
    for (const reader_case& c : common_cases) {
        value_t value = 12345;
        const int result = reader(fixture->open(c.text), &value);
        EXPECT_EQ(static_cast<std::uint32_t>(value), c.value) << c.text;
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(fixture->rest(), c.rest) << c.text;
    }
}

TEST_F(token_reader_test, unsigned_reader_folds_every_character) {
    check_common_cases<std::uint32_t>(this, read_unsigned_int);
}

TEST_F(token_reader_test, marker_reader_matches_on_plain_tokens) {
    check_common_cases<std::uint32_t>(this, read_int_or_marker);
}

TEST_F(token_reader_test, signed_reader_matches_on_plain_tokens) {
    check_common_cases<std::int32_t>(this, read_signed_int);
}

TEST_F(token_reader_test, unsigned_reader_takes_minus_as_a_digit) {
    std::uint32_t value = 0;
    EXPECT_EQ(read_unsigned_int(open("-1 "), &value), 32);
    // '-' has code 45 and folds to -3; the '1' then gives -3 * 10 + 1 = -29.
    EXPECT_EQ(value, 4294967296u - 29u);
}

TEST_F(token_reader_test, marker_consumes_exactly_three_characters) {
    const struct {
        const char* text;
        const char* rest;
    } cases[] = {
        {"-1 7", "7"},  // '-', one digit and its separator: consumed whole
        {"-1\n7", "7"},
        {"-12 7", " 7"},  // a longer marker leaves its tail for the next read
        {"-", ""},        // reads past the end are harmless
    };
    for (const auto& c : cases) {
        std::uint32_t value = 99;
        EXPECT_EQ(read_int_or_marker(open(c.text), &value), 45) << c.text;
        EXPECT_EQ(value, 99u) << "the target is left unchanged: " << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
    }
}

TEST_F(token_reader_test, signed_reader_applies_the_sign_at_the_end) {
    const struct {
        const char* text;
        std::int32_t value;
        int result;
    } cases[] = {
        {"-15 ", -15, 32},
        {"-0 ", 0, 32},
        {"-2147483648\n", INT32_MIN, 10},  // 2^31 wraps and negates to itself
        {"2147483648\n", INT32_MIN, 10},
        {"2147483647 ", INT32_MAX, 32},
        {"-3", -3, 0},
        {"-12\r\n", -85, 10},
        {"-", 49, 0},  // '-' then the end: -(-49)
    };
    // In "-12\r\n" the carriage return is folded before the sign is applied: 12 * 10 + (13 - 48) =
    // 85, then -85.
    for (const auto& c : cases) {
        std::int32_t value = 12345;
        EXPECT_EQ(read_signed_int(open(c.text), &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(token_reader_test, consecutive_tokens_share_one_stream) {
    std::FILE* in = open("3 -1 -1\n2");
    std::uint32_t value = 0;
    EXPECT_EQ(read_int_or_marker(in, &value), 32);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(read_int_or_marker(in, &value), 45);
    EXPECT_EQ(read_int_or_marker(in, &value), 45);
    EXPECT_EQ(read_int_or_marker(in, &value), 0);
    EXPECT_EQ(value, 2u);
    // Nothing is left, yet the target is overwritten: result 0 alone does not tell a last number
    // closed by the end from a missing one.
    EXPECT_EQ(read_int_or_marker(in, &value), 0);
    EXPECT_EQ(value, wrap(-49));
}

}  // namespace
