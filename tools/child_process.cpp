#include "tools/child_process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

using clock_type = std::chrono::steady_clock;

// A child alive, for the reaper and the signal handler. pid is 0 when the
// slot is free, -1 while it is being filled, the child's pid (the leader of
// its group) while it runs, and minus the pid while it is reaped, its group
// already killed. pipes are the inodes of its three pipes: a stray holding
// one of them belongs to this run, which may still read from it.
struct live_child {
    std::atomic<pid_t> pid{0};
    std::array<std::atomic<ino_t>, 3> pipes{};
};

std::array<live_child, most_children> live{};
// Children being started and not yet registered; once `ending` is set none
// is started any more.
std::atomic<int> starting{0};
std::atomic<bool> ending{false};
// One search for strays at a time: two would kill and wait for the same one.
std::mutex stray_lock;

constexpr std::array<int, 4> ending_signals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A slot for a child about to start, -1 until the child's pid is there.
std::size_t reserve_slot(const std::array<ino_t, 3>& pipes) {
    for (std::size_t i = 0; i < live.size(); ++i) {
        pid_t empty = 0;
        if (live[i].pid.compare_exchange_strong(empty, -1)) {
            for (std::size_t k = 0; k < pipes.size(); ++k) {
                live[i].pipes[k].store(pipes[k]);
            }
            return i;
        }
    }
    return live.size();
}

void unregister_child(std::size_t slot) {
    for (std::atomic<ino_t>& pipe : live[slot].pipes) {
        pipe.store(0);
    }
    live[slot].pid.store(0);
}

bool is_registered(pid_t pid) {
    return std::any_of(live.begin(), live.end(), [pid](const live_child& child) {
        const pid_t id = child.pid.load();
        return id == pid || id == -pid;
    });
}

bool is_live_pipe(ino_t inode) {
    return std::any_of(live.begin(), live.end(), [inode](const live_child& child) {
        return child.pid.load() > 0 && std::any_of(child.pipes.begin(), child.pipes.end(),
                                                   [inode](const std::atomic<ino_t>& pipe) {
                                                       return pipe.load() == inode;
                                                   });
    });
}

// ------------------------------------------ the children of this process
// Async-signal-safe: the interrupt handler uses these too.

struct pid_list {
    std::array<pid_t, 2048> pids;
    std::size_t count = 0;
};

// Writes "/proc/self/task/<tid>/children" into path.
void children_path(pid_t tid, char (&path)[64]) {
    constexpr char head[] = "/proc/self/task/";
    constexpr char tail[] = "/children";
    std::memcpy(path, head, sizeof head - 1);
    char digits[16];
    std::size_t count = 0;
    for (auto rest = static_cast<unsigned long>(tid); count == 0 || rest != 0; rest /= 10) {
        digits[count++] = static_cast<char>('0' + rest % 10);
    }
    std::size_t at = sizeof head - 1;
    while (count != 0) {
        path[at++] = digits[--count];
    }
    std::memcpy(path + at, tail, sizeof tail);
}

void add_children_of(pid_t tid, pid_list& list) {
    char path[64];
    children_path(tid, path);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    char buffer[1024];
    long number = -1;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        for (ssize_t i = 0; i <= got; ++i) {
            const bool digit = i < got && buffer[i] >= '0' && buffer[i] <= '9';
            if (digit) {
                number = (number < 0 ? 0 : number * 10) + (buffer[i] - '0');
            } else if (i < got && number >= 0) {
                if (list.count < list.pids.size()) {
                    list.pids[list.count++] = static_cast<pid_t>(number);
                }
                number = -1;
            }
        }
    }
    if (number >= 0 && list.count < list.pids.size()) {
        list.pids[list.count++] = static_cast<pid_t>(number);
    }
    close(fd);
}

