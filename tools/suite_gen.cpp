// suite_gen: inputs of the suite's programs on demand, one to standard output
// or a test set of inputs and our answers in a folder.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/instance.hpp"
#include "tools/options.hpp"
#include "tools/reference_run.hpp"
#include "tools/verdict.hpp"

namespace {

// The file's name as visible_text shows it, so that the error stays one line.
int cannot_write(const std::string& path, int error) {
    std::fprintf(stderr, "suite_gen: cannot write %s: %s\n", visible_text(path).c_str(),
                 std::strerror(error));
    return 1;
}

int write_one(const gen_options& options) {
    const instance input =
        generate_instance(*options.program, options.shape.value_or(0), options.size, options.seed);
    const std::string text = input_text(input);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fputs("suite_gen: cannot write standard output\n", stderr);
        return 1;
    }
    return 0;
}

// Makes the folder and any missing folder above it, as mkdir -p does.
bool make_folders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat info {};
        if (mkdir(folder.c_str(), 0777) != 0 &&
            (errno != EEXIST || stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
            if (errno == EEXIST) {
                errno = ENOTDIR;
            }
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// Writes DIR/NNNN.in and, from our program, DIR/NNNN.out.
int write_set(const gen_options& options) {
    const tool_program& program = *options.program;
    if (!make_folders(options.out_dir)) {
        return cannot_write(options.out_dir, errno);
    }
    const std::size_t width = std::max<std::size_t>(4, std::to_string(options.count).size());
    for (std::uint64_t i = 0; i < options.count; ++i) {
        const case_plan plan =
            plan_case(program, options.seed, i, options.count, options.size, options.shape);
        const std::string text =
            input_text(generate_instance(program, plan.shape, plan.size, plan.seed));
        std::string number = std::to_string(i + 1);
        number.insert(0, width - number.size(), '0');
        const std::string stem = options.out_dir + "/" + number;
        std::FILE* in = std::fopen((stem + ".in").c_str(), "wb");
        if (in == nullptr) {
            return cannot_write(stem + ".in", errno);
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), in) == text.size();
        if (std::fclose(in) != 0 || !written) {
            return cannot_write(stem + ".in", EIO);
        }
        std::FILE* out = std::fopen((stem + ".out").c_str(), "wb");
        if (out == nullptr) {
            return cannot_write(stem + ".out", errno);
        }
        output_capture err = empty_capture(error_cap);
        const int status = run_reference_into(program, text, out, err);
        if (std::fclose(out) != 0) {
            return cannot_write(stem + ".out", EIO);
        }
        // An error input is answered with status 1 and its error line, which
        // goes beside it; anything else is a fault of this tool, as is a
        // generator that leaves the grammar.
        const bool errors = is_errors_shape(program_shapes(program), plan.shape);
        if (status != (errors ? 1 : 0)) {
            std::fprintf(stderr, "suite_gen: %s answered %s.in with status %d: %s",
                         program.program->name, visible_text(stem).c_str(), status,
                         err.kept.c_str());
            return 1;
        }
        if (errors) {
            std::FILE* error_file = std::fopen((stem + ".err").c_str(), "wb");
            if (error_file == nullptr) {
                return cannot_write(stem + ".err", errno);
            }
            const bool kept =
                std::fwrite(err.kept.data(), 1, err.kept.size(), error_file) == err.kept.size();
            if (std::fclose(error_file) != 0 || !kept) {
                return cannot_write(stem + ".err", EIO);
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const gen_options options = parse_gen_options(argc, argv);
    if (options.action != tool_action::run) {
        return answer_without_running("suite_gen", options.action, options.error, print_gen_help);
    }
    return options.count == 0 ? write_one(options) : write_set(options);
}
