// Running the command under test on one input: a process of its own, in a
// process group of its own, fed the input on standard input while both of its
// output streams are drained together. Each stream is kept up to a cap and
// read on past it; past the time limit the whole group is killed. Whatever
// the command does, the call returns within the limit and a moment, and
// leaves nothing the command started: this process is the reaper of the
// commands' descendants (PR_SET_CHILD_SUBREAPER), so one that leaves the group
// or the session comes back to it as an orphan and is ended here too.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/output_capture.hpp"

struct child_limits {
    double seconds;          // the wall-clock limit
    std::size_t out_cap;     // bytes kept of standard output
    std::size_t err_cap;     // bytes kept of standard error
    double cpu_seconds = 0;  // CPU-time limit (user + system, as cpu_seconds below); 0: none
    std::uint64_t memory_bytes = 0;  // address-space limit of each process it starts; 0: none
    // Once set, the run ends as at the time limit (its result is not wanted),
    // within a few milliseconds; null: never.
    const std::atomic<bool>* cancelled = nullptr;
};

// The children alive at once, over every thread: the size of the table that
// the reaper and the interrupt handler read. --jobs may not pass it.
inline constexpr unsigned most_children = 1024;

enum class child_end {
    exited,         // status holds the exit status
    signalled,      // signal holds the signal that ended it
    output_held,    // it ended (status, or signal when not 0), but a process it started held
                    // its standard output or error open until the wall-clock limit, killed
    timed_out,      // still running at the wall-clock limit, killed
    cpu_timed_out,  // past the CPU-time limit, killed
    not_started,    // start_error holds the errno of the failed start
};

struct child_result {
    child_end end = child_end::not_started;
    int status = 0;
    int signal = 0;
    int start_error = 0;  // an errno: the command's (exec) or this process's (fork, pipes)
    output_capture out;
    output_capture err;
    double seconds = 0;          // wall clock, from the start to the reaping
    double cpu_seconds = 0;      // user + system, of the child and the descendants it waited for
    std::uint64_t peak_kib = 0;  // the largest resident set among them
};

// command[0] is looked up in PATH as the shell does.
[[nodiscard]] child_result run_child(const std::vector<std::string>& command,
                                     std::string_view input, const child_limits& limits);

// Once, at the start of a tool that runs children: a child that stops
// reading its input must not end this process (SIGPIPE is ignored here and
// restored to the default in every child), this process becomes the reaper
// of its children's descendants, and an interrupt or a termination kills the
// children and all they started before this process ends as the signal asks.
void prepare_for_children();

// Ends what the commands started and left (orphans that came back to this
// process), once no run is going on any more: before a tool exits. Each run
// ends its own already; this also ends a process that hid in this
// process's group.
void end_stray_processes();

// For a thread that runs children: the interrupt and termination signals go
// to other threads. The handler waits for a child being started to be
// registered, which a thread cannot do while it handles the signal itself.
void keep_interrupts_off_this_thread();
