// The JUnit XML report of a judged command: one testsuite, a testcase per
// case, a failure (or, for a command that cannot start, an error) with the
// verdict and the first difference. Every text went through visible_text, so
// the file holds printable ASCII only, as XML 1.0 allows.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "tools/judge.hpp"

namespace {

// Text already visible (printable ASCII) with XML's five characters escaped.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string seconds(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

bool write_junit_report(const std::string& path, const report_context& context,
                        const judgement& result) {
    std::uint64_t failures = 0;
    std::uint64_t errors = 0;
    for (const case_verdict& v : result.cases) {
        failures += v.kind != verdict::accepted && v.kind != verdict::cannot_start;
        errors += v.kind == verdict::cannot_start;
    }
    std::string command;
    for (const std::string& word : context.options.command) {
        command += (command.empty() ? "" : " ") + word;
    }
    const std::string suite = std::string(context.program) + ": " +
                              (context.submission.empty() ? command : context.submission);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuite name=\"" + escaped(visible_text(suite)) + "\" tests=\"" +
           std::to_string(result.cases.size()) + "\" failures=\"" + std::to_string(failures) +
           "\" errors=\"" + std::to_string(errors) + "\" skipped=\"0\" time=\"" +
           seconds(result.seconds) + "\">\n";
    for (const case_verdict& v : result.cases) {
        const std::string& name = v.name;
        out += "  <testcase classname=\"" + escaped(context.program) + "\" name=\"" +
               escaped(visible_text(name)) + "\" time=\"" + seconds(v.cpu_seconds) + "\"";
        if (v.kind == verdict::accepted) {
            out += "/>\n";
            continue;
        }
        const char* element = v.kind == verdict::cannot_start ? "error" : "failure";
        out += ">\n    <" + std::string(element) + " type=\"" + escaped(verdict_name(v.kind)) +
               "\" message=\"" + escaped(std::string(verdict_name(v.kind)) + ": " + v.detail) +
               "\">";
        std::string body = v.detail;
        for (const failure_kind& failure : result.failures) {
            if (failure.first == v.number) {
                if (!failure.shrink_note.empty()) {
                    body += "\n" + failure.shrink_note;
                }
                if (!failure.saved.empty()) {
                    body += "\nsaved in " + visible_text(failure.saved);
                }
            }
        }
        // Newlines stay newlines in the body; visible_text would show them as \x0a.
        std::size_t begin = 0;
        while (begin <= body.size()) {
            const std::size_t end = body.find('\n', begin);
            out += escaped(body.substr(begin, end == std::string::npos ? end : end - begin));
            if (end == std::string::npos) {
                break;
            }
            out += "\n";
            begin = end + 1;
        }
        out += "</" + std::string(element) + ">\n  </testcase>\n";
    }
    out += "</testsuite>\n";
    return write_text_file(path, out);
}
