/*
 * Decides how a solution's run differs from our program's run on the same input, and prints the
 * report of it. classify looks first at how the solution ended, then at its status, its standard
 * output and, if asked, its standard error; same_difference and the report both rest on its
 * answer. write_report prints where the case came from, the input, both results and lastly the
 * first difference. Text taken from inputs, outputs and file names is escaped on the way, and line
 * numbers count from 1, with 0 standing for no difference.
 */
#include "tools/verdict.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// What is shown of an input or an output before it is cut: lines, and the
// visible characters of one line, an escape counting its four.
constexpr std::size_t shown_lines = 20;
// Past either of these two limits write_report gives just the size and line count of the input,
// whereas a long output still has its first lines shown.
constexpr std::size_t shown_input_bytes = 4000;
constexpr std::size_t shown_input_lines = 60;
constexpr std::size_t shown_width = 200;
// Bytes shown before the first difference in a line too long to show whole.
constexpr std::size_t shown_before_difference = 60;

// Appends one byte in printable ASCII. A backslash is doubled so that an escape can't be mistaken
// for the same characters in the data: a zero byte shows as \x00, while those four characters
// typed out show as \\x00.
void append_visible(std::string& shown, char c) {
    // Without the unsigned type a byte such as 0xe9 could be negative, and would pass for a
    // control character and print with extra leading digits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
        shown += "\\r";
    } else if (c == '\t') {
        shown += "\\t";
    } else if (c == '\\') {
        shown += "\\\\";
    } else if (byte < 32 || byte > 126) {
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02x", byte);
        shown += code;
    } else {
        shown += c;
    }
}

// The line from byte `begin` as visible text, cut where it would pass the
// width, with how many bytes were left out before and after.
std::string shown_line(std::string_view line, std::size_t begin) {
    char note[80] = "";
    if (begin > 0) {
        std::snprintf(note, sizeof note, "(%zu bytes before) ...", begin);
    }
    std::string shown = note;
    // The room is counted after the leading note, so the note takes nothing from the width left
    // for the line itself.
    const std::size_t room = shown.size() + shown_width;
    std::size_t end = begin;
    for (std::string piece; end < line.size(); ++end) {
        piece.clear();
        append_visible(piece, line[end]);
        // An escape goes in whole or not at all. With 198 of the 200 characters used, a byte shown
        // as \x00 would make 202, so the loop stops there and that byte counts among those left
        // out.
        if (shown.size() + piece.size() > room) {
            break;
        }
        shown += piece;
    }
    if (end < line.size()) {
        std::snprintf(note, sizeof note, "  ... (%zu more bytes on this line)", line.size() - end);
        shown += note;
    }
    return shown;
}

// Whether shown_line would show the line uncut. Escaping never shortens a text, so the size test
// alone turns away a long line without building its escaped copy; 150 zero bytes pass that test
// but need 600 characters and fail the second.
[[nodiscard]] bool fits(std::string_view line) {
    return line.size() <= shown_width && visible_text(line).size() <= shown_width;
}

// One line without its newline, and whether it had one. The text is a view into the string that
// was split, which must outlive it.
struct text_line {
    std::string_view text;
    bool newline;
};

// A final newline ends the last line and starts no new one: "a\n" is one line, "a\nb" is two, the
// second with newline false, "\n" is one empty line, and an empty text has none.
std::vector<text_line> split_lines(std::string_view text) {
    std::vector<text_line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            lines.push_back({text.substr(begin), false});
            break;
        }
        lines.push_back({text.substr(begin, end - begin), true});
        begin = end + 1;
    }
    return lines;
}

// Prints at most `most` lines, then how many are left. The note on a missing newline can appear on
// the last line alone, and it makes visible a difference that lies only there.
void write_lines(std::FILE* out, std::string_view text, std::size_t most) {
    const std::vector<text_line> lines = split_lines(text);
    if (lines.empty()) {
        std::fputs("    (nothing)\n", out);
    }
    for (std::size_t i = 0; i < lines.size() && i < most; ++i) {
        std::fprintf(out, "    %s%s\n", shown_line(lines[i].text, 0).c_str(),
                     lines[i].newline ? "" : "  (no newline at end)");
    }
    if (lines.size() > most) {
        std::fprintf(out, "    ... (%zu more lines)\n", lines.size() - most);
    }
}

