/*
 * Turns finished runs of a command into verdicts, a printed summary and optional reports.
 * judge_cases takes cases from a window one at a time; judge_case settles the verdict, running
 * some failures again with more memory, and record_case tallies it. The judgement, the first
 * failures and the memory answers live across the whole loop. Cases must be recorded in number
 * order without gaps, since later code finds case n at index n - 1. Shrinking and saving wait
 * until the loop has ended, and the summary and reports come last because they show what was
 * saved.
 */
#include "tools/judge.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstring>
#include <string_view>

#include "common/command_line.hpp"
#include "tools/check_run.hpp"
#include "tools/coverage.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

// A failure under --memory runs again with this much room, to tell a failure
// of the limit from a fault of the solution.
std::uint64_t roomier_memory(std::uint64_t bytes) {
    // The sum wins for small limits and the product for large ones: 256 MiB becomes 1280 MiB (4
    // times would be 1024), while 512 MiB becomes 2048 MiB. The two meet at a third of a GiB.
    return std::max(4 * bytes, bytes + (std::uint64_t{1} << 30));
}

// The most of a line of output a verdict's detail shows.
constexpr std::size_t detail_chars = 120;

// Looks only at how the run differs from ours, not at its measures; plain_verdict tests the limits
// before it comes here. It never yields memory_limit or cannot_start, which have no difference
// kind.
verdict verdict_of_difference(difference_kind kind) {
    switch (kind) {
        case difference_kind::none:
            return verdict::accepted;
        case difference_kind::output:
            return verdict::wrong_output;
        case difference_kind::status:
            return verdict::wrong_status;
        case difference_kind::crash:
            return verdict::crash;
        case difference_kind::too_slow:
            return verdict::too_slow;
        case difference_kind::endless_output:
            return verdict::endless_output;
        case difference_kind::error_text:
            return verdict::wrong_error_text;
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return verdict::accepted;
}

// The verdict as the run shows it under the limits: a CPU time past the
// limit is too slow even when the run ended, and a resident peak past the
// memory limit is a memory limit.
verdict plain_verdict(const case_run& run, const child_limits& limits, stop_reason& stopped) {
    // The order of the tests is the precedence of the verdicts: a run that never started has no
    // output to compare, and a limit passed outranks a wrong or even a right answer.
    const child_result& theirs = run.theirs;
    stopped = stop_reason::none;
    if (theirs.end == child_end::not_started) {
        return verdict::cannot_start;
    }
    // A CPU limit of 0 means none. With a limit of 2 s, a run that exited by itself after 2.1 s is
    // past it, though its end is not cpu_timed_out.
    const bool past_cpu = limits.cpu_seconds > 0 && (theirs.end == child_end::cpu_timed_out ||
                                                     theirs.cpu_seconds > limits.cpu_seconds);
    // A run whose output a process it started held open ended at the wall
    // clock as one still running does.
    if (past_cpu || theirs.end == child_end::timed_out || theirs.end == child_end::output_held) {
        // When both limits could be blamed the CPU time is named, and detail_of words its message
        // by this choice.
        stopped = past_cpu ? stop_reason::cpu_time : stop_reason::wall_clock;
        // Output that was cut at its cap is what tells a run that kept writing from one that was
        // merely slow.
        return capture_cut(theirs.out) ? verdict::endless_output : verdict::too_slow;
    }
    // The peak is in KiB and the limit in bytes, 0 meaning no limit. A peak equal to the limit
    // passes: under 256 MiB, 262144 KiB is allowed and 262145 KiB is not.
    if (limits.memory_bytes != 0 && theirs.peak_kib * 1024 > limits.memory_bytes) {
        return verdict::memory_limit;
    }
    return verdict_of_difference(classify(run));
}

// Line `number` (from 1) of an output, quoted and shown as visible text, or
// "(no such line)".
std::string shown_line(std::string_view text, std::size_t number) {
    std::size_t begin = 0;
    for (std::size_t i = 1; i < number; ++i) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            return "(no such line)";
        }
        begin = end + 1;
    }
    // A final newline ends the last line and does not open an empty one; an empty text has no line
    // at all.
    if (begin >= text.size()) {
        return "(no such line)";
    }
    const std::size_t end = text.find('\n', begin);
    const std::string_view line =
        text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    std::string shown(1, '\'');
    // The cut counts bytes before visible_text, so the text shown can be longer than detail_chars
    // where bytes are escaped. A line of 121 bytes shows 120 and then the dots.
    shown.append(visible_text(line.substr(0, detail_chars)));
    shown.append(line.size() > detail_chars ? "...'" : "'");
    if (end == std::string_view::npos) {
        shown += " (no newline at end)";
    }
    return shown;
}

