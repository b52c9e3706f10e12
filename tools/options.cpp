/*
 * Turns the command lines of suite_gen, suite_check and suite_grade into option structures and
 * prints their help. Each parser lets read_options loop over getopt_long and hand every option to
 * a lambda; rules that depend on the program or on several options are checked afterwards, and
 * only if the action is still to run. Errors travel as strings, an empty one meaning none, and
 * with_usage_error turns the first message into a usage error. The value of the current option is
 * in getopt's global optarg and the position in optind, so two parses must not overlap.
 */
#include "tools/options.hpp"

#include <getopt.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/command_line.hpp"
#include "tools/growth.hpp"
#include "tools/token_text.hpp"
#include "tools/verdict.hpp"

namespace {

// The codes start above any character value. That keeps them apart from the '?' and ':'
// getopt_long returns, and lets next_option tell a long option from a short one by comparing
// optopt with opt_help, which must therefore stay the first.
enum option_code : int {
    opt_help = 256,
    opt_version,
    opt_seed,
    opt_size,
    opt_shape,
    opt_count,
    opt_out,
    opt_cases,
    opt_timeout,
    opt_jobs,
    opt_save,
    opt_inputs,
    opt_shrink_time,
    opt_stderr,
    opt_growth,
    opt_all,
    opt_no_shrink,
    opt_memory,
    opt_report,
    opt_junit,
    opt_summary,
};

// The options both tools take, then each tool's own, then the end mark.
constexpr option shared_options[] = {
    {"help", no_argument, nullptr, opt_help},
    {"version", no_argument, nullptr, opt_version},
    {"seed", required_argument, nullptr, opt_seed},
    {"size", required_argument, nullptr, opt_size},
    {"shape", required_argument, nullptr, opt_shape},
};

// Joins the shared options and one tool's own into a table at compile time. The sizes come from
// the arrays: suite_gen gets 5 + 2 + 1 = 8 entries, the last being the end mark.
template <std::size_t own_count>
constexpr std::array<option, std::size(shared_options) + own_count + 1> long_options(
    const option (&own)[own_count]) {
    std::array<option, std::size(shared_options) + own_count + 1> all{};
    std::size_t at = 0;
    for (const option& o : shared_options) {
        all[at++] = o;
    }
    for (const option& o : own) {
        all[at++] = o;
    }
    // Both getopt_long and long_name walk the table until they meet a null name, so this entry
    // must stay last.
    all[at] = {nullptr, 0, nullptr, 0};
    return all;
}

// An option added to a table also needs a case in its parser's lambda. Without one it falls
// through to take_common_option, which reports it as unknown.
constexpr option gen_own_options[] = {
    {"count", required_argument, nullptr, opt_count},
    {"out", required_argument, nullptr, opt_out},
};
// getopt_long accepts unambiguous beginnings of long names, so a new option can take an
// abbreviation away: --sh means --shape here, but is ambiguous for suite_check, which has
// --shrink-time too.
constexpr auto gen_long_options = long_options(gen_own_options);

constexpr option check_own_options[] = {
    {"cases", required_argument, nullptr, opt_cases},
    {"timeout", required_argument, nullptr, opt_timeout},
    {"jobs", required_argument, nullptr, opt_jobs},
    {"save", required_argument, nullptr, opt_save},
    {"inputs", required_argument, nullptr, opt_inputs},
    {"shrink-time", required_argument, nullptr, opt_shrink_time},
    {"stderr", no_argument, nullptr, opt_stderr},
    {"growth", no_argument, nullptr, opt_growth},
    {"all", no_argument, nullptr, opt_all},
    {"no-shrink", no_argument, nullptr, opt_no_shrink},
    {"memory", required_argument, nullptr, opt_memory},
    {"report", required_argument, nullptr, opt_report},
    {"junit", required_argument, nullptr, opt_junit},
};
constexpr auto check_long_options = long_options(check_own_options);

// There is no --all here, since parse_grade_options turns that on itself, and no --save, --report
// or --junit.
constexpr option grade_own_options[] = {
    {"cases", required_argument, nullptr, opt_cases},
    {"timeout", required_argument, nullptr, opt_timeout},
    {"jobs", required_argument, nullptr, opt_jobs},
    {"inputs", required_argument, nullptr, opt_inputs},
    {"shrink-time", required_argument, nullptr, opt_shrink_time},
    {"no-shrink", no_argument, nullptr, opt_no_shrink},
    {"memory", required_argument, nullptr, opt_memory},
    {"stderr", no_argument, nullptr, opt_stderr},
    {"out", required_argument, nullptr, opt_out},
    {"summary", no_argument, nullptr, opt_summary},
};
constexpr auto grade_long_options = long_options(grade_own_options);

// The largest --memory, in MiB: 1 TiB.
constexpr std::uint64_t most_memory_mib = std::uint64_t{1} << 20;

// What getopt_long left: one message, or the option just read.
struct option_step {
    // An option_code, -1 after the last option, or '?' or ':' when getopt_long found an error.
    int code;
    // Filled in exactly when the code is '?' or ':'; read_options tests this text and not the
    // code.
    std::string error;
};

// Finds the name by code because getopt_long reports a misused option through optopt, which holds
// its code. The table must end with a null name.
const char* long_name(const option* options, int code) {
    for (; options->name != nullptr; ++options) {
        if (options->val == code) {
            return options->name;
        }
    }
    return "?";
}

// The next option, or -1 after the last; errors name the argument as given.
option_step next_option(int argc, char** argv, const option* options) {
    // The string holds no short options. Its leading colon makes a missing value come back as ':'
    // instead of '?', so that the two errors can have different messages.
    const int code = getopt_long(argc, argv, ":", options, nullptr);
    if (code == '?') {
        // '?' has three causes, told apart by optopt. A code of ours means a known long option was
        // given a value it does not take, as in --help=x.
        if (optopt >= opt_help) {
            return {code, std::string("option --") + long_name(options, optopt) +
                              " takes no value (try --help)"};
        }
        // A small value that is not 0 is the character of an unknown short option. The character
        // is shown and not the argument, because in a cluster such as -xy getopt may not have
        // moved past the argument yet.
        if (optopt != 0) {
            std::string message = "unknown option -";
            message += visible_text(std::string(1, static_cast<char>(optopt)));
            return {code, message + " (try --help)"};
        }
        std::string message = "unknown option ";
        // With optopt 0 the long name is unknown or an ambiguous abbreviation. getopt_long has
        // already stepped past it, so the argument is the one before optind.
        message += visible_text(argv[optind - 1]);
        return {code, message + " (try --help)"};
    }
    // Here optopt holds the code of the option whose value is missing.
    if (code == ':') {
        return {code, std::string("option --") + long_name(options, optopt) +
                          " needs a value (try --help)"};
    }
    return {code, {}};
}

// Every piece of the user's text in a message goes through here (or through
// visible_text itself), so that no byte of it can end the line or reach the
// terminal as a control sequence.
std::string quoted(const char* text) {
    std::string shown = "'";
    shown += visible_text(text);
    shown += '\'';
    return shown;
}

// A whole number from least to most, or a message.
std::optional<std::uint64_t> whole_number(const char* text, std::uint64_t least, std::uint64_t most,
                                          const char* name, std::string& error) {
    const std::optional<std::uint64_t> value = token_number(text, most);
    // token_number is given the upper bound, so the lower one is tested here. `error` is written
    // on failure only, which lets callers return it unconditionally.
    if (!value || *value < least) {
        error = std::string(name) + " takes a whole number from " + std::to_string(least) + " to " +
                std::to_string(most) + ", not " + quoted(text);
        return std::nullopt;
    }
    return value;
}

// A number as strtod reads it, without the blanks strtod would skip before
// it: the value is the number alone, as with whole numbers. 0 only where
// zero_allowed.
std::optional<double> seconds(const char* text, const char* name, std::string& error,
                              bool zero_allowed = false) {
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so an old value would make a
    // good number look bad.
    errno = 0;
    const double value = std::strtod(text, &end);
    // end == text means no number was found, and a remaining character means a tail, as in "5x".
    // "nan" would slip through the comparisons, which are all false for it, so isfinite is needed.
    // The cast is there because isspace is undefined for negative char values.
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value) || value < 0 ||
        (value == 0 && !zero_allowed) || value > most_seconds ||
        std::isspace(static_cast<unsigned char>(text[0])) != 0) {
        // The upper bound is spelled out in the text and not taken from most_seconds, so the two
        // have to be changed together.
        error = std::string(name) +
                (zero_allowed ? " takes a number of seconds from 0 to 86400, not "
                              : " takes a number of seconds above 0, at most 86400, not ") +
                quoted(text);
        return std::nullopt;
    }
    return value;
}

