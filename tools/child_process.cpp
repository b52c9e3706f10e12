#include "tools/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>

extern char** environ;

namespace {

using clock_type = std::chrono::steady_clock;

// The process groups of the children alive, for the signal handler: slots
// hold a group id or 0. `starting` counts the children being started and not
// yet registered; once `ending` is set none is started any more.
std::array<std::atomic<pid_t>, 1024> live_groups{};
std::atomic<int> starting{0};
std::atomic<bool> ending{false};

constexpr std::array<int, 4> ending_signals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// How often a run that can be cancelled looks at its flag.
constexpr int cancel_poll_milliseconds = 10;

std::size_t register_group(pid_t group) {
    for (std::size_t i = 0; i < live_groups.size(); ++i) {
        pid_t empty = 0;
        if (live_groups[i].compare_exchange_strong(empty, group)) {
            return i;
        }
    }
    return live_groups.size();  // no slot: only an interrupt misses it
}

void unregister_group(std::size_t slot) {
    if (slot < live_groups.size()) {
        live_groups[slot].store(0);
    }
}

extern "C" void kill_children_and_end(int signal_number) {
    ending.store(true);
    while (starting.load() != 0) {
        const timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
    for (std::atomic<pid_t>& group : live_groups) {
        const pid_t id = group.load();
        if (id != 0) {
            kill(-id, SIGKILL);
        }
    }
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// One pipe end we still read or write; -1 once closed.
struct pipe_end {
    int fd = -1;
};

void close_end(pipe_end& end) {
    if (end.fd >= 0) {
        close(end.fd);
        end.fd = -1;
    }
}

// Reads what is there into the capture; closes the end at the end of file or
// on an error.
void drain(pipe_end& end, output_capture& capture) {
    char buffer[1 << 16];
    const ssize_t got = read(end.fd, buffer, sizeof buffer);
    if (got > 0) {
        capture_bytes(capture, buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        close_end(end);
    }
}

int milliseconds_until(clock_type::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_type::now());
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

void pause_for(std::chrono::microseconds pause) {
    const timespec wanted{0, static_cast<long>(pause.count()) * 1000};
    nanosleep(&wanted, nullptr);
}

[[nodiscard]] bool is_cancelled(const child_limits& limits) {
    return limits.cancelled != nullptr && limits.cancelled->load();
}

// Waits until the child has exited, leaving it a zombie so its process group
// id stays taken; false when the deadline or a cancellation comes first.
bool wait_for_exit(pid_t pid, clock_type::time_point deadline, const child_limits& limits) {
    std::chrono::microseconds pause{50};
    for (;;) {
        siginfo_t info{};
        const int got = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (got == 0 && info.si_pid == pid) {
            return true;
        }
        if (got != 0 && errno != EINTR) {
            return true;  // nothing to wait for: waitpid below says what happened
        }
        if (clock_type::now() >= deadline || is_cancelled(limits)) {
            return false;
        }
        pause_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds{10'000});
    }
}

// wait4 rather than waitpid for the usage: the CPU time and peak memory of
// the child and of every descendant it waited for itself.
int reap(pid_t pid, rusage& usage) {
    int status = 0;
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    return status;
}

double seconds_of(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

struct spawn_setup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// The child's standard streams are the pipes, it leads a new process group,
// no signal is blocked and SIGPIPE has its default action again.
int prepare_spawn(spawn_setup& setup, int in, int out, int err) {
    posix_spawn_file_actions_init(&setup.actions);
    posix_spawnattr_init(&setup.attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    int failed = posix_spawn_file_actions_adddup2(&setup.actions, in, STDIN_FILENO);
    failed = failed != 0 ? failed : posix_spawn_file_actions_adddup2(&setup.actions, out, 1);
    failed = failed != 0 ? failed : posix_spawn_file_actions_adddup2(&setup.actions, err, 2);
    failed = failed != 0 ? failed
                         : posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP |
                                                                           POSIX_SPAWN_SETSIGMASK |
                                                                           POSIX_SPAWN_SETSIGDEF);
    failed = failed != 0 ? failed : posix_spawnattr_setpgroup(&setup.attributes, 0);
    failed = failed != 0 ? failed : posix_spawnattr_setsigmask(&setup.attributes, &none);
    return failed != 0 ? failed : posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
}

void release_spawn(spawn_setup& setup) {
    posix_spawn_file_actions_destroy(&setup.actions);
    posix_spawnattr_destroy(&setup.attributes);
}

}  // namespace

void prepare_for_children() {
    std::signal(SIGPIPE, SIG_IGN);
    for (const int signal_number : ending_signals) {
        struct sigaction action {};
        action.sa_handler = kill_children_and_end;
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}

void keep_interrupts_off_this_thread() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal_number : ending_signals) {
        sigaddset(&signals, signal_number);
    }
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

child_result run_child(const std::vector<std::string>& command, std::string_view input,
                       const child_limits& limits) {
    child_result result;
    result.out = empty_capture(limits.out_cap);
    result.err = empty_capture(limits.err_cap);
    // Every descriptor is closed on exec, so no other child started meanwhile
    // (by another thread) holds an end of these pipes and keeps them open.
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0) {
        result.start_error = errno;
        return result;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.start_error = errno;
        close(in[0]);
        close(in[1]);
        return result;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        result.start_error = errno;
        for (const int fd : {in[0], in[1], out[0], out[1]}) {
            close(fd);
        }
        return result;
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);

    spawn_setup setup{};
    pid_t pid = 0;
    const auto start = clock_type::now();
    int failed = prepare_spawn(setup, in[0], out[1], err[1]);
    starting.fetch_add(1);
    if (ending.load()) {
        failed = EINTR;  // this process is about to end
    }
    if (failed == 0) {
        failed =
            posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    }
    const std::size_t slot = failed == 0 ? register_group(pid) : live_groups.size();
    starting.fetch_sub(1);
    release_spawn(setup);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    pipe_end to_child{in[1]};
    pipe_end from_out{out[0]};
    pipe_end from_err{err[0]};
    if (failed != 0) {
        result.start_error = failed;
        close_end(to_child);
        close_end(from_out);
        close_end(from_err);
        return result;
    }
    fcntl(to_child.fd, F_SETFL, fcntl(to_child.fd, F_GETFL) | O_NONBLOCK);

    const auto deadline =
        start + std::chrono::duration_cast<clock_type::duration>(std::chrono::duration<double>(
                    std::isfinite(limits.seconds) ? limits.seconds : 1e9));
    std::size_t written = 0;
    if (input.empty()) {
        close_end(to_child);
    }
    bool timed_out = false;
    while (from_out.fd >= 0 || from_err.fd >= 0) {
        std::array<pollfd, 3> watched{};
        nfds_t count = 0;
        for (pipe_end* end : {&to_child, &from_out, &from_err}) {
            if (end->fd >= 0) {
                watched[count++] = {end->fd,
                                    static_cast<short>(end == &to_child ? POLLOUT : POLLIN), 0};
            }
        }
        int wait = milliseconds_until(deadline);
        if (wait == 0 || is_cancelled(limits)) {
            timed_out = true;
            break;
        }
        if (limits.cancelled != nullptr) {
            wait = std::min(wait, cancel_poll_milliseconds);
        }
        if (poll(watched.data(), count, wait) < 0) {
            continue;  // EINTR: look at the clock again
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            if (watched[i].fd == to_child.fd) {
                const ssize_t put = write(to_child.fd, input.data() + written,
                                          std::min<std::size_t>(input.size() - written, 1 << 16));
                if (put > 0) {
                    written += static_cast<std::size_t>(put);
                }
                // EPIPE: the child no longer reads its input, which is its business.
                if (written == input.size() || (put < 0 && errno != EAGAIN && errno != EINTR)) {
                    close_end(to_child);
                }
            } else if (watched[i].fd == from_out.fd) {
                drain(from_out, result.out);
            } else {
                drain(from_err, result.err);
            }
        }
    }
    if (!timed_out) {
        timed_out = !wait_for_exit(pid, deadline, limits);
    }
    // Ends whatever the child left running in its group, on a timeout the
    // child too; the zombie child keeps the group id from being reused.
    kill(-pid, SIGKILL);
    if (timed_out) {
        kill(pid, SIGKILL);  // in case it left its group
    }
    unregister_group(slot);
    rusage usage{};
    const int status = reap(pid, usage);
    result.seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    result.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    result.peak_kib = static_cast<std::uint64_t>(std::max(usage.ru_maxrss, 0L));
    close_end(to_child);
    close_end(from_out);
    close_end(from_err);
    if (timed_out) {
        result.end = child_end::timed_out;
    } else if (WIFSIGNALED(status)) {
        result.end = child_end::signalled;
        result.signal = WTERMSIG(status);
    } else {
        result.end = child_end::exited;
        result.status = WEXITSTATUS(status);
    }
    return result;
}