void write_output(std::FILE* out, const output_capture& capture) {
    write_lines(out, capture.kept(), shown_lines);
    // The count of further lines from write_lines covers the kept part only, so a cut capture also
    // gets its full size in bytes.
    if (capture_cut(capture)) {
        std::fprintf(out, "    ... (%" PRIu64 " bytes in all, the first %zu kept)\n", capture.total,
                     capture.kept().size());
    }
}

std::string their_end(const case_run& run) {
    const child_result& theirs = run.theirs;
    char text[200];
    switch (theirs.end) {
        case child_end::exited:
            std::snprintf(text, sizeof text, "exit status %d", theirs.status);
            break;
        case child_end::signalled:
            std::snprintf(text, sizeof text, "killed by signal %d (%s)", theirs.signal,
                          strsignal(theirs.signal));
            break;
        // The command itself has ended here, so its signal or status is told first, and the reason
        // for stopping is then appended in what remains of the buffer.
        case child_end::output_held:
            if (theirs.signal != 0) {
                std::snprintf(text, sizeof text, "killed by signal %d (%s)", theirs.signal,
                              strsignal(theirs.signal));
            } else {
                std::snprintf(text, sizeof text, "exit status %d", theirs.status);
            }
            std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text),
                          ", but its output stayed open after %g s (a process it started "
                          "held it), stopped",
                          run.limit_seconds);
            break;
        // A cut capture means that more was written than is kept, so the run is described as
        // writing. classify makes the same test to tell endless output from a slow run.
        case child_end::timed_out:
            std::snprintf(text, sizeof text, "still %s after %g s, stopped",
                          capture_cut(theirs.out) ? "writing" : "running", run.limit_seconds);
            break;
        case child_end::cpu_timed_out:
            std::snprintf(text, sizeof text, "still %s after %g s of CPU time, stopped",
                          capture_cut(theirs.out) ? "writing" : "running", theirs.cpu_seconds);
            break;
        case child_end::not_started:
            std::snprintf(text, sizeof text, "could not be started (%s)",
                          std::strerror(theirs.start_error));
            break;
    }
    return text;
}

// Line `number` (from 1) of a text, when it has one.
std::optional<text_line> line_at(std::string_view text, std::size_t number) {
    // The number must be at least 1, since 0 would pass this test and index before the first line.
    // Callers return early on the 0 that first_different_line gives for equal texts.
    const std::vector<text_line> lines = split_lines(text);
    if (number > lines.size()) {
        return std::nullopt;
    }
    return lines[number - 1];
}

// Prints one side of a difference, from byte `begin` of the line. When one text is the other's
// beginning, the shorter has no line of that number, and its line count is printed instead.
void write_line_of(std::FILE* out, const char* whose, std::string_view text, std::size_t number,
                   std::size_t begin) {
    const std::optional<text_line> line = line_at(text, number);
    if (!line) {
        std::fprintf(out, "    %s (no such line: %zu lines in all)\n", whose,
                     split_lines(text).size());
        return;
    }
    std::fprintf(out, "    %s %s%s\n", whose, shown_line(line->text, begin).c_str(),
                 line->newline ? "" : "  (no newline at end)");
}

// For a wrong standard error (--stderr): the first line where the standard
// errors differ.
void write_error_difference(std::FILE* out, const case_run& run) {
    const std::string_view ours = run.ours.err.kept();
    const std::string_view theirs = run.theirs.err.kept();
    const std::size_t line = first_different_line(ours, theirs);
    // The captures were judged different, yet what was kept of them is equal, so no line can be
    // pointed to and the length of the common part is given.
    if (line == 0) {
        std::fprintf(out,
                     "\nthe standard outputs are the same; the standard errors agree in their "
                     "first %zu bytes\n",
                     ours.size());
        return;
    }
    std::fprintf(out,
                 "\nthe standard outputs are the same; first difference of standard error, "
                 "line %zu:\n",
                 line);
    write_line_of(out, "ours:  ", ours, line, 0);
    write_line_of(out, "theirs:", theirs, line, 0);
}