// Starts a parse: getopt_long keeps its state in globals, and optind = 0
// makes it start afresh (and read the GNU extensions again).
void restart_getopt() {
    optind = 0;
    // getopt_long prints nothing itself; next_option words the messages.
    opterr = 0;
}

// The program named by the one operand, its shape and its size, checked
// together once all options are read.
struct program_choice {
    // Null when --shape was not given. It points into argv and is looked up only when the program
    // is known, because shapes belong to a program.
    const char* shape_name = nullptr;
    // Empty when --size was not given; the program's own maximum is checked in choose_program.
    std::optional<std::uint64_t> size;
};

std::string choose_program(const std::vector<char*>& operands, const program_choice& choice,
                           const tool_program*& program, std::optional<std::size_t>& shape,
                           std::uint32_t& size, bool growth = false) {
    // Returns a message or an empty string. The program comes first because the shape names and
    // the size limit depend on it. Where no option was given, shape and size keep what the caller
    // put there, except that growth fills in its own.
    if (operands.empty()) {
        return std::string("no PROGRAM: name one of ") + program_names() + " (try --help)";
    }
    // Further operands are left to the caller: choose_operand refuses them, while suite_grade
    // takes them as submissions.
    program = find_tool_program(operands[0]);
    if (program == nullptr) {
        return "unknown program " + quoted(operands[0]) + ": one of " + program_names();
    }
    if (choice.shape_name != nullptr) {
        shape = find_shape(program_shapes(*program), choice.shape_name);
        if (!shape) {
            std::string names;
            for (const shape_info& s : program_shapes(*program)) {
                append_listed(names, s.name);
            }
            return std::string(program->program->name) + " has no shape " +
                   quoted(choice.shape_name) + ": one of " + names;
        }
    }
    if (choice.size) {
        if (*choice.size > program->max_size) {
            return std::string("--size for ") + program->program->name + " is at most " +
                   std::to_string(program->max_size) + ", not " + std::to_string(*choice.size);
        }
        // Growth measures from 1/growth_least_top of the size upwards, so a smaller top would put
        // the first size below 1.
        if (growth && *choice.size < growth_least_top) {
            return "--size with --growth is at least " + std::to_string(growth_least_top) +
                   ", for sizes from 1/" + std::to_string(growth_least_top) + " of it, not " +
                   std::to_string(*choice.size);
        }
        // The narrowing loses nothing, as take_common_option accepts no --size above UINT32_MAX.
        size = static_cast<std::uint32_t>(*choice.size);
    } else if (growth) {
        size = growth_default_of(*program).top;
    }
    // A shape named by --shape stays; growth works on one shape, so without a name the program's
    // own choice is filled in.
    if (growth && !shape) {
        shape = growth_shape_of(*program);
    }
    return {};
}