// Needs the kind, stopped, peak_kib and like_case of the verdict already filled in, which is why
// judge_case calls it last. Messages of bounded parts go through the fixed buffer, where snprintf
// cuts what does not fit; those quoting output lines are built as strings.
std::string detail_of(const case_verdict& v, const case_run& run, const child_limits& limits) {
    char text[400];
    const child_result& theirs = run.theirs;
    switch (v.kind) {
        case verdict::accepted:
            return {};
        case verdict::wrong_output: {
            const std::size_t line = first_different_line(run.ours.out.kept(), theirs.out.kept());
            // Line numbers start at 1, so 0 says that no differing line was found in the bytes
            // kept; the message then gives the length of our kept output instead.
            if (line == 0) {
                std::snprintf(text, sizeof text,
                              "the outputs agree in their first %zu bytes, then differ",
                              run.ours.out.kept().size());
                return text;
            }
            return "line " + std::to_string(line) + ": expected " +
                   shown_line(run.ours.out.kept(), line) + ", got " +
                   shown_line(theirs.out.kept(), line);
        }
        case verdict::wrong_status:
            std::snprintf(text, sizeof text, "exit status %d, expected %d", theirs.status,
                          run.ours.status);
            return text;
        case verdict::crash:
            std::snprintf(text, sizeof text, "killed by signal %d (%s)", theirs.signal,
                          strsignal(theirs.signal));
            return text;
        case verdict::too_slow:
        case verdict::endless_output:
            // Here the command itself has ended, so "still running" would mislead: the message
            // tells how it ended and that another process held the output. A CPU limit passed as
            // well sets stopped to cpu_time and takes the next branch.
            if (v.stopped == stop_reason::wall_clock && theirs.end == child_end::output_held) {
                char ended[80];
                if (theirs.signal != 0) {
                    std::snprintf(ended, sizeof ended, "killed by signal %d (%s)", theirs.signal,
                                  strsignal(theirs.signal));
                } else {
                    std::snprintf(ended, sizeof ended, "exit status %d", theirs.status);
                }
                std::snprintf(text, sizeof text,
                              "ended (%s), but a process it started held its output open until "
                              "the wall-clock limit of %g s",
                              ended, limits.seconds);
            } else if (v.stopped == stop_reason::cpu_time) {
                std::snprintf(text, sizeof text, "%s past the CPU-time limit of %g s",
                              v.kind == verdict::too_slow ? "still running" : "still writing",
                              limits.cpu_seconds);
            } else {
                std::snprintf(text, sizeof text,
                              "%s at the wall-clock limit of %g s, after %.3f s of CPU time",
                              v.kind == verdict::too_slow ? "still running" : "still writing",
                              limits.seconds, theirs.cpu_seconds);
            }
            return text;
        case verdict::memory_limit:
            // A like_case other than 0 means this case was not run again but took an earlier
            // answer. Its own peak may lie below the limit and would puzzle a reader, so the
            // earlier case is named instead.
            if (v.like_case != 0) {
                std::snprintf(text, sizeof text,
                              "past the memory limit of %" PRIu64 " MiB, failing as case %" PRIu64
                              " did",
                              limits.memory_bytes >> 20, v.like_case);
            } else {
                // The limit is in bytes and the peak in KiB; both are brought to MiB here. The
                // peak is the larger of the two runs when judge_case ran the case again.
                std::snprintf(text, sizeof text,
                              "past the memory limit of %" PRIu64 " MiB, peak %.1f MiB",
                              limits.memory_bytes >> 20, static_cast<double>(v.peak_kib) / 1024);
            }
            return text;
        case verdict::wrong_error_text: {
            const std::size_t line = first_different_line(run.ours.err.kept(), theirs.err.kept());
            return "standard error line " + std::to_string(line) + ": expected " +
                   shown_line(run.ours.err.kept(), line) + ", got " +
                   shown_line(theirs.err.kept(), line);
        }
        case verdict::cannot_start:
            return std::strerror(theirs.start_error);
    }
    return {};
}

