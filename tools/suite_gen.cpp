// suite_gen: inputs of the suite's programs on demand, one to standard output
// or a test set of inputs and our answers in a folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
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

// A file written under a temporary name in its own folder and renamed to its
// name once complete, so that a write that fails (a full disk, a file-size
// limit) or a run cut short never leaves a half-written file under the name.
struct new_file {
    std::string path;
    std::string temporary{};
    int fd = -1;
    int error = 0;  // errno of the first failure
};

// What a name that is neither missing nor a regular file (or a link) is.
const char* unusable_kind(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        return nullptr;
    }
    return S_ISDIR(info.st_mode)    ? "a folder"
           : S_ISFIFO(info.st_mode) ? "a FIFO"
           : S_ISSOCK(info.st_mode) ? "a socket"
                                    : "a device";
}

// The temporary file being written, for an interrupt or a termination to
// remove before the signal ends the run. The name is complete before
// `pending` is set, so the handler never sees half of one.
char pending_name[4096];
volatile std::sig_atomic_t pending = 0;

extern "C" void remove_pending(int signal_number) {
    if (pending != 0) {
        unlink(pending_name);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

bool open_new(new_file& file, mode_t mode) {
    const std::size_t slash = file.path.rfind('/');
    std::string name =
        file.path.substr(0, slash + 1) + "." + file.path.substr(slash + 1) + ".XXXXXX";
    if (name.size() >= sizeof pending_name) {
        file.error = ENAMETOOLONG;
        return false;
    }
    std::memcpy(pending_name, name.c_str(), name.size() + 1);
    file.fd = mkstemp(pending_name);
    if (file.fd < 0) {
        file.error = errno;
        return false;
    }
    pending = 1;
    file.temporary = pending_name;
    if (fchmod(file.fd, mode) != 0) {
        file.error = errno;
        return false;
    }
    return true;
}

ssize_t write_new(void* cookie, const char* data, std::size_t size) {
    new_file& file = *static_cast<new_file*>(cookie);
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = write(file.fd, data + done, size - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put == 0 || errno != EINTR) {
            file.error = file.error != 0 ? file.error : put == 0 ? EIO : errno;
            return 0;
        }
    }
    return static_cast<ssize_t>(size);
}

// Closes the file and gives it its name; false (error set) when anything
// failed, the temporary file then removed.
bool finish_new(new_file& file) {
    if (file.fd >= 0 && close(file.fd) != 0 && file.error == 0) {
        file.error = errno;
    }
    file.fd = -1;
    if (!file.temporary.empty() && file.error == 0 &&
        rename(file.temporary.c_str(), file.path.c_str()) != 0) {
        file.error = errno;
    }
    if (!file.temporary.empty() && file.error != 0) {
        unlink(file.temporary.c_str());
    }
    pending = 0;
    return file.error == 0;
}

// Writes DIR/NNNN.in and, from our program, DIR/NNNN.out (and for the errors
// shape DIR/NNNN.err, its error line).
int write_set(const gen_options& options) {
    const tool_program& program = *options.program;
    if (!make_folders(options.out_dir)) {
        return cannot_write(options.out_dir, errno);
    }
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = 0666 & ~mask;
    const std::size_t width = std::max<std::size_t>(4, std::to_string(options.count).size());
    for (std::uint64_t i = 0; i < options.count; ++i) {
        const case_plan plan =
            plan_case(program, options.seed, i, options.count, options.size, options.shape);
        const std::string text =
            input_text(generate_instance(program, plan.shape, plan.size, plan.seed));
        std::string number = std::to_string(i + 1);
        number.insert(0, width - number.size(), '0');
        const std::string stem = options.out_dir + "/" + number;
        for (const char* suffix : {".in", ".out", ".err"}) {
            if (const char* kind = unusable_kind(stem + suffix)) {
                std::fprintf(stderr, "suite_gen: cannot write %s: %s, not a regular file\n",
                             visible_text(stem + suffix).c_str(), kind);
                return 1;
            }
        }
        new_file in{stem + ".in"};
        if (open_new(in, mode)) {
            write_new(&in, text.data(), text.size());
        }
        if (!finish_new(in)) {
            return cannot_write(in.path, in.error);
        }
        new_file out{stem + ".out"};
        int status = 0;
        output_capture err = empty_capture(error_cap);
        if (open_new(out, mode)) {
            cookie_io_functions_t functions{};
            functions.write = write_new;
            std::FILE* stream = fopencookie(&out, "w", functions);
            if (stream == nullptr) {
                out.error = errno;
            } else {
                status = run_reference_into(program, text, stream, err);
                if (std::fclose(stream) != 0 && out.error == 0) {
                    out.error = errno != 0 ? errno : EIO;
                }
            }
        }
        // A failed write is said as such, before the status it may have caused.
        if (!finish_new(out)) {
            return cannot_write(out.path, out.error);
        }
        // An error input is answered with status 1 and its error line, which
        // goes beside it; anything else is a fault of this tool, as is a
        // generator that leaves the grammar.
        const bool errors = is_errors_shape(program_shapes(program), plan.shape);
        if (status != (errors ? 1 : 0)) {
            std::fprintf(stderr, "suite_gen: %s answered %s.in with status %d: %.*s",
                         program.program->name, visible_text(stem).c_str(), status,
                         static_cast<int>(err.kept().size()), err.kept().data());
            return 1;
        }
        if (errors) {
            new_file error_line{stem + ".err"};
            if (open_new(error_line, mode)) {
                write_new(&error_line, err.kept().data(), err.kept().size());
            }
            if (!finish_new(error_line)) {
                return cannot_write(error_line.path, error_line.error);
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with EFBIG, which is said,
    // instead of the signal ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // A signal ignored from the start (nohup, a background job) stays so.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            std::signal(signal_number, remove_pending);
        }
    }
    const gen_options options = parse_gen_options(argc, argv);
    if (options.action != tool_action::run) {
        return answer_without_running("suite_gen", options.action, options.error, print_gen_help);
    }
    return options.count == 0 ? write_one(options) : write_set(options);
}