void write_difference(std::FILE* out, const case_run& run) {
    // This kind is reached only when the status and standard output already match, so standard
    // error is the one thing left to show.
    if (classify(run) == difference_kind::error_text) {
        write_error_difference(out, run);
        return;
    }
    const output_capture& ours = run.ours.out;
    const output_capture& theirs = run.theirs.out;
    // Still possible after a crash, a time limit or a wrong status, where the outputs themselves
    // may agree.
    if (same_output(ours, theirs)) {
        std::fputs("\nthe standard outputs are the same\n", out);
        return;
    }
    const std::size_t line = first_different_line(ours.kept(), theirs.kept());
    if (line == 0) {
        std::fprintf(out, "\nthe standard outputs agree in their first %zu bytes\n",
                     ours.kept().size());
        return;
    }
    // A line too long to show whole is shown from a little before the
    // first byte where the two differ.
    const std::optional<text_line> a = line_at(ours.kept(), line);
    const std::optional<text_line> b = line_at(theirs.kept(), line);
    // A missing line counts as fitting, since write_line_of prints a short message for it.
    if ((!a || fits(a->text)) && (!b || fits(b->text))) {
        std::fprintf(out, "\nfirst difference, line %zu:\n", line);
        write_line_of(out, "ours:  ", ours.kept(), line, 0);
        write_line_of(out, "theirs:", theirs.kept(), line, 0);
        return;
    }
    // Counted in bytes from 0. It stays 0 when one side lacks the line, and stops at the shorter
    // line's end when that line is the beginning of the other.
    std::size_t column = 0;
    if (a && b) {
        const std::size_t common = std::min(a->text.size(), b->text.size());
        while (column < common && a->text[column] == b->text[column]) {
            ++column;
        }
    }
    // Both lines start at the same byte, so their common part lines up in the report. With the
    // first difference at byte 300 the lines start at byte 240 and the heading says column 301.
    // `begin` never exceeds `column`, so it lies within both lines.
    const std::size_t begin =
        column > shown_before_difference ? column - shown_before_difference : 0;
    std::fprintf(out, "\nfirst difference, line %zu, column %zu:\n", line, column + 1);
    write_line_of(out, "ours:  ", ours.kept(), line, begin);
    write_line_of(out, "theirs:", theirs.kept(), line, begin);
}

}  // namespace

// Only the first difference found is named: a run with both a wrong status and a wrong output is a
// wrong status. How the run ended comes before everything else, so the output of a crashed or
// stopped run is not compared here.
difference_kind classify(const case_run& run) {
    const child_result& theirs = run.theirs;
    switch (theirs.end) {
        case child_end::timed_out:
        case child_end::cpu_timed_out:
        // A reader of its output waits for the end of it as long as the
        // command's own end: the run did not end within the limit.
        case child_end::output_held:
            return capture_cut(theirs.out) ? difference_kind::endless_output
                                           : difference_kind::too_slow;
        case child_end::signalled:
            return difference_kind::crash;
        case child_end::not_started:
            return difference_kind::crash;
        case child_end::exited:
            break;
    }
    if (theirs.status != run.ours.status) {
        return difference_kind::status;
    }
    if (!same_output(run.ours.out, theirs.out)) {
        return difference_kind::output;
    }
    return run.compare_stderr && !same_output(run.ours.err, theirs.err)
               ? difference_kind::error_text
               : difference_kind::none;
}

// Crashes must also share their signal, so an abort does not stand in for a segmentation fault.
// For the other kinds the details may differ: two wrong outputs are the same difference whatever
// they print.
bool same_difference(const case_run& a, const case_run& b) {
    const difference_kind kind = classify(a);
    return kind == classify(b) &&
           (kind != difference_kind::crash || a.theirs.signal == b.theirs.signal);
}

const char* difference_name(difference_kind kind) {
    switch (kind) {
        case difference_kind::none:
            return "no difference";
        case difference_kind::output:
            return "wrong output";
        case difference_kind::status:
            return "wrong exit status";
        case difference_kind::crash:
            return "crash";
        case difference_kind::too_slow:
            return "too slow";
        case difference_kind::endless_output:
            return "output that never ends";
        case difference_kind::error_text:
            return "wrong standard error";
    }
    return "";
}