// True (after a complaint) when path is one of the files of --inputs, which
// a saved input must not replace.
bool is_an_input(const check_state& state, const std::string& path) {
    // stat follows symbolic links, and the lookup gets its result rather than the path, so the
    // spelling of the path does not matter. A path that cannot be examined counts as no input.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    const input_file* file = same_input(state, info);
    if (file != nullptr) {
        complain("cannot write %s: it is the input %s", visible_text(path).c_str(),
                 visible_text(file->path).c_str());
    }
    return file != nullptr;
}

// "a/b.in" gives "b.in"; a path without a slash is returned whole, and one ending in a slash gives
// an empty name.
std::string file_name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Indexed by the value of the enum, so the order here must be that of verdict. A verdict added
// with verdict_count raised but no name given would leave a null pointer at the end of the array.
const char* verdict_name(verdict kind) {
    constexpr std::array<const char*, verdict_count> names{
        "accepted", "wrong output",           "wrong exit status",    "too slow",    "memory limit",
        "crash",    "output that never ends", "wrong standard error", "cannot start"};
    return names[static_cast<std::size_t>(kind)];
}

// Must keep the order of the enum, as verdict_name does. shrink_and_save builds file names from
// these words, so they hold no spaces or slashes, and two kinds with the same slug would overwrite
// each other's file.
const char* verdict_slug(verdict kind) {
    constexpr std::array<const char*, verdict_count> slugs{
        "accepted", "wrong-output",   "wrong-status", "too-slow",    "memory-limit",
        "crash",    "endless-output", "wrong-stderr", "cannot-start"};
    return slugs[static_cast<std::size_t>(kind)];
}

// A true result does not mean a file was found: it also covers a case without a .in name and one
// with no .out beside it, both leaving expected empty. "tests/07.in" looks for "tests/07.out".
bool expected_output(case_source& source, std::optional<std::string>& expected) {
    expected.reset();
    // The length is tested first because size() - 3 would wrap around for a shorter name, such as
    // the empty one.
    if (source.file.size() < 3 || source.file.compare(source.file.size() - 3, 3, ".in") != 0) {
        return true;
    }
    const std::string path = source.file.substr(0, source.file.size() - 3) + ".out";
    struct stat info {};
    // A directory or a pipe of that name is passed over like a missing file, so nothing but a
    // regular file is opened.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return true;
    }
    std::string text;
    if (!read_file(path, text, source.unreadable)) {
        return false;
    }
    // Set only after the whole file was read, so a failure leaves expected empty rather than half
    // filled.
    expected = std::move(text);
    return true;
}

bool runs_alone(const check_state& state, const case_source& source) {
    // A limit of 0 is none. With a limit at or below heavy_bytes the answer is false without
    // looking at the input, and a source without a structure cannot be called heavy either.
    const std::uint64_t memory = state.options.memory_mib << 20;
    return (memory == 0 || memory > heavy_bytes) && source.structure &&
           heavy_instance(state.program, *source.structure);
}

