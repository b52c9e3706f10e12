// Runs one program on one input and reports its wall time and peak memory:
//
//   bench_measure <timeout-seconds> <input-file> <program>
//
// prints "<seconds> <max-rss-kib> <exit-status> <user-seconds> <system-seconds>"
// on standard output. The
// program's standard input is the file, its standard output /dev/null and its
// standard error this tool's standard error.
//
// The runner is Python, and a child forked from it starts with Python's
// resident pages counted in its ru_maxrss; forking from this small process
// keeps that baseline near the C library's own (about a megabyte).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: bench_measure <timeout-seconds> <input-file> <program>\n", stderr);
        return 2;
    }
    const unsigned timeout = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const int input = open(argv[2], O_RDONLY);
    const int output = open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0) {
        std::perror("bench_measure: open");
        return 2;
    }
    const double start = now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_measure: fork");
        return 2;
    }
    if (child == 0) {
        dup2(input, 0);
        dup2(output, 1);
        close(input);
        close(output);
        alarm(timeout);  // survives exec: a hung program dies of SIGALRM
        execl(argv[3], argv[3], static_cast<char*>(nullptr));
        std::perror("bench_measure: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("bench_measure: wait4");
        return 2;
    }
    const double seconds = now() - start;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto cpu = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    std::printf("%.6f %ld %d %.6f %.6f\n", seconds, usage.ru_maxrss, code, cpu(usage.ru_utime),
                cpu(usage.ru_stime));
    return 0;
}
