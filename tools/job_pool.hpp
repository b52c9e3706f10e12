// Runs commands under test on several worker threads at once (--jobs): the
// main thread prepares each case (its input and our answer, which only one
// thread may compute) and hands the run of the command to the pool. Results
// are fetched by job number, so the caller looks at them in its own order
// whatever order they finish in.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/child_process.hpp"

struct child_job {
    const std::vector<std::string>* command;
    std::string_view input;  // kept alive by the caller until the result is fetched
    child_limits limits;
    bool alone;  // runs with no other job beside it (a run that takes much memory)
};

struct job_pool {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::pair<std::uint64_t, child_job>> waiting;
    std::unordered_map<std::uint64_t, child_result> finished;
    // The running jobs' cancellation flags, and the jobs cancelled while
    // running, whose results are dropped when they come.
    std::unordered_map<std::uint64_t, std::atomic<bool>*> running_flags;
    std::unordered_set<std::uint64_t> unwanted;
    std::uint64_t next_id = 0;
    unsigned running = 0;
    bool alone_running = false;
    bool stopping = false;
    std::vector<std::thread> workers;
};

// 0, or the errno of the thread that could not be made (the pool then has
// `started` workers, which stop_pool ends).
struct pool_start {
    int error;
    unsigned started;
};
[[nodiscard]] pool_start start_pool(job_pool& pool, unsigned workers);
[[nodiscard]] std::uint64_t submit_job(job_pool& pool, child_job job);
// Waits for the job's result and hands it over.
[[nodiscard]] child_result wait_for_job(job_pool& pool, std::uint64_t id);
// True once the job's result is there, waiting for it at most `patience`.
[[nodiscard]] bool job_finished(job_pool& pool, std::uint64_t id,
                                std::chrono::duration<double> patience);
// The job's result is not wanted: a waiting job never starts, a running one
// is ended at once, a finished one's result is freed. Waiting for it after is
// an error. A running one may read its input for a few milliseconds more.
void cancel_job(job_pool& pool, std::uint64_t id);
// Waits until every job cancelled while running has ended, so that their
// inputs can go.
void wait_for_cancelled(job_pool& pool);
// Jobs not started yet never run; waiting for them is an error.
void drop_waiting_jobs(job_pool& pool);
// Drops the waiting jobs and waits for the running ones.
void stop_pool(job_pool& pool);
