/*
 * Judges several submissions on one shared series of cases and then prints and saves a class
 * table, or rebuilds that table from reports already on disk. run_grade settles names and folders
 * before it starts the pool, judges case by case with one check_state per submission, shrinks the
 * failures on threads and writes the reports. run_summary reads such reports back through
 * read_report. Both paths reduce a submission to a class_row and end in finish_table, which sorts,
 * prints and writes the summaries. Texts are made visible as they enter a row, and the writers
 * rely on that.
 */
#include "tools/grade.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <deque>
#include <system_error>
#include <thread>

#include "common/command_line.hpp"
#include "tools/check_case.hpp"
#include "tools/json_read.hpp"
#include "tools/judge.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

// One row of the class table; every text in it is visible text already.
struct class_row {
    // Also the sort key of the table and, in a summary, the key by which two reports of one
    // submission are noticed.
    std::string name;
    std::uint64_t passed = 0;
    std::uint64_t total = 0;
    std::vector<std::pair<std::string, std::uint64_t>> failures;  // verdict, count
    std::string shrunk;                                           // the first saved input
    double cpu_seconds = 0;
    std::string report;
    // Takes the place of the failure counts in the table and the CSV; the JSON summary carries
    // both.
    bool cannot_start = false;
};

// A row without cases scores 0 instead of dividing by zero; 7 passed of 8 gives 87.5.
double percent_of(const class_row& row) {
    return row.total == 0
               ? 0.0
               : 100.0 * static_cast<double>(row.passed) / static_cast<double>(row.total);
}

// Counts of 3 for a kind a and 1 for a kind b read "a 3, b 1"; a row without failures reads "-",
// so the column is never blank.
std::string failures_text(const class_row& row) {
    if (row.cannot_start) {
        return "cannot start";
    }
    std::string text;
    for (const auto& [kind, count] : row.failures) {
        text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    }
    return text.empty() ? "-" : text;
}

// The format must take exactly one double. A result longer than the buffer is cut by snprintf, not
// written past its end.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// All cells are made before any line is printed, because a column's width depends on every row.
// The header is the first line of cells, so it takes part in the widths too.
void write_table(std::FILE* out, const std::vector<class_row>& rows) {
    const std::vector<std::string> header{"submission", "passed",       "score",
                                          "failures",   "shrunk input", "CPU"};
    std::vector<std::vector<std::string>> cells{header};
    for (const class_row& row : rows) {
        cells.push_back({row.name, std::to_string(row.passed) + "/" + std::to_string(row.total),
                         formatted("%.1f%%", percent_of(row)), failures_text(row),
                         row.shrunk.empty() ? "-" : row.shrunk,
                         formatted("%.2f s", row.cpu_seconds)});
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& line : cells) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], line[i].size());
        }
    }
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Numbers to the right, words to the left; the last column unpadded.
            const bool right = i == 1 || i == 2 || i == 5;
            // The width is the maximum over this column, so the unsigned subtraction cannot wrap
            // below zero.
            const std::string pad(widths[i] - line[i].size(), ' ');
            text += i == 0 ? "" : "  ";
            text += right ? pad + line[i] : (i + 1 == line.size() ? line[i] : line[i] + pad);
        }
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        std::fprintf(out, "%s\n", text.c_str());
    }
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,"b becomes "a,""b".
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// Escapes quotes and backslashes only, so the caller must pass text that holds no control
// characters; row texts meet this by being visible text.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The fields must follow the order of the header line. The score is a bare number here, without
// the percent sign the printed table has, so that a spreadsheet can calculate with it.
std::string summary_csv(const std::vector<class_row>& rows) {
    std::string out = "submission,passed,total,score,failures,shrunk_input,cpu_seconds,report\n";
    for (const class_row& row : rows) {
        out += csv_field(row.name) + "," + std::to_string(row.passed) + "," +
               std::to_string(row.total) + "," + formatted("%.1f", percent_of(row)) + "," +
               csv_field(failures_text(row)) + "," + csv_field(row.shrunk) + "," +
               formatted("%.3f", row.cpu_seconds) + "," + csv_field(row.report) + "\n";
    }
    return out;
}