// The operands before the command: one PROGRAM and nothing else (hint: what
// the message on a second one adds).
std::string choose_operand(const std::vector<char*>& operands, const char* hint,
                           const program_choice& choice, const tool_program*& program,
                           std::optional<std::size_t>& shape, std::uint32_t& size,
                           bool growth = false) {
    // Tested before the program is looked up, so someone who forgets the "--" before the command
    // gets the hint about it even when the program name is wrong as well.
    if (operands.size() > 1) {
        return "one PROGRAM only, not also " + quoted(operands[1]) + hint;
    }
    return choose_program(operands, choice, program, shape, size, growth);
}

// A parse that found an error is a usage error with that message.
template <class options_type>
options_type with_usage_error(options_type options, std::string error) {
    // With no message the action stays as read_options left it, so help and version pass through
    // unchanged.
    if (!error.empty()) {
        options.action = tool_action::usage_error;
        options.error = std::move(error);
    }
    return options;
}

// --count and --cases: how many inputs, 1 to most_cases.
std::string take_case_count(const char* option, std::uint64_t& count) {
    std::string error;
    // Reads optarg, so it has to be called while the option is the current one. A bad value leaves
    // `count` alone, and 0 is refused, which lets parse_gen_options read a count of 0 as not
    // given.
    if (const auto value = whole_number(optarg, 1, most_cases, option, error)) {
        count = *value;
    }
    return error;
}

