// Commands that do to suite_check what a careless or hostile solution would,
// one a mode:
//
//   hostile_command linger MARKER          sleeps 300 s; MARKER only names it
//   hostile_command escape MARKER [CMD...] leaves behind a lingering process
//                                          in a session of its own, its
//                                          streams on /dev/null, then runs CMD
//   hostile_command hold MARKER [CMD...]   the same, but the process keeps
//                                          standard output and error open
//   hostile_command allocate MIB           allocates and touches MIB MiB;
//                                          status 3 when it cannot
//   hostile_command spin                   a busy loop
//   hostile_command write_forever          writes lines of y without end
//
// CMD runs in place of this process (exec); without it the status is 0.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Where the allocation goes, so that no compiler leaves it out.
void* volatile allocated = nullptr;

[[noreturn]] void run_rest(char** rest) {
    if (rest[0] == nullptr) {
        std::exit(0);
    }
    execvp(rest[0], rest);
    std::perror(rest[0]);
    std::exit(127);
}

// A grandchild in a session of its own, an orphan once its parent has gone:
// it belongs to no process group of the command.
void leave_lingering(const char* self, const char* marker, bool keep_streams) {
    const pid_t middle = fork();
    if (middle == 0) {
        setsid();
        if (fork() == 0) {
            if (!keep_streams) {
                const int null = open("/dev/null", O_RDWR);
                for (int fd = 0; fd <= 2; ++fd) {
                    dup2(null, fd);
                }
            }
            execl(self, self, "linger", marker, static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    waitpid(middle, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "linger" && argc == 3) {
        sleep(300);
        return 0;
    }
    if ((mode == "escape" || mode == "hold") && argc >= 3) {
        leave_lingering("/proc/self/exe", argv[2], mode == "hold");
        run_rest(argv + 3);
    }
    if (mode == "allocate" && argc == 3) {
        const std::size_t bytes = std::strtoull(argv[2], nullptr, 10) << 20;
        allocated = std::malloc(bytes);
        if (allocated == nullptr) {
            std::fputs("allocation failed\n", stderr);
            return 3;
        }
        std::memset(allocated, 1, bytes);
        std::free(allocated);
        return 0;
    }
    if (mode == "spin" && argc == 2) {
        volatile unsigned long turns = 0;
        for (;;) {
            turns = static_cast<unsigned long>(turns) + 1;
        }
    }
    if (mode == "write_forever" && argc == 2) {
        char lines[1 << 12];
        for (std::size_t i = 0; i < sizeof lines; i += 2) {
            lines[i] = 'y';
            lines[i + 1] = '\n';
        }
        while (write(STDOUT_FILENO, lines, sizeof lines) > 0) {
        }
        return 1;
    }
    std::fputs("usage: hostile_command linger|escape|hold|allocate|spin|write_forever ...\n",
               stderr);
    return 2;
}