// Builds the document by hand: counts, percentages and seconds stay unquoted numbers, and a row
// without a saved input gets null where the table shows "-".
std::string summary_json(const std::string& program, const std::vector<class_row>& rows) {
    std::string out = "{\n  \"program\": " + json_string(program) + ",\n  \"submissions\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const class_row& row = rows[i];
        // The separator goes before each element but the first, so no comma is left over at the
        // end; the failures below do the same.
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"name\": " + json_string(row.name) +
               ", \"passed\": " + std::to_string(row.passed) +
               ", \"total\": " + std::to_string(row.total) +
               ", \"percent\": " + formatted("%.1f", percent_of(row)) +
               ", \"cannot_start\": " + (row.cannot_start ? "true" : "false") + ", \"failures\": [";
        for (std::size_t f = 0; f < row.failures.size(); ++f) {
            out += (f == 0 ? "" : ", ") + std::string("{\"verdict\": ") +
                   json_string(row.failures[f].first) +
                   ", \"count\": " + std::to_string(row.failures[f].second) + "}";
        }
        out += "], \"shrunk_input\": " + (row.shrunk.empty() ? "null" : json_string(row.shrunk)) +
               ", \"cpu_seconds\": " + formatted("%.3f", row.cpu_seconds) +
               ", \"report\": " + json_string(row.report) + "}";
    }
    // With no rows the opening bracket is still on the same line, so the list closes as [].
    out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

// Makes the folder and any missing folder above it, as mkdir -p does.
bool make_folders(const std::string& path) {
    // The search starts at 1 so that the root slash of an absolute path does not yield an empty
    // folder name. "/a/b" makes "/a", then the search finds no slash and substr takes the whole
    // "/a/b" as the last step.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            // errno is kept before anything else is called, since building the message could
            // change it.
            const int error = errno;
            complain("cannot make the folder %s: %s", visible_text(folder).c_str(),
                     std::strerror(error));
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // mkdir also answers EEXIST when a plain file has the name, which the loop lets pass; only
    // this test shows that the path really is a folder.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        complain("cannot make the folder %s: %s", visible_text(path).c_str(),
                 std::strerror(ENOTDIR));
        return false;
    }
    return true;
}

// The class table in order of the submissions' names, on standard output and,
// when there is a folder for it, as summary.csv and summary.json.
int finish_table(const std::string& program, std::vector<class_row>& rows,
                 const std::string& out_dir) {
    // Reorders the caller's rows in place. Both callers refuse duplicate names beforehand, so the
    // order does not depend on how the submissions were given.
    std::sort(rows.begin(), rows.end(),
              [](const class_row& a, const class_row& b) { return a.name < b.name; });
    std::printf("%s: %zu submission%s\n", program.c_str(), rows.size(),
                rows.size() == 1 ? "" : "s");
    write_table(stdout, rows);
    // Without a folder the printed table is the whole result, which is a success.
    if (out_dir.empty()) {
        return status_graded;
    }
    if (!make_folders(out_dir)) {
        return status_not_written;
    }
    // Each result is stored before they are combined, so the JSON summary is still attempted when
    // the CSV could not be written.
    const bool csv = write_text_file(out_dir + "/summary.csv", summary_csv(rows));
    const bool json = write_text_file(out_dir + "/summary.json", summary_json(program, rows));
    return csv && json ? status_graded : status_not_written;
}

class_row row_of(const std::string& name, const judgement& result, const std::string& report) {
    // The values follow the order of class_row's fields; a field added or moved there must be
    // matched here.
    class_row row{visible_text(name), result.passed,        result.cases.size(), {}, {},
                  result.cpu_seconds, visible_text(report), result.cannot_start};
    for (const failure_kind& failure : result.failures) {
        row.failures.emplace_back(verdict_name(failure.kind), failure.count);
        // Only the first failure kind with a saved input fills the column; later ones are left to
        // the report.
        if (row.shrunk.empty() && !failure.saved.empty()) {
            row.shrunk = visible_text(failure.saved);
        }
    }
    return row;
}