// Reads the options of one tool in order and hands each to `take`, which
// returns a message for a bad value; --help and --version end the reading.
// Returns the first message, or nothing.
template <class take_fn>
std::string read_options(int argc, char** argv, const option* options, tool_action& action,
                         take_fn take) {
    restart_getopt();
    for (;;) {
        const option_step step = next_option(argc, argv, options);
        // Both ends share this return: after the last option the message is empty, which callers
        // take as success.
        if (step.code == -1 || !step.error.empty()) {
            return step.error;
        }
        // Nothing after --help or --version is looked at. "--help --bogus" therefore prints the
        // help, while "--bogus --help" is an error.
        if (step.code == opt_help || step.code == opt_version) {
            action = step.code == opt_help ? tool_action::help : tool_action::version;
            return {};
        }
        // Must run before the next call of next_option, which replaces optarg.
        std::string error = take(step.code);
        if (!error.empty()) {
            return error;
        }
    }
}

// --seed, --size and --shape, which both tools take.
std::string take_common_option(int code, std::uint64_t& seed, program_choice& choice) {
    std::string error;
    switch (code) {
        case opt_seed:
            if (const auto value = whole_number(optarg, 0, UINT64_MAX, "--seed", error)) {
                seed = *value;
            }
            return error;
        case opt_size:
            // The full 32-bit range is accepted here, since PROGRAM may come after --size and its
            // maximum is not known yet.
            choice.size = whole_number(optarg, 1, UINT32_MAX, "--size", error);
            return error;
        case opt_shape:
            choice.shape_name = optarg;
            return error;
        // Reached by a code that is in a tool's table but has no case in its lambda.
        default:
            return "unknown option (try --help)";
    }
}

// The options of the judge that suite_check and suite_grade share; sets
// `generated` for those only generated cases take.
std::string take_judge_option(int code, check_options& options, program_choice& choice,
                              bool& generated) {
    std::string message;
    switch (code) {
        case opt_cases:
            // --inputs rejects this later, as it does the options of the default case. The other
            // options here apply to given inputs as well, so they leave `generated` alone.
            generated = true;
            return take_case_count("--cases", options.cases);
        case opt_timeout:
            options.timeout = seconds(optarg, "--timeout", message);
            return message;
        case opt_jobs:
            if (const auto jobs = whole_number(optarg, 1, most_jobs, "--jobs", message)) {
                options.jobs = static_cast<unsigned>(*jobs);
            }
            return message;
        case opt_inputs:
            options.inputs = optarg;
            // An empty string stands for "not given" in the later checks, so an empty name has to
            // be refused here or it would be ignored without a word. The other file and folder
            // options do the same.
            return options.inputs.empty() ? "--inputs needs a folder name" : "";
        case opt_shrink_time:
            // The last argument allows 0, which means no shrinking and is what --no-shrink stores.
            // The two write the same field, so the later one on the command line wins.
            if (const auto limit = seconds(optarg, "--shrink-time", message, true)) {
                options.shrink_seconds = *limit;
            }
            return message;
        case opt_no_shrink:
            options.shrink_seconds = 0;
            return message;
        case opt_memory:
            if (const auto mib = whole_number(optarg, 1, most_memory_mib, "--memory", message)) {
                options.memory_mib = *mib;
            }
            return message;
        case opt_stderr:
            options.compare_stderr = true;
            return message;
        // --seed, --size and --shape: they describe generated cases, so they count as such before
        // take_common_option reads them.
        default:
            generated = true;
            return take_common_option(code, options.seed, choice);
    }
}