void widen_output_cap(child_limits& limits, const std::optional<std::string>& expected) {
    // The expected text goes through a capture with the same cap judge_case uses, so the room is
    // worked out from what will be compared. Taking the larger value means the cap can grow but
    // never shrink; without an expected text it stays as it was.
    if (expected) {
        output_capture capture = empty_capture(output_cap);
        capture_bytes(capture, expected->data(), expected->size());
        limits.out_cap = std::max(limits.out_cap, their_output_cap(capture));
    }
}

// Changes run when expected is given, and adds to known when a case is run again. The answers in
// known hold for one command under one memory limit, so a map must not be shared between commands.
case_verdict judge_case(check_state& state, const case_source& source, std::uint64_t number,
                        case_run& run, const child_limits& limits,
                        const std::optional<std::string>& expected, memory_answers& known) {
    case_verdict v;
    v.number = number;
    v.file = source.file;
    v.plan = source.plan;
    if (source.plan) {
        v.shape = program_shapes(state.program)[source.plan->shape].name;
        v.name = "case " + std::to_string(number) + " (" + v.shape + ", size " +
                 std::to_string(source.plan->size) + ")";
    } else {
        v.name = file_name_of(source.file);
    }
    // Must come before plain_verdict, whose comparison reads run.ours. Only the output is
    // replaced: the expected exit status and standard error are still those of our program.
    if (expected) {
        run.ours.out = empty_capture(output_cap);
        capture_bytes(run.ours.out, expected->data(), expected->size());
        v.expected_from_file = true;
    }
    v.kind = plain_verdict(run, limits, v.stopped);
    // The failures a refused allocation could look like. Other verdicts are not run again: too
    // slow and endless output, for instance, keep the limit they were stopped by.
    const bool may_be_memory = v.kind == verdict::wrong_output || v.kind == verdict::wrong_status ||
                               v.kind == verdict::crash;
    std::uint64_t peak = run.theirs.peak_kib;
    if (limits.memory_bytes != 0 && may_be_memory) {
        // The key of the way a run failed. A wrong exit status of 1 with no signal and "no memory"
        // on standard error gives "2 1 0 no memory"; the free text comes last, so it cannot be
        // confused with the numbers.
        const std::string way =
            std::to_string(static_cast<int>(v.kind)) + " " + std::to_string(run.theirs.status) +
            " " + std::to_string(run.theirs.signal) + " " + std::string(run.theirs.err.kept());
        const auto answer = known.find(way);
        if (answer != known.end()) {
            // An answer of false counts too: the verdict stays as it was, and the case is still
            // spared a second run.
            if (answer->second.caused) {
                v.kind = verdict::memory_limit;
                v.like_case = answer->second.case_number;
            }
        } else {
            // Alone: runs with this much room must not pile up.
            child_limits roomier = limits;
            // Only the memory grows; the time and output limits stay, so a changed outcome points
            // to the memory.
            roomier.memory_bytes = roomier_memory(limits.memory_bytes);
            const child_result again = wait_for_job(
                state.pool, submit_job(state.pool, child_job{&state.options.command, run.input,
                                                             roomier, true}));
            // Pairs the new result with the same expected result and settings as the first run, so
            // that both are judged alike.
            const case_run second{run.input, run.ours, again, run.limit_seconds,
                                  run.compare_stderr};
            stop_reason ignored{};
            // One sign is enough: another verdict with more room, the same verdict with a
            // different difference, or a peak past the first limit. Under 256 MiB, a crash that
            // repeats itself in the roomier run but peaks at 300 MiB is still put down to the
            // limit; one peaking at 100 MiB stays a crash.
            const bool caused = plain_verdict(second, roomier, ignored) != v.kind ||
                                !same_difference(second, run) ||
                                again.peak_kib * 1024 > limits.memory_bytes;
            // Kept whether or not the limit was the cause, so the next failure of this kind needs
            // no run. This case's own like_case stays 0, as its answer is first-hand.
            known.emplace(way, memory_answer{caused, number});
            if (caused) {
                v.kind = verdict::memory_limit;
                // The first run was held down by the limit, so the larger peak shows better what
                // the solution wanted.
                peak = std::max(peak, again.peak_kib);
            }
        }
    }
    // Signal 0 and exit status -1 mean that the run did not end that way; a timed-out run has
    // both.
    v.signal = run.theirs.end == child_end::signalled ? run.theirs.signal : 0;
    v.exit_status = run.theirs.end == child_end::exited ? run.theirs.status : -1;
    v.expected_status = run.ours.status;
    v.cpu_seconds = run.theirs.cpu_seconds;
    v.our_cpu_seconds = run.ours.cpu_seconds;
    v.wall_seconds = run.theirs.seconds;
    v.peak_kib = peak;
    v.cpu_limit_seconds = limits.cpu_seconds;
    v.wall_limit_seconds = limits.seconds;
    v.input_bytes = run.input.size();
    // Comes after the memory question is settled, since the text depends on the final kind, peak
    // and like_case.
    v.detail = detail_of(v, run, limits);
    return v;
}