// The children of the threads of this process: a command is the child of
// the thread that started it, an orphan that comes back to this process of
// the first thread alive, the main one. `all_threads` false reads only that
// one's, which is enough to find the orphans and costs one file, not one a
// job; a kernel that chose another thread would only delay them to the end.
void list_children(pid_list& list, bool all_threads) {
    list.count = 0;
    if (!all_threads) {
        add_children_of(getpid(), list);
        return;
    }
    const int dir = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return;
    }
    alignas(dirent64) char entries[4096];
    for (;;) {
        const ssize_t got = getdents64(dir, entries, sizeof entries);
        if (got <= 0) {
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            long tid = 0;
            const char* name = entry->d_name;
            for (; *name >= '0' && *name <= '9'; ++name) {
                tid = tid * 10 + (*name - '0');
            }
            if (*name == '\0' && tid > 0) {
                add_children_of(static_cast<pid_t>(tid), list);
            }
        }
    }
    close(dir);
}

void kill_and_wait(pid_t pid) {
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

extern "C" void kill_children_and_end(int signal_number) {
    ending.store(true);
    while (starting.load() != 0) {
        const timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
    for (const live_child& child : live) {
        const pid_t id = child.pid.load();
        if (id > 0) {
            kill(-id, SIGKILL);
            kill(id, SIGKILL);
        }
    }
    // What they started comes back to this process as they die: every child
    // left is ended and waited for, until none comes back.
    pid_list children;
    for (int pass = 0; pass < 1000; ++pass) {
        list_children(children, true);
        if (children.count == 0) {
            break;
        }
        for (std::size_t i = 0; i < children.count; ++i) {
            kill_and_wait(children.pids[i]);
        }
    }
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// ---------------------------------------------- what /proc says of a process

// Fields 3 (the state) to 17 (cstime) of /proc/<pid>/stat, as proc(5)
// numbers them; false when the process is gone.
struct process_stat {
    std::array<long long, 18> field{};
};

bool read_stat(pid_t pid, process_stat& stat) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char text[1024];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) {
        return false;
    }
    text[got] = '\0';
    // The name in parentheses may hold anything, a parenthesis too.
    const char* at = std::strrchr(text, ')');
    if (at == nullptr) {
        return false;
    }
    ++at;
    for (std::size_t number = 3; number < stat.field.size(); ++number) {
        while (*at == ' ') {
            ++at;
        }
        char* end = nullptr;
        stat.field[number] = number == 3 ? *at : std::strtoll(at, &end, 10);
        at = number == 3 ? at + 1 : end;
        if (at == nullptr || *at == '\0') {
            return number + 1 == stat.field.size();
        }
    }
    return true;
}

// User and system time of the process and of the children it waited for.
double cpu_seconds_of(pid_t pid) {
    static const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    process_stat stat;
    if (!read_stat(pid, stat)) {
        return 0;
    }
    return static_cast<double>(stat.field[14] + stat.field[15] + stat.field[16] + stat.field[17]) /
           ticks;
}

// The peak resident set (VmHWM) of a process in KiB, or 0 when it is gone
// or has no memory of its own left.
std::uint64_t peak_kib_of(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    char text[4096];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) {
        return 0;
    }
    text[got] = '\0';
    const char* at = std::strstr(text, "\nVmHWM:");
    return at == nullptr ? 0 : std::strtoull(at + 7, nullptr, 10);
}

std::uint64_t peak_kib_of(pid_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    return peak_kib_of(path);
}

// True when the process holds an end of a pipe of a run still going.
bool holds_live_pipe(pid_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/fd", static_cast<int>(pid));
    DIR* dir = opendir(path);
    if (dir == nullptr) {
        return false;
    }
    bool holds = false;
    while (const dirent* entry = readdir(dir)) {
        char target[64];
        const ssize_t size = readlinkat(dirfd(dir), entry->d_name, target, sizeof target - 1);
        if (size <= 0) {
            continue;
        }
        target[size] = '\0';
        unsigned long long inode = 0;
        if (std::sscanf(target, "pipe:[%llu]", &inode) == 1 && is_live_pipe(inode)) {
            holds = true;
            break;
        }
    }
    closedir(dir);
    return holds;
}

