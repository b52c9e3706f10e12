// The command lines of suite_gen, suite_check and suite_grade on the
// fuzzer's bytes, one argument a line. Whatever they are, a parse ends with a usage error and a
// message, or with a record the tools can run: a known program, a shape of
// it, a size it allows and, for suite_check, a command. A message is one line
// of printable bytes, whatever bytes the arguments hold. A broken rule traps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/options.hpp"

namespace {

std::vector<std::string> arguments(const std::uint8_t* data, std::size_t size, const char* tool) {
    std::vector<std::string> words{tool};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    return words;
}

std::vector<char*> argv_of(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

void check(bool rule) {
    if (!rule) {
        __builtin_trap();
    }
}

// What the tool prints after "<tool>: ": nothing that ends the line or
// reaches the terminal as a control byte.
bool printable(const std::string& message) {
    for (const char c : message) {
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

void check_program(const tool_program* program, std::optional<std::size_t> shape,
                   std::uint32_t size) {
    check(program != nullptr);
    check(!shape || *shape < program_shapes(*program).size());
    check(size >= 1 && size <= program->max_size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> check_words = arguments(data, size, "suite_check");
    std::vector<char*> check_argv = argv_of(check_words);
    const check_options checked =
        parse_check_options(static_cast<int>(check_words.size()), check_argv.data());
    check((checked.action == tool_action::usage_error) == !checked.error.empty());
    check(printable(checked.error));
    if (checked.action == tool_action::run) {
        check_program(checked.program, checked.shape, checked.size);
        check(!checked.command.empty() && !checked.save.empty());
        check(checked.cases >= 1 && checked.cases <= most_cases && checked.jobs <= most_jobs);
        check(!checked.timeout || (*checked.timeout > 0 && *checked.timeout <= most_seconds));
    }

    std::vector<std::string> gen_words = arguments(data, size, "suite_gen");
    std::vector<char*> gen_argv = argv_of(gen_words);
    const gen_options generated =
        parse_gen_options(static_cast<int>(gen_words.size()), gen_argv.data());
    check((generated.action == tool_action::usage_error) == !generated.error.empty());
    check(printable(generated.error));
    if (generated.action == tool_action::run) {
        check_program(generated.program, generated.shape, generated.size);
        check((generated.count == 0) == generated.out_dir.empty());
    }

    std::vector<std::string> grade_words = arguments(data, size, "suite_grade");
    std::vector<char*> grade_argv = argv_of(grade_words);
    const grade_options graded =
        parse_grade_options(static_cast<int>(grade_words.size()), grade_argv.data());
    check((graded.action == tool_action::usage_error) == !graded.error.empty());
    check(printable(graded.error));
    if (graded.action == tool_action::run) {
        check(!graded.operands.empty());
        if (!graded.summary) {
            check_program(graded.judge.program, graded.judge.shape, graded.judge.size);
            check(graded.judge.all && graded.judge.command.empty() && !graded.out_dir.empty());
        }
    }
    return 0;
}