// The programs of one input family share its shapes, so they are listed
// once for them all.
void print_shapes(std::FILE* out) {
    std::fputs("Programs, what --size counts, and the shapes:\n", out);
    const std::span<const tool_program> programs = tool_programs();
    // There is no increment in the header: the body moves `first` to the end of the group, and
    // since `end` starts one past `first`, each turn gets further.
    for (std::size_t first = 0; first < programs.size();) {
        std::size_t end = first + 1;
        // Only neighbours are grouped, so the programs of one family must stand together in
        // tool_programs() or their shapes are printed twice.
        while (end < programs.size() && programs[end].family == programs[first].family) {
            ++end;
        }
        const input_family family = programs[first].family;
        std::string names;
        std::string most;
        // Built in the same order as the names, so the second maximum belongs to the second
        // program.
        for (std::size_t i = first; i < end; ++i) {
            append_listed(names, programs[i].program->name);
            append_listed(most, std::to_string(programs[i].max_size));
        }
        // The last arm catches any family not tested before it, so a new family needs an arm of
        // its own or its size is described as multisets.
        std::fprintf(out, "  %s: %s (at most %s)\n", names.c_str(),
                     family == input_family::area        ? "areas"
                     : family == input_family::leaf      ? "depth"
                     : family == input_family::submatrix ? "side of the matrix"
                                                         : "multisets",
                     most.c_str());
        for (const shape_info& s : program_shapes(programs[first])) {
            std::fprintf(out, "    %-16s %s\n", s.name, s.about);
        }
        first = end;
    }
}

// A tool's --help: its usage and options, the programs and their shapes,
// then its exit statuses and its manual page.
void print_help(std::FILE* out, const char* usage, const char* statuses, const char* tool) {
    // The usage is written with fputs, not used as a format, so a percent sign in it needs no
    // doubling.
    std::fputs(usage, out);
    std::fputs("\n", out);
    print_shapes(out);
    std::fprintf(out, "\nExit status: %s\n\nManual: man %s\n", statuses, tool);
}

}  // namespace

// Reads the command line of suite_gen. The operands are gathered after the options because
// getopt_long by default moves them to the end of argv, so PROGRAM may stand before, between or
// after the options.
gen_options parse_gen_options(int argc, char** argv) {
    gen_options options;
    program_choice choice;
    std::string error = read_options(
        argc, argv, gen_long_options.data(), options.action, [&](int code) -> std::string {
            switch (code) {
                case opt_count:
                    return take_case_count("--count", options.count);
                case opt_out:
                    options.out_dir = optarg;
                    return options.out_dir.empty() ? "--out needs a folder name" : "";
                default:
                    return take_common_option(code, options.seed, choice);
            }
        });
    if (error.empty() && options.action == tool_action::run) {
        error = choose_operand(std::vector<char*>(argv + optind, argv + argc), "", choice,
                               options.program, options.shape, options.size);
        // The condition is true when just one of the two was given: with --count 5 alone it
        // compares false with true.
        if (error.empty() && (options.count == 0) != options.out_dir.empty()) {
            error = "--count and --out go together: --count C --out DIR";
        }
    }
    return with_usage_error(std::move(options), std::move(error));
}