// Ends the children of this process that no run owns: the orphans a
// command's descendants become when their parent dies. While other runs go
// on, a stray holding one of their pipes is theirs and stays until their end
// (it may still write what they read), and a child still in this process's
// group is one being started; `everything` ends those too.
void end_strays(bool everything) {
    const std::lock_guard<std::mutex> held(stray_lock);
    const pid_t our_group = getpgrp();
    pid_list children;
    for (int pass = 0; pass < 1000; ++pass) {
        list_children(children, everything);
        std::size_t ended = 0;
        for (std::size_t i = 0; i < children.count; ++i) {
            const pid_t pid = children.pids[i];
            if (is_registered(pid)) {
                continue;
            }
            // Then the group, then the table again: a child that has left
            // this process's group was registered before it did.
            process_stat stat;
            if (!everything && (!read_stat(pid, stat) || stat.field[5] == our_group)) {
                continue;
            }
            if (is_registered(pid) || (!everything && holds_live_pipe(pid))) {
                continue;
            }
            // Its own children come back to this process as it dies, for the
            // next pass.
            kill_and_wait(pid);
            ++ended;
        }
        if (ended == 0) {
            return;
        }
    }
}

// ------------------------------------------------------------ starting one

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

// What the child needs between its start and its exec. It shares this
// process's memory (clone with CLONE_VM | CLONE_VFORK, as posix_spawn does,
// so that no page is copied) while the starting thread waits, on a stack of
// its own: it may only make async-signal-safe calls, since other threads may
// hold the allocator's locks, and writes nothing but `slot` and `error`.
struct child_start {
    char* const* argv;
    pid_t parent;
    int in, out, err;  // the child's ends of its three pipes
    std::uint64_t memory_bytes;
    live_child* slot;
    int error;  // set by a child that could not exec
};

int become_command(void* argument) {
    child_start& start = *static_cast<child_start*>(argument);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    for (const int signal_number : ending_signals) {
        sigaction(signal_number, &default_action, nullptr);
    }
    sigaction(SIGPIPE, &default_action, nullptr);
    // Killed with this process, even by SIGKILL; if that came before the
    // request, the parent is another already.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != start.parent) {
        _exit(127);
    }
    // Registered before it leaves this process's group: the reaper spares a
    // child that is registered or still in the group.
    const pid_t self = getpid();
    start.slot->pid.store(self);
    int error = setpgid(0, 0) != 0 ? errno : 0;
    // Above the standard descriptors first, in case a pipe end is one of them.
    const int in = fcntl(start.in, F_DUPFD_CLOEXEC, 3);
    const int out = fcntl(start.out, F_DUPFD_CLOEXEC, 3);
    const int err = fcntl(start.err, F_DUPFD_CLOEXEC, 3);
    if (error == 0 && (in < 0 || out < 0 || err < 0)) {
        error = errno;
    }
    if (error == 0 && (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
                       dup2(err, STDERR_FILENO) < 0)) {
        error = errno;
    }
    if (error == 0 && start.memory_bytes != 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        const auto wanted = static_cast<rlim_t>(start.memory_bytes);
        limit.rlim_cur = limit.rlim_max = std::min(wanted, limit.rlim_max);
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
            error = errno;
        }
    }
    if (error == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execvp(start.argv[0], start.argv);
        error = errno;
    }
    start.error = error;
    _exit(127);
}

int milliseconds_until(clock_type::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_type::now());
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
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

// True once the child has exited, leaving it a zombie so its process group
// id stays taken.
bool has_exited(pid_t pid) {
    siginfo_t info{};
    const int got = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    return (got == 0 && info.si_pid == pid) || (got != 0 && errno != EINTR);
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

ino_t inode_of(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? info.st_ino : 0;
}

// How often a run that can be cancelled looks at its flag.
constexpr auto cancel_check_period = std::chrono::milliseconds(10);
// How often a run under a CPU-time limit has its time read.
constexpr auto cpu_check_period = std::chrono::milliseconds(20);
// How often a run's peak resident set is read.
constexpr auto peak_check_period = std::chrono::milliseconds(20);
// How often a run is looked at when this kernel gives no process descriptor.
constexpr auto exit_check_period = std::chrono::milliseconds(10);

}  // namespace