// Takes over verdict_made, and moves run away when it is the first failure of its kind, so a
// caller must be done with run before the call. Cases must arrive in the order of their numbers,
// starting at 1.
void record_case(judgement& result, first_failures& firsts, case_verdict verdict_made,
                 const case_source& source, case_run& run) {
    result.cpu_seconds += verdict_made.cpu_seconds;
    result.our_cpu_seconds += verdict_made.our_cpu_seconds;
    if (verdict_made.kind == verdict::accepted) {
        ++result.passed;
    } else {
        const auto kind = static_cast<std::size_t>(verdict_made.kind);
        auto known =
            std::find_if(result.failures.begin(), result.failures.end(),
                         [&](const failure_kind& f) { return f.kind == verdict_made.kind; });
        if (known == result.failures.end()) {
            // The count starts at 0 because the increment below serves new and known kinds alike.
            result.failures.push_back(
                {verdict_made.kind, 0, verdict_made.number, verdict_made.name});
            // push_back may move the elements, so the old iterator cannot be used again.
            known = result.failures.end() - 1;
            // A command that did not start says nothing about the input, so none is kept, and
            // shrink_and_save passes this kind over.
            if (verdict_made.kind != verdict::cannot_start) {
                firsts.source[kind] = source;
                firsts.run[kind] = std::move(run);
            }
        }
        ++known->count;
    }
    result.cases.push_back(std::move(verdict_made));
}

// Works on the kept runs in place and writes the note and the file name back into result.failures,
// where write_summary finds them. One kind that cannot be saved does not stop the others.
bool shrink_and_save(check_state& state, judgement& result, first_failures& firsts,
                     const std::string& stem) {
    bool all_saved = true;
    for (failure_kind& failure : result.failures) {
        const auto kind = static_cast<std::size_t>(failure.kind);
        if (!firsts.source[kind] || !firsts.run[kind]) {
            continue;
        }
        const case_source& source = *firsts.source[kind];
        case_run& run = *firsts.run[kind];
        // Relies on the case with number n standing at index n - 1.
        const case_verdict& first = result.cases[failure.first - 1];
        // Compares again without the limits, to see whether the run fails by itself or only by its
        // measures.
        const verdict seen = verdict_of_difference(classify(run));
        if (state.options.shrink_seconds == 0) {
            // run.ours.out holds the text of the .out file here, so our program is run on the
            // input to see whether it gives the same. Where the two disagree, our output cannot
            // stand in as the expected one for smaller inputs.
            failure.shrink_note = "not shrunk: shrinking is off";
        } else if (first.expected_from_file &&
                   !same_output(run.ours.out, run_reference(state.program, run.input).out)) {
            failure.shrink_note =
                "not shrunk: its expected output, from the .out file, is not our program's";
        } else if (seen != failure.kind &&
                   !(failure.kind == verdict::memory_limit && seen != verdict::accepted)) {
            failure.shrink_note = "not shrunk: the run ended, only its measures were past a limit";
        } else {
            failure.shrink_note = shrink_failing(state, source, run);
        }
        // A stem of "fail" and a wrong output give "fail-wrong-output.in". The input is written
        // even when it was not shrunk.
        const std::string path = stem + "-" + verdict_slug(failure.kind) + ".in";
        // The test for an input must come first: save would otherwise already have replaced the
        // file.
        if (!is_an_input(state, path) && save(path, run.input)) {
            failure.saved = path;
        } else {
            all_saved = false;
        }
    }
    return all_saved;
}