// Reads the command line of suite_check, which holds a second one behind "--". For "suite_check P
// --cases 5 -- ./a --seed 3" the mark is at 4, so P is the only operand and the command is "./a
// --seed 3", its --seed unread.
check_options parse_check_options(int argc, char** argv) {
    check_options options;
    program_choice choice;
    // The command starts after the first "--"; getopt_long reads only what
    // comes before it, so the command's own options stay the command's.
    int options_end = argc;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            options_end = i;
            break;
        }
    }
    bool generated = false;   // an option that only generated cases take
    bool not_growth = false;  // an option that --growth takes no part in
    bool judge_only = false;  // --all, --no-shrink, --memory: neither does --growth
    // Passing options_end as the argument count hides the command from getopt_long, which would
    // otherwise be free to reorder it. It also hides the mark itself, so "--save -- ./a" reports a
    // missing value.
    std::string error = read_options(
        options_end, argv, check_long_options.data(), options.action, [&](int code) -> std::string {
            switch (code) {
                case opt_save:
                    options.save = optarg;
                    return options.save.empty() ? "--save needs a file name" : "";
                case opt_growth:
                    options.growth = true;
                    return {};
                case opt_all:
                    options.all = true;
                    judge_only = true;
                    return {};
                case opt_report:
                    options.report = optarg;
                    return options.report.empty() ? "--report needs a file name" : "";
                case opt_junit:
                    options.junit = optarg;
                    return options.junit.empty() ? "--junit needs a file name" : "";
                case opt_cases:
                case opt_jobs:
                case opt_inputs:
                case opt_shrink_time:
                    // The option is noted and still read in full, so a bad value is reported
                    // before the clash with --growth is.
                    not_growth = true;
                    return take_judge_option(code, options, choice, generated);
                case opt_no_shrink:
                case opt_memory:
                    judge_only = true;
                    return take_judge_option(code, options, choice, generated);
                case opt_stderr:
                    options.compare_stderr = true;
                    not_growth = true;
                    return {};
                default:
                    return take_judge_option(code, options, choice, generated);
            }
        });
    if (error.empty() && options.action == tool_action::run) {
        // optind now stands at the first operand, and the range stops before the mark.
        error = choose_operand(std::vector<char*>(argv + optind, argv + options_end),
                               " (the command goes after --)", choice, options.program,
                               options.shape, options.size, options.growth);
        // Without a mark options_end equals argc, and one past that would be outside argv; the
        // minimum makes the command empty instead, as it is when "--" comes last.
        options.command.assign(argv + std::min(options_end + 1, argc), argv + argc);
        // The checks from here on each run only while there is no message, so their order decides
        // which of several mistakes is reported.
        if (error.empty() && options.growth && not_growth) {
            error = "--growth takes no --cases, --jobs, --inputs, --shrink-time or --stderr";
        }
        if (error.empty() && options.growth && judge_only) {
            error = "--growth takes no --all, --no-shrink or --memory";
        }
        // The given files are the cases, so options that shape generated ones would have no
        // effect.
        if (error.empty() && !options.inputs.empty() && generated) {
            error = "--inputs takes no --cases, --seed, --size or --shape";
        }
        if (error.empty() && options.command.empty()) {
            error = "no COMMAND to check: give it after -- (try --help)";
        }
        if (error.empty() && !options.all && (!options.report.empty() || !options.junit.empty())) {
            error = "--report and --junit go with --all";
        }
        // The default name needs options.program, which is sure to be set only when choose_operand
        // found no error; the test of `error` must stay in front.
        if (error.empty() && options.save.empty()) {
            options.save = std::string(options.program->program->name) + "-failure.in";
        }
    }
    return with_usage_error(std::move(options), std::move(error));
}

// Reads the command line of suite_grade, which has two forms: grading a PROGRAM's submissions, or
// with --summary gathering folders of reports. Which one applies is known only after all options
// are read, so the operands are interpreted last.
grade_options parse_grade_options(int argc, char** argv) {
    grade_options options;
    program_choice choice;
    bool generated = false;
    bool judged = false;  // an option that only a grading run takes
    std::string error = read_options(
        argc, argv, grade_long_options.data(), options.action, [&](int code) -> std::string {
            switch (code) {
                case opt_out:
                    options.out_dir = optarg;
                    return options.out_dir.empty() ? "--out needs a folder name" : "";
                case opt_summary:
                    options.summary = true;
                    return {};
                default:
                    // Everything but --out and --summary belongs to a grading run, so --summary
                    // can refuse the lot with this one flag.
                    judged = true;
                    return take_judge_option(code, options.judge, choice, generated);
            }
        });
    if (error.empty() && options.action == tool_action::run) {
        std::vector<char*> operands(argv + optind, argv + argc);
        if (options.summary) {
            if (judged) {
                error = "--summary takes only --out and the report folders";
            } else if (operands.empty()) {
                error = "--summary needs at least one folder of reports (try --help)";
            }
        } else {
            // choose_program and not choose_operand, because more than one operand is expected
            // here: the program, then the submissions.
            error = choose_program(operands, choice, options.judge.program, options.judge.shape,
                                   options.judge.size);
            if (error.empty() && !options.judge.inputs.empty() && generated) {
                error = "--inputs takes no --cases, --seed, --size or --shape";
            }
            if (error.empty() && options.out_dir.empty()) {
                error = "no --out DIR for the reports (try --help)";
            }
            // The count still includes PROGRAM, so 2 means one submission.
            if (error.empty() && operands.size() < 2) {
                error = "no SUBMISSION to grade (try --help)";
            }
            // This runs after errors too, and with no operands at all there is nothing to erase;
            // erasing from an empty vector is undefined.
            if (!operands.empty()) {
                operands.erase(operands.begin());
            }
            // Grading needs a verdict for each case, so the judge may not stop at the first
            // failure.
            options.judge.all = true;
        }
        // What is left are the submissions, or with --summary the report folders.
        for (const char* operand : operands) {
            options.operands.emplace_back(operand);
        }
    }
    return with_usage_error(std::move(options), std::move(error));
}

