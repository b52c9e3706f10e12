// The number source: where a cut input is told from a complete one.
#include "common/number_source.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A source over a copy of text that wants `wanted` numbers; the fixture
// closes the stream.
class number_source_test : public ::testing::Test {
   public:
    number_source* open(const std::string& text, std::uint64_t wanted) {
        TearDown();
        buffer_ = text;
        source_ = {fmemopen(buffer_.data(), buffer_.size(), "r"), wanted, false};
        return &source_;
    }
    void TearDown() override {
        if (source_.in != nullptr) {
            std::fclose(source_.in);
            source_.in = nullptr;
        }
    }

   private:
    std::string buffer_;
    number_source source_{nullptr, 0, false};
};

// Reads every wanted number; returns how many were read before the first
// false, or -1 when all were read, and the values read as text.
struct outcome {
    int cut_at;
    std::string values;
};

template <class value_t>
outcome read_all(number_source* source) {
    outcome result{-1, ""};
    for (int i = 0; source->still_wanted != 0; ++i) {
        value_t value = 0;
        if (!next_number(source, &value)) {
            result.cut_at = i;
            return result;
        }
        result.values += std::to_string(value) + " ";
    }
    return result;
}

TEST_F(number_source_test, the_last_number_may_end_the_input) {
    const struct {
        const char* text;
        int cut_at;
        const char* values;
    } cases[] = {
        {"1 2 3", -1, "1 2 3 "},
        {"1 2 3\n", -1, "1 2 3 "},
        {"1 2 3 4", -1, "1 2 3 "},  // nothing after the wanted numbers is read
        {"1 2 ", 2, "1 2 "},        // a separator and then the end: the last is missing
        {"1 2", 1, "1 "},           // the end closes the second while a third is wanted
        {"1\n", 1, "1 "},           // the second is missing
        {"", 0, ""},                // nothing at all
        {"1 -2 3", -1, "1 -2 3 "},  // signed targets take the sign
    };
    for (const auto& c : cases) {
        const outcome got = read_all<std::int32_t>(open(c.text, 3));
        EXPECT_EQ(got.cut_at, c.cut_at) << c.text;
        EXPECT_EQ(got.values, c.values) << c.text;
    }
}

// Runs of numbers read at once end the same way as one number at a time,
// wherever the runs are cut.
TEST_F(number_source_test, runs_agree_with_single_reads) {
    const char* const texts[] = {"1 2 3 4", "1 2 3", "1 2 3\n", "1 2 ", "1 2", "1 ", "1", ""};
    for (const char* text : texts) {
        const outcome single = read_all<std::uint32_t>(open(text, 3));
        for (std::uint64_t first_run = 0; first_run <= 3; ++first_run) {
            number_source* source = open(text, 3);
            std::uint32_t values[3] = {};
            const bool complete = next_numbers(source, values, first_run) &&
                                  next_numbers(source, values + first_run, 3 - first_run);
            EXPECT_EQ(complete, single.cut_at == -1) << text << " / " << first_run;
            if (complete) {
                EXPECT_EQ(values[0] * 100 + values[1] * 10 + values[2], 123u) << text;
            }
        }
    }
}

TEST_F(number_source_test, unsigned_targets_fold_the_minus_sign) {
    const outcome got = read_all<std::uint32_t>(open("-1 7", 2));
    EXPECT_EQ(got.cut_at, -1);
    EXPECT_EQ(got.values, "4294967267 7 ");
}

TEST_F(number_source_test, a_cut_input_stays_ended) {
    number_source* source = open("5", 3);
    std::uint32_t value = 0;
    EXPECT_FALSE(next_number(source, &value));
    EXPECT_EQ(value, 5u);
    EXPECT_TRUE(source->ended);
    EXPECT_FALSE(number_follows(source));
}

// The caller that names a missing number looks for it first.
TEST_F(number_source_test, a_look_reads_nothing) {
    number_source* source = open("8 ", 1);
    EXPECT_TRUE(number_follows(source));
    EXPECT_TRUE(number_follows(source));
    std::uint32_t value = 0;
    read_number(source, &value);
    EXPECT_EQ(value, 8u);
    EXPECT_FALSE(source->ended);  // the separator was there; the end is seen by the next look
    EXPECT_FALSE(number_follows(source));
    EXPECT_TRUE(source->ended);
}

TEST_F(number_source_test, a_read_closed_by_the_end_marks_the_source) {
    number_source* source = open("8", 1);
    std::uint32_t value = 0;
    read_number(source, &value);
    EXPECT_EQ(value, 8u);
    EXPECT_TRUE(source->ended);
    EXPECT_FALSE(number_follows(source));
}

}  // namespace
