// The JSON report of a judged command, shaped as the result file of common
// autograding platforms: a top-level score and a `tests` array of objects with
// name, status, score, max_score and output; what the judge adds goes in their
// `extra_data`. Every field is documented in man/suite_check.1.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "tools/judge.hpp"

namespace {

// Text as a JSON string. Names and lines went through visible_text, which
// leaves printable ASCII only; any other control byte is escaped all the same.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // The cast comes first because plain char may be signed: a byte from 0x80 up would then be
        // negative and pass the test for control bytes. As it is, such a byte is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte == 127) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// For text that comes from outside, such as paths, case names and command words. The order
// matters: visible_text first turns a newline into \x0a, then quoted doubles that backslash, so a
// JSON reader gets the visible form back.
std::string shown(std::string_view text) {
    return quoted(visible_text(text));
}

std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// An argument of another integer type, such as a 32-bit size, would be ambiguous between this
// overload and the one for double, so callers widen it with std::uint64_t{...} first.
std::string number(std::uint64_t value) {
    return std::to_string(value);
}

// Both arguments are evaluated before the call, even when the value is absent. A caller that reads
// through an optional or a pointer must therefore guard that read with its own conditional; the ""
// it passes otherwise is never printed.
std::string or_null(bool present, const std::string& value) {
    return present ? value : "null";
}

// Plain text, not yet JSON: append_case quotes it. Without a detail the verdict's name stands
// alone, with no colon after it.
std::string test_output(const case_verdict& v) {
    std::string text = verdict_name(v.kind);
    if (!v.detail.empty()) {
        text += ": " + v.detail;
    }
    return text;
}

// Returns a finished JSON value. A saved input is tied to the first case of its failure kind, so a
// later case of the same kind gets null here, although the kind's entry under failures names the
// file.
std::string saved_of(const judgement& result, const case_verdict& v) {
    for (const failure_kind& failure : result.failures) {
        if (failure.first == v.number && !failure.saved.empty()) {
            return shown(failure.saved);
        }
    }
    return "null";
}

// Appends one object of the tests array with no comma or newline after it; the caller adds those,
// as only it knows whether another case follows.
void append_case(std::string& out, const judgement& result, const case_verdict& v) {
    const bool passed = v.kind == verdict::accepted;
    out += "    {\"name\": " + shown(v.name);
    out += ", \"status\": \"" + std::string(passed ? "passed" : "failed") + "\"";
    out += ", \"score\": " + std::string(passed ? "1" : "0") + ", \"max_score\": 1";
    out += ", \"output\": " + quoted(test_output(v));
    out += ",\n     \"extra_data\": {\"number\": " + number(v.number);
    out += ", \"file\": " + or_null(!v.file.empty(), shown(v.file));
    // A seed goes past 2^53, where a JSON reader's doubles lose digits.
    out += ", \"seed\": " +
           or_null(v.plan.has_value(), v.plan ? "\"" + number(v.plan->seed) + "\"" : "");
    // The pointer is tested twice because quoted takes a string_view, which cannot be built from a
    // null pointer.
    out += ", \"shape\": " + or_null(v.shape != nullptr, v.shape ? quoted(v.shape) : "");
    out += ", \"size\": " +
           or_null(v.plan.has_value(), v.plan ? number(std::uint64_t{v.plan->size}) : "");
    out += ", \"input_bytes\": " + number(v.input_bytes);
    out += ",\n       \"verdict\": " + quoted(verdict_name(v.kind));
    out +=
        ", \"stopped_by\": " + std::string(v.stopped == stop_reason::cpu_time     ? "\"cpu time\""
                                           : v.stopped == stop_reason::wall_clock ? "\"wall clock\""
                                                                                  : "null");
    out += ", \"signal\": " + or_null(v.signal != 0, std::to_string(v.signal));
    // A negative status stands for no exit status and becomes null, while 0 is a real one and is
    // printed. For the signal above it is 0 that means none.
    out += ", \"exit_status\": " + or_null(v.exit_status >= 0, std::to_string(v.exit_status));
    out += ", \"expected_exit_status\": " + std::to_string(v.expected_status);
    out += ", \"expected_output\": " + std::string(v.expected_from_file ? "\"file\"" : "\"ours\"");
    out += ",\n       \"cpu_seconds\": " + number(v.cpu_seconds);
    out += ", \"our_cpu_seconds\": " + number(v.our_cpu_seconds);
    out += ", \"wall_seconds\": " + number(v.wall_seconds);
    out += ", \"cpu_limit_seconds\": " + number(v.cpu_limit_seconds);
    out += ", \"wall_limit_seconds\": " + number(v.wall_limit_seconds);
    out += ", \"peak_kib\": " + number(v.peak_kib);
    out += ",\n       \"difference\": " + or_null(!v.detail.empty(), quoted(v.detail));
    // The first brace closes extra_data, the second the case itself.
    out += ", \"saved_input\": " + saved_of(result, v) + "}}";
}

}  // namespace