// Handles the actions that end the program at once and returns its exit status. The parameter
// print_help is the tool's own help printer and hides the file's helper of the same name.
int answer_without_running(const char* tool, tool_action action, const std::string& error,
                           void (*print_help)(std::FILE*)) {
    switch (action) {
        case tool_action::help:
            print_help(stdout);
            break;
        case tool_action::version:
            print_version(stdout, tool);
            break;
        // Usage errors return here, without the check of standard output below, since nothing was
        // written to it.
        case tool_action::usage_error:
        case tool_action::run:
            std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
            return usage_error_status;
    }
    // Help text can still sit in the buffer, so a full disk may show only at the flush; ferror
    // catches writes that failed earlier. Either way the status is 1, so a script does not take
    // cut-off text for success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write standard output\n", tool);
        return 1;
    }
    return 0;
}

// The text is written by hand and nothing ties it to gen_own_options, so an option, default or
// limit that changes must be changed here as well. The list of shapes, in contrast, comes from the
// program table through print_help.
void print_gen_help(std::FILE* out) {
    print_help(out,
               "Usage: suite_gen PROGRAM [--seed S] [--size N] [--shape NAME]\n"
               "       suite_gen PROGRAM --count C --out DIR [--seed S] [--size N]\n"
               "                 [--shape NAME]\n"
               "\n"
               "Writes an input of PROGRAM to standard output, the same bytes for the same\n"
               "arguments on every machine; with --count and --out, C inputs DIR/0001.in ...\n"
               "and our program's answers DIR/0001.out ..., sizes growing from 1 to N and the\n"
               "shapes but errors in turn unless --shape names one. Every input is answered\n"
               "with status 0, but those of --shape errors with status 1.\n"
               "\n"
               "  --seed S      the seed, a whole number (default 1)\n"
               "  --size N      the input's size (default 6; with --count, the largest)\n"
               "  --shape NAME  the input's shape (default random; with --count, all in turn)\n"
               "  --count C     how many inputs to write into DIR\n"
               "  --out DIR     the folder for them, made if missing\n"
               "  --help        print this text and exit\n"
               "  --version     print the version and exit\n",
               "0 after writing, 1 when a file cannot be written, 2 for a usage\n"
               "error.",
               "suite_gen");
}

