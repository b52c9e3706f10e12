// A read error in the middle of the input must not pass for the end of file:
// every program reports it and exits with status 1 instead of answering from
// the part it read. Likewise a write that fails is an error, not silence.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "registry/program_table.hpp"
#include "tests/support/failing_streams.hpp"
#include "tests/support/run_table.hpp"

namespace {

stream_run run_failing(int (*run)(console), const std::string& text,
                       std::size_t resume_at = std::string::npos) {
    failing_source source{text, resume_at};
    std::FILE* in = open_failing_source(&source);
    return run_on_streams(run, in, std::fopen("/dev/null", "w"));
}

// The entry point of a program of the table, by name.
int (*run_of(std::string_view name))(console) {
    for (const suite_program& p : suite_program_table) {
        if (p.name == name) {
            return p.run;
        }
    }
    std::abort();
}

// Complete inputs, each also complete if a failed read after it were the end
// of input.
struct program_case {
    const char* name;
    const char* input;
};
const program_case complete_inputs[] = {
    {"area_election", "3\n0 1\n1 2\n-1 -1\n2\n0 2"},
    {"leaf_word", "a\nb L\n"},
    {"leaf_word_trace", "a\nb L\n"},
    {"leaf_word_linked", "a\nb L\n"},
    {"submatrix_classes", "1 1\n5\n0 0 0 0"},
    {"submatrix_classes", "1 0\n5"},
    {"multiset_merge", "1 2 1\n1 5\n0 0"},
};

// The input of c ends in a failed read: one line naming it, status 1.
void expect_read_error(const program_case& c) {
    const stream_run result = run_failing(run_of(c.name), c.input);
    EXPECT_EQ(result.status, 1) << c.name << " on " << c.input;
    EXPECT_EQ(result.err, std::string(c.name) + ": cannot read standard input\n")
        << c.name << " on " << c.input;
}

TEST(read_error_test, every_program_reports_a_failed_read) {
    for (const auto& c : complete_inputs) {
        expect_read_error(c);
    }
}

// The example of a program of the table, a complete input whose answer is
// not empty.
std::string example_of(const char* program) {
    std::ifstream file(std::string(SUITE_SOURCE_DIR) + "/examples/" + program + ".in",
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Inputs cut inside their grammar by the failed read: the error line names
// the read error, not the place where the input seems to end.
TEST(read_error_test, a_read_error_inside_the_grammar_is_not_a_cut_input) {
    const program_case cut_inputs[] = {
        {"area_election", "3\n0 1\n"},         {"area_election", "3\n0 "},
        {"area_election", "3\n0 1\n-1 -1\n"},  {"area_election", "3\n0 1\n-1 -1\n2\n0 "},
        {"submatrix_classes", "2 "},           {"submatrix_classes", "2 1\n1 2\n"},
        {"submatrix_classes", "1 1\n5\n0 0 "}, {"multiset_merge", "1 "},
        {"multiset_merge", "1 2 1\n"},         {"multiset_merge", "1 2 1\n2 5 "},
        {"multiset_merge", "1 2 1\n1 5\n0 "},
    };
    for (const auto& c : cut_inputs) {
        expect_read_error(c);
    }
}

// One failed read at the start of a token, then the rest of the input: the
// reader folds the end-of-input value into the digits that follow, and
// whatever check then fails, the line names the read error.
TEST(read_error_test, one_failed_read_in_the_middle_is_named_as_a_read_error) {
    const struct {
        program_case c;
        std::size_t fail_at;
    } once[] = {
        // Without the rule: "edge pair 2: area id 4294966807 is not below 3".
        {{"area_election", "3\n0 1\n1 2\n-1 -1\n1\n0\n"}, 6},
        {{"area_election", "3\n0 1\n1 2\n-1 -1\n2\n0 2\n"}, 18},
        {{"submatrix_classes", "1 1\n5\n0 0 0 0"}, 6},
        {{"submatrix_classes", "2 1\n1 2\n3 4\n0 0 1 1"}, 12},
        {{"multiset_merge", "2 2 1\n1 5\n1 6\n1 0"}, 14},
        {{"multiset_merge", "1 2 1\n1 5\n0 0"}, 6},
    };
    for (const auto& [c, fail_at] : once) {
        const stream_run result = run_failing(run_of(c.name), c.input, fail_at);
        EXPECT_EQ(result.status, 1) << c.name << " failing at " << fail_at;
        EXPECT_EQ(result.err, std::string(c.name) + ": cannot read standard input\n")
            << c.name << " failing at " << fail_at;
    }
}

// A standard input that fails at the first read, as a closed one (`<&-`) or a
// directory does, is not an empty input. leaf_word_trace has printed its
// first trace line by then; the error line is all that matters here.
TEST(read_error_test, every_program_reports_an_input_it_cannot_read_at_all) {
    for (const suite_program& p : suite_program_table) {
        expect_read_error({p.name, ""});
    }
}

// A full disk: every write to /dev/full fails. The answer cannot reach its
// reader, so no program may exit 0 after it.
// The answer to input written to /dev/full: one line naming the failed
// write, status 1.
void expect_write_error(const char* program, std::string input) {
    std::FILE* out = std::fopen("/dev/full", "w");
    ASSERT_NE(out, nullptr);
    const stream_run result =
        run_on_streams(run_of(program), fmemopen(input.data(), input.size(), "r"), out);
    EXPECT_EQ(result.status, 1) << program;
    EXPECT_EQ(result.err, std::string(program) + ": cannot write standard output\n") << program;
}

TEST(write_error_test, every_program_reports_an_output_it_cannot_write) {
    for (const auto& c : complete_inputs) {
        expect_write_error(c.name, c.input);
    }
}

TEST(write_error_test, every_program_reports_an_output_it_cannot_write_for_its_example) {
    for (const suite_program& p : suite_program_table) {
        expect_write_error(p.name, example_of(p.name));
    }
}

// Inputs whose output runs to hundreds of kilobytes: the per-candidate lines
// of 20000 candidates, after rounds and with every area a headquarters, and
// the trace of 20000 queries.
std::string star_of_candidates(int k, bool with_centre) {
    std::string text = std::to_string(with_centre ? k + 1 : k) + "\n";
    for (int i = 1; with_centre && i <= k; ++i) {
        text += "0 " + std::to_string(i) + "\n";
    }
    text += "-1 -1\n" + std::to_string(k) + "\n";
    for (int i = 0; i < k; ++i) {
        text += std::to_string(with_centre ? i + 1 : i) + " ";
    }
    return text;
}

std::string long_trace(int k) {
    return "1 " + std::to_string(k) + "\n5\n" + repeated("0 0 0 0\n", k);
}

// Once a write has failed, the rest of a long output cannot reach its
// reader: the program stops soon, with the one error line and status 1,
// instead of trying every line. A write or two may follow the failure (the
// buffer of the line it was in, the closing flush), never hundreds.
TEST(write_error_test, a_long_output_stops_soon_after_a_failed_write) {
    const struct {
        program_case c;
        std::string input;
    } long_outputs[] = {
        {{"area_election", ""}, star_of_candidates(20000, true)},
        {{"area_election", ""}, star_of_candidates(20000, false)},
        {{"submatrix_classes", ""}, long_trace(20000)},
    };
    for (const auto& [c, input] : long_outputs) {
        failing_sink sink{4096, {}};
        std::string text = input;
        std::FILE* out = open_failing_sink(&sink);
        const stream_run result =
            run_on_streams(run_of(c.name), fmemopen(text.data(), text.size(), "r"), out);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.err, std::string(c.name) + ": cannot write standard output\n") << c.name;
        EXPECT_GE(sink.failed_writes, 1) << c.name;
        EXPECT_LE(sink.failed_writes, 3) << c.name;
    }
}

// Whether the text ends in "<digits> <digits> <digits>", the last one
// perhaps negative: the shape of the result line.
bool ends_in_three_numbers(const std::string& text) {
    std::size_t end = text.size();
    for (int field = 0; field < 3; ++field) {
        const std::size_t digits_end = end;
        while (end > 0 && text[end - 1] >= '0' && text[end - 1] <= '9') {
            --end;
        }
        if (end == digits_end) {
            return false;
        }
        if (field == 0 && end > 0 && text[end - 1] == '-') {
            --end;
        }
        if (field < 2) {
            if (end == 0 || text[end - 1] != ' ') {
                return false;
            }
            --end;
        }
    }
    return true;
}

// A trace cut short by a write that failed ends without a result line: the
// counts of the sums it reached would be wrong, and the run fails anyway.
// The output here fails one write and takes the next ones again.
TEST(write_error_test, a_cut_trace_gets_no_result_line) {
    std::string text = "2 3000\n1 0\n1 0\n";
    for (int i = 0; i < 3000; ++i) {
        text += i % 2 == 0 ? "0 0 0 0\n" : "0 0 1 0\n";  // sums 1 and 2
    }
    failing_sink sink{20000, {}};
    sink.fails_once = true;
    const stream_run result = run_on_streams(
        run_submatrix_classes, fmemopen(text.data(), text.size(), "r"), open_failing_sink(&sink));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "submatrix_classes: cannot write standard output\n");
    EXPECT_EQ(sink.failed_writes, 1);
    // What reached the output ends in the trace, perhaps inside a line cut by
    // the failed write, never in a line of three numbers.
    ASSERT_FALSE(sink.taken.empty());
    EXPECT_FALSE(ends_in_three_numbers(sink.taken))
        << sink.taken.substr(sink.taken.size() - std::min<std::size_t>(sink.taken.size(), 80));
}

}  // namespace