void prepare_for_children() {
    std::signal(SIGPIPE, SIG_IGN);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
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

void end_stray_processes() {
    end_strays(true);
}

child_result run_child(const std::vector<std::string>& command, std::string_view input,
                       const child_limits& limits) {
    child_result result;
    result.out = empty_capture(limits.out_cap);
    result.err = empty_capture(limits.err_cap);
    // Every descriptor is closed on exec, so no other child started meanwhile
    // (by another thread) holds an end of these pipes and keeps them open.
    // 0-1 standard input, 2-3 standard output, 4-5 standard error.
    std::array<int, 6> fds;
    fds.fill(-1);
    for (std::size_t i = 0; i < fds.size(); i += 2) {
        if (pipe2(&fds[i], O_CLOEXEC) != 0) {
            result.start_error = errno;
            for (const int fd : fds) {
                if (fd >= 0) {
                    close(fd);
                }
            }
            return result;
        }
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    // execvp builds the paths it tries, and a script's arguments, on it; the
    // child touches only the pages it uses.
    const std::size_t stack_size = (std::size_t{64} << 10) + 16 * argv.size();
    const std::unique_ptr<char[]> child_stack(new char[stack_size]);
    const auto stack_top = reinterpret_cast<std::uintptr_t>(child_stack.get() + stack_size);
    const std::array<ino_t, 3> pipes{inode_of(fds[0]), inode_of(fds[2]), inode_of(fds[4])};

    // No handler may run in the child before it has reset them, and none on
    // this thread while it starts one (the interrupt handler waits for it).
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    const auto began = clock_type::now();
    starting.fetch_add(1);
    pid_t pid = -1;
    int failed = ending.load() ? EINTR : 0;  // this process is about to end
    const std::size_t slot = failed == 0 ? reserve_slot(pipes) : live.size();
    if (failed == 0 && slot == live.size()) {
        failed = EAGAIN;  // more children than --jobs allows
    }
    child_start start{argv.data(),
                      getpid(),
                      fds[0],
                      fds[3],
                      fds[5],
                      limits.memory_bytes,
                      slot < live.size() ? &live[slot] : nullptr,
                      0};
    if (failed == 0) {
        pid = clone(become_command, reinterpret_cast<void*>(stack_top & ~std::uintptr_t{15}),
                    CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
        failed = pid < 0 ? errno : start.error;
    }
    if (pid > 0) {
        live[slot].pid.store(pid);  // in case the child ended before it did so
    } else if (slot < live.size()) {
        unregister_child(slot);
    }
    starting.fetch_sub(1);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    for (const int child_side : {fds[0], fds[3], fds[5]}) {
        close(child_side);
    }
    if (pid > 0 && failed != 0) {
        waitpid(pid, nullptr, 0);
        unregister_child(slot);
    }
    pipe_end to_child{fds[1]};
    pipe_end from_out{fds[2]};
    pipe_end from_err{fds[4]};
    if (failed != 0) {
        result.start_error = failed;
        close_end(to_child);
        close_end(from_out);
        close_end(from_err);
        return result;
    }
    // Until its exec the child ran in this process's memory, whose peak the
    // kernel then counts as the child's (the usage's ru_maxrss): a peak no
    // larger than ours is not the command's, which is then the largest seen
    // in its own status while it ran.
    const std::uint64_t inherited_kib = peak_kib_of("/proc/self/status");
    std::uint64_t seen_kib = peak_kib_of(pid);
    fcntl(to_child.fd, F_SETFL, fcntl(to_child.fd, F_GETFL) | O_NONBLOCK);
    // Readable once the child has exited; without it, the loop looks often.
    const int exit_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    const auto deadline =
        began + std::chrono::duration_cast<clock_type::duration>(std::chrono::duration<double>(
                    std::isfinite(limits.seconds) ? limits.seconds : 1e9));
    const bool cpu_limited = limits.cpu_seconds > 0;
    std::size_t written = 0;
    if (input.empty()) {
        close_end(to_child);
    }
    bool exited = false;
    bool past_deadline = false;
    bool past_cpu = false;
    auto next_cpu_check = began + cpu_check_period;
    auto next_peak_check = began + peak_check_period;
    for (;;) {
        if (!exited && exit_fd < 0) {
            exited = has_exited(pid);
        }
        if (exited && from_out.fd < 0 && from_err.fd < 0) {
            break;
        }
        const auto now = clock_type::now();
        // A cancelled run ends as at the time limit: its result is not wanted.
        if (now >= deadline || (limits.cancelled != nullptr && limits.cancelled->load())) {
            past_deadline = true;
            break;
        }
        // At each wake while it runs: its output, written near its end,
        // wakes this loop when its peak is reached.
        if (!exited) {
            seen_kib = std::max(seen_kib, peak_kib_of(pid));
            next_peak_check = now + peak_check_period;
        }
        if (cpu_limited && !exited && now >= next_cpu_check) {
            if (cpu_seconds_of(pid) > limits.cpu_seconds) {
                past_cpu = true;
                break;
            }
            next_cpu_check = now + cpu_check_period;
        }
        std::array<pollfd, 4> watched{};
        nfds_t count = 0;
        for (pipe_end* end : {&to_child, &from_out, &from_err}) {
            if (end->fd >= 0) {
                watched[count++] = {end->fd,
                                    static_cast<short>(end == &to_child ? POLLOUT : POLLIN), 0};
            }
        }
        if (!exited && exit_fd >= 0) {
            watched[count++] = {exit_fd, POLLIN, 0};
        }
        int wait = milliseconds_until(deadline);
        if (cpu_limited && !exited) {
            wait = std::min(wait, milliseconds_until(next_cpu_check));
        }
        if (!exited) {
            wait = std::min(wait, milliseconds_until(next_peak_check));
        }
        if (!exited && exit_fd < 0) {
            wait = std::min(wait, static_cast<int>(exit_check_period.count()));
        }
        if (limits.cancelled != nullptr) {
            wait = std::min(wait, static_cast<int>(cancel_check_period.count()));
        }
        if (poll(watched.data(), count, wait) < 0) {
            continue;  // EINTR: look at the clock again
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            if (watched[i].fd == exit_fd) {
                exited = true;
            } else if (watched[i].fd == to_child.fd) {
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
    const bool output_held = exited && (from_out.fd >= 0 || from_err.fd >= 0);
    // Ends whatever the child left running in its group, and the child too
    // when it still runs; the zombie child keeps the group id from being
    // reused until it is reaped.
    kill(-pid, SIGKILL);
    if (!exited) {
        kill(pid, SIGKILL);  // in case it left its group
    }
    live[slot].pid.store(-pid);
    rusage usage{};
    const int status = reap(pid, usage);
    unregister_child(slot);
    result.seconds = std::chrono::duration<double>(clock_type::now() - began).count();
    result.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    const auto measured_kib = static_cast<std::uint64_t>(std::max(usage.ru_maxrss, 0L));
    result.peak_kib = measured_kib > inherited_kib ? measured_kib : seen_kib;
    if (exit_fd >= 0) {
        close(exit_fd);
    }
    close_end(to_child);
    close_end(from_out);
    close_end(from_err);
    if (past_cpu) {
        result.end = child_end::cpu_timed_out;
    } else if (past_deadline && !exited) {
        result.end = child_end::timed_out;
    } else {
        result.end = output_held           ? child_end::output_held
                     : WIFSIGNALED(status) ? child_end::signalled
                                           : child_end::exited;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    }
    end_strays(false);
    return result;
}