void print_check_help(std::FILE* out) {
    print_help(out,
               "Usage: suite_check PROGRAM [--cases N] [--seed S] [--size N] [--shape NAME]\n"
               "                   [--timeout SECONDS] [--jobs J] [--save FILE] [--inputs DIR]\n"
               "                   [--shrink-time SECONDS] [--no-shrink] [--memory MB] [--stderr]\n"
               "                   [--all [--report FILE] [--junit FILE]] -- COMMAND [ARG...]\n"
               "       suite_check PROGRAM --growth [--shape NAME] [--size N] [--seed S]\n"
               "                   [--timeout SECONDS] [--save FILE] -- COMMAND [ARG...]\n"
               "\n"
               "Runs COMMAND on generated inputs of PROGRAM (or on DIR/*.in) and compares its\n"
               "standard output, byte for byte, and its exit status with our program's. On the\n"
               "first difference it shrinks the input to the smallest that still differs in\n"
               "the same way, saves it and prints both answers. With --all it judges every\n"
               "case, prints a verdict for each and a summary, and shrinks and saves the first\n"
               "failure of each kind. --shape errors checks the handling of input errors,\n"
               "which the other shapes never hold. With --growth it measures instead how\n"
               "COMMAND's CPU time grows with the size of one shape, against ours.\n"
               "\n"
               "  --cases N            how many inputs (default 1000), sizes growing from 1\n"
               "  --seed S             the seed of the series (default 1)\n"
               "  --size N             the largest size (default 6)\n"
               "  --shape NAME         only this shape (default: all in turn)\n"
               "  --timeout SECONDS    time limit of a run (default 3 s, at least 10 times ours);\n"
               "                       with --all CPU time, the wall clock stopping at 3 times it\n"
               "  --jobs J             runs at once (default: the number of processors)\n"
               "  --save FILE          where the smallest failing input goes\n"
               "                       (default PROGRAM-failure.in; with --all FILE less its .in,\n"
               "                       then -KIND.in for each kind of failure)\n"
               "  --inputs DIR         check DIR/*.in in name order instead of generated inputs;\n"
               "                       with --all NAME.out beside NAME.in is the expected output\n"
               "  --shrink-time SECONDS  time for shrinking (default 30; 0: no shrinking)\n"
               "  --no-shrink          no shrinking, as --shrink-time 0\n"
               "  --memory MB          limit the address space of each run to MB MiB\n"
               "  --all                judge every case instead of stopping at the first failure\n"
               "  --report FILE        with --all, write the results as JSON to FILE\n"
               "  --junit FILE         with --all, write the results as JUnit XML to FILE\n"
               "  --stderr             compare standard error byte for byte too\n"
               "  --growth             sizes N/16 to N of one shape (default: per program):\n"
               "                       a difference when COMMAND grows too fast\n"
               "  --help               print this text and exit\n"
               "  --version            print the version and exit\n",
               "0 when no input shows a difference, 1 when one does (it is saved),\n"
               "2 for a usage error, 3 when COMMAND cannot be started or what it needs to run\n"
               "(a thread, a process, a pipe) cannot be had.",
               "suite_check");
}

// Writes its text directly instead of through print_help, so the list of programs and shapes is
// not printed, and the exit statuses and the manual line are part of the string.
void print_grade_help(std::FILE* out) {
    std::fputs(
        "Usage: suite_grade PROGRAM [--cases N] [--seed S] [--size N] [--shape NAME]\n"
        "                   [--inputs DIR] [--timeout SECONDS] [--memory MB] [--jobs J]\n"
        "                   [--shrink-time SECONDS] [--no-shrink] [--stderr]\n"
        "                   --out DIR SUBMISSION...\n"
        "       suite_grade --summary [--out DIR] FOLDER...\n"
        "\n"
        "Judges every SUBMISSION (an executable or a script, a solution of PROGRAM) on\n"
        "the same cases, as suite_check --all does, and writes for each a JSON report,\n"
        "a JUnit file and the shrunk failing inputs in DIR/NAME/, NAME being the\n"
        "submission's file name; then the class table, on standard output and as\n"
        "DIR/summary.csv and DIR/summary.json. With --summary it builds the table from\n"
        "reports written before: each FOLDER is a submission's folder or a class folder.\n"
        "\n"
        "  --cases N            how many inputs (default 1000), sizes growing from 1\n"
        "  --seed S             the seed of the series (default 1)\n"
        "  --size N             the largest size (default 6)\n"
        "  --shape NAME         only this shape (default: all in turn)\n"
        "  --inputs DIR         the cases DIR/*.in, NAME.out the expected output\n"
        "  --timeout SECONDS    CPU time limit of a run (default 3 s, at least 10 times\n"
        "                       ours), the wall clock stopping at 3 times it\n"
        "  --memory MB          limit the address space of each run to MB MiB\n"
        "  --jobs J             runs at once (default: the number of processors)\n"
        "  --shrink-time SECONDS  time for shrinking a failure (default 30; 0: none)\n"
        "  --no-shrink          no shrinking, as --shrink-time 0\n"
        "  --stderr             compare standard error byte for byte too\n"
        "  --out DIR            the class folder, made if missing\n"
        "  --summary            gather the reports of FOLDER... into the class table\n"
        "  --help               print this text and exit\n"
        "  --version            print the version and exit\n"
        "\n"
        "Exit status: 0 when the class is graded, 1 when a report or the table cannot\n"
        "be written or read, 2 for a usage error.\n"
        "\n"
        "Manual: man suite_grade\n",
        out);
}