void write_case_line(std::FILE* out, const case_verdict& v, std::uint64_t count) {
    std::string where;
    if (v.plan) {
        where = std::string(v.shape) + ", size " + std::to_string(v.plan->size);
    } else {
        where = visible_text(v.name);
    }
    std::fprintf(out,
                 "case %" PRIu64 " of %" PRIu64
                 " (%s): %s%s%s; CPU %.3f s (ours %.3f s), "
                 "peak %.1f MiB\n",
                 v.number, count, where.c_str(), verdict_name(v.kind), v.detail.empty() ? "" : ", ",
                 v.detail.c_str(), v.cpu_seconds, v.our_cpu_seconds,
                 static_cast<double>(v.peak_kib) / 1024);
}

void write_summary(std::FILE* out, const char* program, const judgement& result) {
    const std::uint64_t total = result.cases.size();
    // Without cases the score is 0.0 rather than a division of zero by zero; 7 of 8 gives 87.5%.
    std::fprintf(
        out, "%s: passed %" PRIu64 " of %" PRIu64 " cases, score %.1f%%\n", program, result.passed,
        total,
        total == 0 ? 0.0 : 100.0 * static_cast<double>(result.passed) / static_cast<double>(total));
    if (result.cannot_start) {
        std::fprintf(out, "  cannot start: %s\n", result.start_problem.c_str());
    }
    if (!result.covered.empty()) {
        std::fprintf(out, "  covered: %s\n", result.covered.c_str());
    }
    // Per shape, in the order the shapes first came.
    std::vector<std::pair<const char*, std::pair<std::uint64_t, std::uint64_t>>> shapes;
    std::string failing_files;
    for (const case_verdict& v : result.cases) {
        if (v.shape != nullptr) {
            // Names are compared by their text, not their pointers. A linear search through a
            // vector keeps the order of first appearance, which a map would lose.
            auto at = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) {
                return std::strcmp(s.first, v.shape) == 0;
            });
            if (at == shapes.end()) {
                shapes.push_back({v.shape, {0, 0}});
                at = shapes.end() - 1;
            }
            // The comparison adds 1 for an accepted case and 0 otherwise, giving pairs shown as
            // passed/total.
            at->second.first += v.kind == verdict::accepted;
            ++at->second.second;
        }
        // Only file cases are listed by name; generated ones have a shape and are counted above.
        if (v.shape == nullptr && v.kind != verdict::accepted) {
            failing_files += (failing_files.empty() ? "" : ", ") + visible_text(v.name);
        }
    }
    if (!shapes.empty()) {
        std::string line;
        for (const auto& [name, counts] : shapes) {
            line += (line.empty() ? "" : ", ") + std::string(name) + " " +
                    std::to_string(counts.first) + "/" + std::to_string(counts.second);
        }
        std::fprintf(out, "  by shape: %s\n", line.c_str());
    }
    if (!failing_files.empty()) {
        std::fprintf(out, "  failing files: %s\n", failing_files.c_str());
    }
    if (result.skipped != 0) {
        std::fprintf(out, "  %" PRIu64 " *.in entr%s skipped\n", result.skipped,
                     result.skipped == 1 ? "y" : "ies");
    }
    for (const failure_kind& failure : result.failures) {
        std::fprintf(out, "  %s: %" PRIu64 " case%s, the first %s\n", verdict_name(failure.kind),
                     failure.count, failure.count == 1 ? "" : "s",
                     visible_text(failure.first_name).c_str());
        if (!failure.shrink_note.empty()) {
            std::fprintf(out, "    %s\n", failure.shrink_note.c_str());
        }
        if (!failure.saved.empty()) {
            std::fprintf(out, "    saved in %s\n", visible_text(failure.saved).c_str());
        } else if (failure.kind != verdict::cannot_start) {
            // For cannot_start no input was kept, so its absence is not reported as a failure to
            // save.
            std::fputs("    not saved\n", out);
        }
    }
    std::fprintf(out, "  CPU time: %.3f s (ours %.3f s)\n", result.cpu_seconds,
                 result.our_cpu_seconds);
}