// Newlines are escaped as well, as \x0a, so the result is one line and can stand inside a message.
std::string visible_text(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        append_visible(shown, c);
    }
    return shown;
}

std::size_t first_different_line(std::string_view ours, std::string_view theirs) {
    if (ours == theirs) {
        return 0;
    }
    const std::vector<text_line> a = split_lines(ours);
    const std::vector<text_line> b = split_lines(theirs);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i].text == b[i].text && a[i].newline == b[i].newline) {
        ++i;
    }
    return i + 1;
}

void write_report(std::FILE* out, const failure_report& report) {
    const case_run& run = report.smallest;
    std::fprintf(out, "%s: case %" PRIu64 " of %" PRIu64 " differs: %s\n", report.program,
                 report.case_number, report.case_count, difference_name(classify(run)));
    // A generated case is identified by its own seed, shape and size, which suite_gen hands
    // straight to the generator when it writes a single input. A case without a plan is named by
    // its file.
    if (report.plan) {
        std::fprintf(out,
                     "  case seed %" PRIu64
                     ", shape %s, size %u, made again by\n"
                     "  suite_gen %s --seed %" PRIu64 " --shape %s --size %u\n",
                     report.plan->seed, report.shape_name, report.plan->size, report.program,
                     report.plan->seed, report.shape_name, report.plan->size);
    } else {
        std::fprintf(out, "  from %s\n", visible_text(report.file).c_str());
    }
    std::fprintf(out, "  %s\n", report.shrink_note.c_str());
    if (!report.saved_as.empty()) {
        std::fprintf(out, "  saved in %s\n", visible_text(report.saved_as).c_str());
    } else {
        std::fputs("  not saved\n", out);
    }

    const std::size_t lines = split_lines(run.input).size();
    if (run.input.size() <= shown_input_bytes && lines <= shown_input_lines) {
        std::fprintf(out, "\ninput, %zu bytes:\n", run.input.size());
        write_lines(out, run.input, shown_input_lines);
    } else {
        std::fprintf(out, "\ninput: %zu bytes, %zu lines, too long to show\n", run.input.size(),
                     lines);
    }
    std::fprintf(out, "\nours: exit status %d\n", run.ours.status);
    write_output(out, run.ours.out);
    if (run.ours.err.total != 0) {
        std::fputs("our standard error:\n", out);
        write_lines(out, run.ours.err.kept(), 5);
    }
    std::fprintf(out, "theirs: %s\n", their_end(run).c_str());
    write_output(out, run.theirs.out);
    if (run.theirs.err.total != 0) {
        std::fputs("their standard error:\n", out);
        write_lines(out, run.theirs.err.kept(), 5);
    }
    write_difference(out, run);
}

std::string shrink_note(std::size_t original, std::size_t smallest, std::size_t steps,
                        bool finished) {
    char note[300];
    // No reduction was kept, so there is no smaller size to report. Here `finished` separates a
    // search that tried everything from one that ran out of time, and the early return keeps the
    // time limit from being mentioned twice.
    if (steps == 0) {
        std::snprintf(note, sizeof note,
                      finished ? "no reduction of its %zu bytes differs in the same way"
                               : "not shrunk: the --shrink-time limit came before any reduction "
                                 "of its %zu bytes was found to differ in the same way",
                      original);
        return note;
    }
    const char* plural = steps == 1 ? "" : "s";
    // A reduction may keep the size (a value brought to 0) or add a byte (the
    // last line's newline).
    if (smallest < original) {
        std::snprintf(note, sizeof note, "shrunk from %zu to %zu bytes in %zu step%s", original,
                      smallest, steps, plural);
    } else if (smallest == original) {
        std::snprintf(note, sizeof note, "simplified in %zu step%s, still %zu bytes", steps, plural,
                      original);
    } else {
        std::snprintf(note, sizeof note, "simplified in %zu step%s, from %zu to %zu bytes", steps,
                      plural, original, smallest);
    }
    std::string text = note;
    // Steps were made before the time ran out, so the result is valid but further reductions may
    // have been left untried.
    if (!finished) {
        text += "; stopped at the --shrink-time limit, so it may not be the smallest";
    }
    return text;
}