// Builds the whole document in memory and hands it to write_text_file in one call, whose result is
// returned. The pieces are joined by hand, so each field added must bring its own comma and go
// through quoted or shown if it is text.
bool write_json_report(const std::string& path, const report_context& context,
                       const judgement& result) {
    const check_options& options = context.options;
    const std::uint64_t total = result.cases.size();
    // With no cases the division would give NaN, which JSON cannot express, hence the 0. Three
    // passed of four give 75.000000.
    const double percent =
        total == 0 ? 0.0 : 100.0 * static_cast<double>(result.passed) / static_cast<double>(total);
    // snprintf cuts a headline that is too long for the buffer; quoted then works on what was
    // kept.
    char headline[200];
    std::snprintf(headline, sizeof headline, "%s: passed %" PRIu64 " of %" PRIu64 " cases",
                  context.program, result.passed, total);
    std::string out = "{\n";
    out += "  \"score\": " + number(result.passed) + ",\n";
    out += "  \"max_score\": " + number(total) + ",\n";
    out += "  \"execution_time\": " + number(result.seconds) + ",\n";
    out += "  \"output\": " + quoted(headline) + ",\n";
    out += "  \"tests\": [\n";
    for (std::size_t i = 0; i < result.cases.size(); ++i) {
        append_case(out, result, result.cases[i]);
        // JSON allows no comma after the last element, so that one gets only the newline.
        out += i + 1 < result.cases.size() ? ",\n" : "\n";
    }
    out += "  ],\n";
    out += "  \"extra_data\": {\n";
    out += "    \"program\": " + quoted(context.program) + ",\n";
    out +=
        "    \"submission\": " + or_null(!context.submission.empty(), shown(context.submission)) +
        ",\n";
    // Each word stays a string of its own, so a space inside an argument is not mistaken for a
    // break between two.
    out += "    \"command\": [";
    for (std::size_t i = 0; i < options.command.size(); ++i) {
        out += (i == 0 ? "" : ", ") + shown(options.command[i]);
    }
    out += "],\n";
    // Empty inputs mean the cases were generated. Seed and size then describe the run and inputs
    // is null; otherwise it is the other way round.
    const bool generated = options.inputs.empty();
    out += "    \"settings\": {\"inputs\": " + or_null(!generated, shown(options.inputs));
    out += ", \"cases\": " + number(total);
    out += ", \"seed\": " + or_null(generated, "\"" + number(options.seed) + "\"");
    out += ", \"size\": " + or_null(generated, number(std::uint64_t{options.size}));
    out +=
        ", \"shape\": " +
        or_null(generated && options.shape.has_value(),
                options.shape ? quoted(program_shapes(*options.program)[*options.shape].name) : "");
    out += ",\n                 \"timeout_seconds\": " +
           or_null(options.timeout.has_value(), options.timeout ? number(*options.timeout) : "");
    out += ", \"memory_mib\": " + or_null(options.memory_mib != 0, number(options.memory_mib));
    out += ", \"shrink_seconds\": " + number(options.shrink_seconds) + "},\n";
    out += "    \"summary\": {\"passed\": " + number(result.passed) +
           ", \"total\": " + number(total) + ", \"percent\": " + number(percent) +
           ", \"cpu_seconds\": " + number(result.cpu_seconds) +
           ", \"our_cpu_seconds\": " + number(result.our_cpu_seconds) +
           ", \"cannot_start\": " + or_null(result.cannot_start, quoted(result.start_problem)) +
           "},\n";
    out += "    \"failures\": [";
    for (std::size_t i = 0; i < result.failures.size(); ++i) {
        const failure_kind& failure = result.failures[i];
        // The separator goes before each entry, so an empty list closes directly as [] and the
        // closing line below must tell the two cases apart.
        out += i == 0 ? "\n" : ",\n";
        out +=
            "      {\"verdict\": " + quoted(verdict_name(failure.kind)) +
            ", \"count\": " + number(failure.count) + ", \"first_case\": " + number(failure.first) +
            ", \"first_name\": " + shown(failure.first_name) +
            ", \"shrink\": " + or_null(!failure.shrink_note.empty(), quoted(failure.shrink_note)) +
            ", \"saved_input\": " + or_null(!failure.saved.empty(), shown(failure.saved)) + "}";
    }
    out += result.failures.empty() ? "]\n" : "\n    ]\n";
    out += "  }\n}\n";
    return write_text_file(path, out);
}
