// The argument handling every program shares (run_command_line, which
// run_from_command_line calls on the standard streams), on arguments made of
// the fuzzer's bytes split at each NUL byte (no bytes: no arguments). The
// program behind it is an entry that only notes its call and returns at
// once, and the input stream traps when read, so an argument error that
// read standard input is caught. Every run must keep:
//   no arguments, or "--" alone: the entry runs once, on the given streams
//     under the program's name, its status is the exit status, nothing else
//     is written;
//   "--help": status 0, the usage text ending with the manual page's name;
//   "--version": status 0, three lines starting with the program's name;
//   anything else: status 2, nothing on standard output and the one usage
//     line on standard error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.hpp"
#include "fuzz/fuzz_harness.hpp"

namespace {

constexpr program_about about{"fuzzed", "one problem", "its answer"};
constexpr int entry_status = 1;

struct entry_call {
    int count = 0;
    console io{};
};
entry_call last_call;

int entry(console io) {
    ++last_call.count;
    last_call.io = io;
    return entry_status;
}

ssize_t trap_read(void*, char*, std::size_t) {
    std::fprintf(stderr, "%s: broken run rule: standard input was read\n", about.name);
    __builtin_trap();
}

std::FILE* open_trap_input() {
    cookie_io_functions_t functions{};
    functions.read = trap_read;
    return fopencookie(nullptr, "r", functions);
}

void check(bool kept, const char* what, std::string_view shown) {
    if (!kept) {
        fuzz::fail(about.name, what, shown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size != 0) {
        args.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0) {
                args.emplace_back();
            } else {
                args.back() += static_cast<char>(data[i]);
            }
        }
    }
    std::string name = about.name;
    std::vector<char*> argv{name.data()};
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    std::FILE* in = open_trap_input();
    char* out_data = nullptr;
    std::size_t out_size = 0;
    std::FILE* out = open_memstream(&out_data, &out_size);
    char* err_data = nullptr;
    std::size_t err_size = 0;
    std::FILE* err = open_memstream(&err_data, &err_size);
    if (in == nullptr || out == nullptr || err == nullptr) {
        std::fprintf(stderr, "%s: cannot open the in-memory streams\n", about.name);
        std::abort();
    }
    last_call = entry_call{};
    const int status = run_command_line(console{in, out, err}, static_cast<int>(argv.size() - 1),
                                        argv.data(), about, entry);
    std::fflush(out);
    std::fflush(err);
    const std::string_view out_text(out_data, out_size);
    const std::string_view err_text(err_data, err_size);

    if (args.empty() || (args.size() == 1 && args[0] == "--")) {
        check(last_call.count == 1 && status == entry_status,
              "the entry did not run once with its status passed on", err_text);
        check(last_call.io.in == in && last_call.io.out == out && last_call.io.err == err &&
                  std::string_view(last_call.io.program) == about.name,
              "the entry did not get the streams under the program's name", err_text);
        check(out_text.empty() && err_text.empty(), "something besides the entry wrote", err_text);
    } else {
        check(last_call.count == 0, "the entry ran for an argument", err_text);
        if (args.size() == 1 && args[0] == "--help") {
            check(status == 0 && err_text.empty() && out_text.starts_with("Usage: fuzzed < ") &&
                      out_text.ends_with("\nManual: man fuzzed\n"),
                  "--help is not the usage text with status 0", out_text);
        } else if (args.size() == 1 && args[0] == "--version") {
            std::size_t lines = 0;
            for (const char c : out_text) {
                lines += c == '\n' ? 1 : 0;
            }
            check(status == 0 && err_text.empty() && out_text.starts_with("fuzzed (") &&
                      lines == 3 && out_text.ends_with("\n"),
                  "--version is not three lines with status 0", out_text);
        } else {
            check(status == usage_error_status && out_text.empty() &&
                      err_text ==
                          "fuzzed: takes no arguments; it reads standard input (try --help)\n",
                  "an argument is not a usage error", err_text);
        }
    }
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    std::free(out_data);
    std::free(err_data);
    return 0;
}