// The submission's name: its file name, which names its folder of reports.
std::string submission_name(const std::string& path) {
    std::string trimmed = path;
    // Slashes at the end would leave an empty name: "work/ann/" becomes "work/ann" and yields
    // "ann". A lone "/" is not trimmed and yields an empty name, which run_grade refuses.
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

int run_grade(const grade_options& options) {
    const check_options& base = options.judge;
    const tool_program& program = *base.program;
    const std::size_t count_of = options.operands.size();
    std::vector<std::string> names;
    for (const std::string& path : options.operands) {
        const std::string name = submission_name(path);
        // The name becomes a folder below the output folder; "." or ".." would put the reports
        // into that folder itself or above it.
        if (name.empty() || name == "." || name == ".." || name == "/") {
            std::fprintf(stderr, "suite_grade: cannot name a folder after the submission %s\n",
                         visible_text(path).c_str());
            return usage_error_status;
        }
        // names and operands grow in step, so the position of the earlier name also finds the
        // earlier path for the message. "a/x" and "b/x" clash here, as they would share one folder
        // of reports.
        const auto same = std::find(names.begin(), names.end(), name);
        if (same != names.end()) {
            std::fprintf(
                stderr, "suite_grade: two submissions named %s: %s and %s\n",
                visible_text(name).c_str(),
                visible_text(options.operands[static_cast<std::size_t>(same - names.begin())])
                    .c_str(),
                visible_text(path).c_str());
            return usage_error_status;
        }
        names.push_back(name);
    }
    job_pool pool;
    // Zero jobs means the choice is left to the machine: its processors, but no more than
    // most_jobs.
    const unsigned jobs = base.jobs != 0 ? base.jobs : std::min(processors(), most_jobs);
    // A deque keeps its elements where they are as it grows at the end, so the options handed to
    // one state do not move when the next are added.
    std::deque<check_options> judged;
    std::vector<check_state> states;
    // Taking the room at once keeps the states from being moved while they are added.
    states.reserve(count_of);
    for (const std::string& path : options.operands) {
        judged.push_back(base);
        // A bare name is a file here, never a command looked up in PATH.
        judged.back().command = {path.find('/') == std::string::npos ? "./" + path : path};
        states.push_back(check_state{judged.back(), program, jobs, pool});
    }
    // Needs at least one operand. The first state also holds what the run has only once: the list
    // of input files, the skipped ones and the progress line.
    check_state& first = states.front();
    if (!base.inputs.empty() && !list_inputs(base.inputs, first.files, first.skipped)) {
        return usage_error_status;
    }
    for (check_state& state : states) {
        state.files = first.files;  // so that no saved input replaces one of them
    }
    // Folders are made before any case is run, so an output place that cannot be used ends the run
    // before the long work and not after it.
    if (!make_folders(options.out_dir)) {
        return status_not_written;
    }
    for (const std::string& name : names) {
        if (!make_folders(options.out_dir + "/" + name)) {
            return status_not_written;
        }
    }
    // Progress is drawn only when standard error is a terminal, which keeps it out of redirected
    // logs.
    first.progress.on = isatty(STDERR_FILENO) != 0;
    prepare_for_children();
    const pool_start pool_started = start_pool(pool, jobs);
    if (pool_started.error != 0) {
        // Some workers may already run when one fails to start, so the pool is stopped here too.
        // With 3 started, the message names job 4.
        stop_pool(pool);
        complain("cannot start job %u of %u: %s", pool_started.started + 1, jobs,
                 std::strerror(pool_started.error));
        return status_not_written;
    }

    // These run parallel to names, judged and states: index s means the same submission in all of
    // them.
    std::vector<judgement> results(count_of);
    std::vector<first_failures> firsts(count_of);
    std::vector<memory_answers> known(count_of);
    case_window window{pool, case_count(first)};
    std::uint64_t done = 0;
    const clock_type::time_point started = clock_type::now();
    for (;;) {
        const case_turn turn = next_turn(window, states);
        if (turn == case_turn::finished) {
            break;
        }
        if (turn == case_turn::unreadable) {
            return usage_error_status;
        }
        window_case& next = window.cases.front();
        // Raised before judging, so cases are numbered from 1 for judge_case, and the same number
        // serves as the progress count.
        ++done;
        for (std::size_t s = 0; s < count_of; ++s) {
            // Each submission's run is used once and can be moved out of its slot. Our answer is
            // not moved, because the next submission of this loop is compared with it as well.
            case_run run{next.source.input, next.ours, std::move(next.theirs[s]),
                         next.limits.seconds, base.compare_stderr};
            case_verdict v =
                judge_case(states[s], next.source, done, run, next.limits, next.expected, known[s]);
            record_case(results[s], firsts[s], std::move(v), next.source, run);
        }
        // Ends the turn only after every submission was judged on the case; next is not used past
        // this point.
        end_turn(window);
        const double elapsed = std::chrono::duration<double>(clock_type::now() - started).count();
        show_progress(first.progress, "%" PRIu64 "/%" PRIu64 " cases of %zu submissions, %.0f/s",
                      done, window.count, count_of,
                      elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0);
    }
    // Whether a submission cannot start is what its judging found, before
    // its shrinking runs it again.
    for (std::size_t s = 0; s < count_of; ++s) {
        if (states[s].start_failed) {
            results[s].cannot_start = true;
            results[s].start_problem = std::strerror(states[s].start_error);
        }
    }

    // The failures of several submissions shrink at once, each its own
    // runs in the pool; our answers take turns (run_reference).
    show_progress(first.progress, "shrinking the failures of %zu submissions", count_of);
    // Chars and not bools: vector<bool> packs its elements into shared words, so threads writing
    // neighbouring entries would race. Here each thread writes an element of its own.
    std::vector<char> saved(count_of, 1);
    std::atomic<std::size_t> next_submission{0};
    // Each worker draws the next index from the atomic counter, so no submission is shrunk twice
    // and a slow one does not hold up the rest. With 2 threads and 3 submissions, whichever
    // finishes first takes the third.
    const auto shrink_some = [&](bool own_thread) {
        // Only for threads made here; when the main thread shrinks by itself, its own handling of
        // interrupts must stay as it is.
        if (own_thread) {
            keep_interrupts_off_this_thread();
        }
        for (std::size_t s = next_submission++; s < count_of; s = next_submission++) {
            saved[s] =
                shrink_and_save(states[s], results[s], firsts[s],
                                options.out_dir + "/" + names[s] + "/" + program.program->name)
                    ? 1
                    : 0;
        }
    };
    first.progress.on = false;  // no thread draws it while they shrink
    std::vector<std::thread> shrinkers;
    // More threads than submissions would find nothing to draw, and more than the job count would
    // go past what was asked for.
    for (std::size_t t = 0; t < std::min<std::size_t>(jobs, count_of); ++t) {
        // Under a limit of processes (ulimit -u) a thread may not be made:
        // those made shrink them all, or this one when none could be.
        try {
            shrinkers.emplace_back(shrink_some, true);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (shrinkers.empty()) {
        shrink_some(false);
    }
    // Everything must be joined before results and saved are read below; destroying a thread that
    // is still joinable would end the program.
    for (std::thread& shrinker : shrinkers) {
        shrinker.join();
    }

    int status = status_graded;
    std::vector<class_row> rows;
    for (std::size_t s = 0; s < count_of; ++s) {
        judgement& result = results[s];
        const std::string folder = options.out_dir + "/" + names[s];
        result.skipped = first.skipped;
        // A failed save is remembered but does not stop the loop, so the other submissions still
        // get their reports.
        if (saved[s] == 0) {
            status = status_not_written;
        }
        // Wall time since judging began, the shrinking of all submissions included; it is not this
        // submission's own time.
        result.seconds = std::chrono::duration<double>(clock_type::now() - started).count();
        const report_context context{judged[s], program.program->name, names[s]};
        const std::string report = folder + "/report.json";
        // The JUnit report is not tried when the JSON one fails, and either failure makes the
        // status status_not_written.
        if (!write_json_report(report, context, result) ||
            !write_junit_report(folder + "/junit.xml", context, result)) {
            status = status_not_written;
        }
        rows.push_back(row_of(names[s], result, report));
    }
    clear_progress(first.progress);
    stop_pool(pool);
    end_stray_processes();
    // The table is printed even after a failed report, and the earlier failure then wins over the
    // table's own status.
    const int table = finish_table(program.program->name, rows, options.out_dir);
    return status != status_graded ? status : table;
}

namespace {

// Reads one report into a row; false after a complaint.
bool read_report(const std::string& folder, std::string& program, class_row& row) {
    const std::string path = folder + "/report.json";
    std::string text;
    std::string problem;
    if (!read_file(path, text, problem)) {
        complain("%s", problem.c_str());
        return false;
    }
    json_value document;
    std::string error;
    // Complains and returns false, so that a check can report and leave in one statement.
    const auto bad = [&path](const std::string& why) {
        complain("the report %s %s", visible_text(path).c_str(), why.c_str());
        return false;
    };
    if (!parse_json(text, document, error)) {
        return bad("is not JSON: " + error);
    }
    // Accepts a present number that is whole and not negative. Up to this bound a double holds
    // every whole number exactly, so the casts to uint64_t below lose nothing; 2.5 and -1 are
    // refused.
    const auto whole = [](const json_value* value) {
        return value != nullptr && value->type == json_value::kind::number && value->number >= 0 &&
               value->number <= 9007199254740992.0 && std::floor(value->number) == value->number;
    };
    const json_value* extra = document.member("extra_data");
    const json_value* summary = extra != nullptr ? extra->member("summary") : nullptr;
    const json_value* name = extra != nullptr ? extra->member("program") : nullptr;
    const json_value* failures = extra != nullptr ? extra->member("failures") : nullptr;
    // The order matters: the null tests come first, so summary and name are not used before they
    // are known to exist.
    if (summary == nullptr || name == nullptr || name->type != json_value::kind::string ||
        failures == nullptr || failures->type != json_value::kind::array ||
        !whole(summary->member("passed")) || !whole(summary->member("total")) ||
        summary->member("cpu_seconds") == nullptr ||
        summary->member("cpu_seconds")->type != json_value::kind::number) {
        return bad("lacks the fields of suite_grade's reports");
    }
    // What a report says is shown as visible text, as the names of a run
    // are: a report made elsewhere may hold any byte.
    if (!program.empty() && program != name->text) {
        return bad("is of " + visible_text(name->text) + ", not of " + visible_text(program));
    }
    program = name->text;
    // Optional: a report without a submission's name is listed under the name of its folder.
    const json_value* submission = extra->member("submission");
    row.name = submission != nullptr && submission->type == json_value::kind::string
                   ? visible_text(submission->text)
                   : visible_text(submission_name(folder));
    row.passed = static_cast<std::uint64_t>(summary->member("passed")->number);
    row.total = static_cast<std::uint64_t>(summary->member("total")->number);
    row.cpu_seconds = summary->member("cpu_seconds")->number;
    // In a report this is a text when the start failed, unlike the true or false of summary.json,
    // so being a string is what counts.
    const json_value* start = summary->member("cannot_start");
    row.cannot_start = start != nullptr && start->type == json_value::kind::string;
    row.report = visible_text(path);
    for (const json_value& failure : failures->items) {
        const json_value* kind = failure.member("verdict");
        const json_value* cases = failure.member("count");
        if (kind == nullptr || kind->type != json_value::kind::string || !whole(cases)) {
            return bad("has a failure without its verdict and count");
        }
        row.failures.emplace_back(visible_text(kind->text),
                                  static_cast<std::uint64_t>(cases->number));
        const json_value* saved = failure.member("saved_input");
        if (row.shrunk.empty() && saved != nullptr && saved->type == json_value::kind::string) {
            row.shrunk = visible_text(saved->text);
        }
    }
    return true;
}

// Tests only that the path exists; whether it can be read and holds a report is found out by
// read_report.
bool has_report(const std::string& folder) {
    struct stat info {};
    return stat((folder + "/report.json").c_str(), &info) == 0;
}

}  // namespace

int run_summary(const grade_options& options) {
    std::vector<std::string> folders;
    for (const std::string& operand : options.operands) {
        struct stat info {};
        if (stat(operand.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            complain("%s is not a folder of reports", visible_text(operand).c_str());
            return status_not_written;
        }
        // A folder with a report of its own counts as one submission, and its subfolders are not
        // searched. Otherwise the search goes exactly one level down.
        if (has_report(operand)) {
            folders.push_back(operand);
            continue;
        }
        DIR* dir = opendir(operand.c_str());
        if (dir == nullptr) {
            const int error = errno;
            complain("cannot read the folder %s: %s", visible_text(operand).c_str(),
                     std::strerror(error));
            return status_not_written;
        }
        std::vector<std::string> found;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && has_report(operand + "/" + name)) {
                found.push_back(operand + "/" + name);
            }
        }
        closedir(dir);
        if (found.empty()) {
            complain("the folder %s holds no report.json", visible_text(operand).c_str());
            return status_not_written;
        }
        // readdir gives no fixed order; sorting makes the order of reading, and so which report is
        // complained about first, the same on each run. The order of the operands themselves is
        // kept.
        std::sort(found.begin(), found.end());
        folders.insert(folders.end(), found.begin(), found.end());
    }
    std::string program;
    std::vector<class_row> rows;
    for (const std::string& folder : folders) {
        class_row row;
        if (!read_report(folder, program, row)) {
            return status_not_written;
        }
        // The names are compared as they will be shown. This also catches one folder given twice,
        // directly or through the folder above it.
        for (const class_row& other : rows) {
            if (other.name == row.name) {
                complain("two reports of the submission %s: %s and %s", row.name.c_str(),
                         other.report.c_str(), row.report.c_str());
                return status_not_written;
            }
        }
        rows.push_back(std::move(row));
    }
    // The program's name was kept raw to compare it between reports and is made visible only here.
    return finish_table(visible_text(program), rows, options.out_dir);
}