bool write_text_file(const std::string& path, const std::string& text) {
    return save(path, text);
}

int judge_cases(check_state& state) {
    case_window window{state.pool, case_count(state)};
    judgement result;
    result.skipped = state.skipped;
    first_failures firsts;
    memory_answers known;
    coverage covered = empty_coverage(state.program, state.files.empty());
    const clock_type::time_point started = clock_type::now();
    std::optional<int> stopped;
    // The loop ends on a null pointer, both when the cases run out and when next_case sets stopped
    // to the status to return.
    while (window_case* const at = next_case(window, state, stopped)) {
        window_case& next = *at;
        // One command is judged, so its result is the first of theirs. The results are moved out
        // of the window's case, which must not be read for them afterwards.
        case_run run{next.source.input, std::move(next.ours), std::move(next.theirs[0]),
                     next.limits.seconds, state.options.compare_stderr};
        case_verdict v = judge_case(state, next.source, result.cases.size() + 1, run, next.limits,
                                    next.expected, known);
        // Wipes the progress display first, so that the case's line does not run into it.
        clear_progress(state.progress);
        write_case_line(stdout, v, window.count);
        // Has to precede record_case, which may move run away.
        add_case(
            covered, next.source.structure ? &*next.source.structure : nullptr, run.input.size(),
            next.source.plan ? std::optional<std::size_t>(next.source.plan->shape) : std::nullopt);
        record_case(result, firsts, std::move(v), next.source, run);
        // Hands the turn back only after the last use of next, which refers to the window's own
        // case.
        end_turn(window);
        const double elapsed = std::chrono::duration<double>(clock_type::now() - started).count();
        show_progress(state.progress, "%zu/%" PRIu64 " cases, %" PRIu64 " passed, %.0f/s",
                      result.cases.size(), window.count, result.passed,
                      elapsed > 0 ? static_cast<double>(result.cases.size()) / elapsed : 0.0);
    }
    // An early stop skips the shrinking, the summary and the reports alike.
    if (stopped) {
        return *stopped;
    }
    std::string stem = state.options.save;
    // "fail.in" becomes "fail", so saved names do not carry the ending twice; a bare ".in" is left
    // whole, as the stem would be empty.
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, ".in") == 0) {
        stem.resize(stem.size() - 3);
    }
    // A file that could not be saved is said so in the summary; the status
    // stays what the judging found, as for the first difference.
    static_cast<void>(shrink_and_save(state, result, firsts, stem));
    result.covered = coverage_text(state.program, covered);
    clear_progress(state.progress);
    // Taken after the shrinking and before the reports, which are given this time.
    result.seconds = std::chrono::duration<double>(clock_type::now() - started).count();
    std::fputc('\n', stdout);
    write_summary(stdout, state.program.program->name, result);
    // Holds a reference to the state's options, so it must not outlive the state.
    const report_context context{state.options, state.program.program->name, {}};
    if (!state.options.report.empty()) {
        static_cast<void>(write_json_report(state.options.report, context, result));
    }
    if (!state.options.junit.empty()) {
        static_cast<void>(write_junit_report(state.options.junit, context, result));
    }
    // A report that cannot be written does not change the status. With no cases at all both counts
    // are 0, which counts as no difference.
    return result.passed == result.cases.size() ? status_no_difference : status_difference;
}
