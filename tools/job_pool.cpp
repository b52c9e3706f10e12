/*
 * Worker threads take jobs from the front of one queue, run each as a child process and leave the
 * result under the job's number. The queues and counters in job_pool are touched under its lock,
 * which is let go while a child runs. Workers and fetching callers sleep on the same condition
 * variable, hence notify_all. A pool that was started must go through stop_pool before it is
 * destroyed, since destroying a joinable std::thread ends the program.
 */
#include "tools/job_pool.hpp"

#include <algorithm>
#include <system_error>

namespace {

// Only the front job is considered, so an alone job there holds back those behind it until running
// falls to 0; otherwise later jobs could overtake it without end.
bool can_start(const job_pool& pool) {
    return !pool.waiting.empty() && !pool.alone_running &&
           (!pool.waiting.front().second.alone || pool.running == 0);
}

void work(job_pool& pool) {
    keep_interrupts_off_this_thread();
    std::unique_lock<std::mutex> held(pool.lock);
    for (;;) {
        pool.changed.wait(held, [&pool] { return pool.stopping || can_start(pool); });
        if (pool.stopping) {
            return;
        }
        auto [id, job] = std::move(pool.waiting.front());
        pool.waiting.pop_front();
        ++pool.running;
        pool.alone_running = job.alone;
        // The flag lives on this worker's stack. Others reach it through running_flags under the
        // lock, and the entry is erased under the lock before the flag goes out of scope.
        std::atomic<bool> cancelled{false};
        job.limits.cancelled = &cancelled;
        pool.running_flags.emplace(id, &cancelled);
        // Held during the run, the lock would keep other jobs from being submitted, started or
        // cancelled.
        held.unlock();
        child_result result = run_child(*job.command, job.input, job.limits);
        held.lock();
        --pool.running;
        pool.alone_running = false;
        pool.running_flags.erase(id);
        // erase gives 1 when the job was cancelled while it ran; its result is then dropped, and
        // the emptied set is what wait_for_cancelled waits for.
        if (pool.unwanted.erase(id) == 0) {
            pool.finished.emplace(id, std::move(result));
        }
        pool.changed.notify_all();
    }
}

}  // namespace

pool_start start_pool(job_pool& pool, unsigned workers) {
    pool.workers.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        // Under a limit of processes (ulimit -u) the thread cannot be made.
        try {
            pool.workers.emplace_back(work, std::ref(pool));
        } catch (const std::system_error& failure) {
            return {failure.code().value(), i};
        }
    }
    return {0, workers};
}

std::uint64_t submit_job(job_pool& pool, child_job job) {
    const std::lock_guard<std::mutex> held(pool.lock);
    const std::uint64_t id = pool.next_id++;
    pool.waiting.emplace_back(id, std::move(job));
    pool.changed.notify_all();
    return id;
}

child_result wait_for_job(job_pool& pool, std::uint64_t id) {
    std::unique_lock<std::mutex> held(pool.lock);
    pool.changed.wait(held, [&pool, id] { return pool.finished.count(id) != 0; });
    // Fetching removes the result, so a second wait for the same number would never end.
    child_result result = std::move(pool.finished.at(id));
    pool.finished.erase(id);
    return result;
}

bool job_finished(job_pool& pool, std::uint64_t id, std::chrono::duration<double> patience) {
    std::unique_lock<std::mutex> held(pool.lock);
    return pool.changed.wait_for(held, patience,
                                 [&pool, id] { return pool.finished.count(id) != 0; });
}

void cancel_job(job_pool& pool, std::uint64_t id) {
    const std::lock_guard<std::mutex> held(pool.lock);
    // One lock covers the whole search, so the job cannot move from waiting to running or finished
    // between the checks.
    const auto waiting = std::find_if(pool.waiting.begin(), pool.waiting.end(),
                                      [id](const auto& job) { return job.first == id; });
    if (waiting != pool.waiting.end()) {
        pool.waiting.erase(waiting);
    } else if (const auto running = pool.running_flags.find(id);
               running != pool.running_flags.end()) {
        running->second->store(true);
        pool.unwanted.insert(id);
    } else {
        pool.finished.erase(id);
    }
}

void wait_for_cancelled(job_pool& pool) {
    std::unique_lock<std::mutex> held(pool.lock);
    pool.changed.wait(held, [&pool] { return pool.unwanted.empty(); });
}

void drop_waiting_jobs(job_pool& pool) {
    const std::lock_guard<std::mutex> held(pool.lock);
    pool.waiting.clear();
}

void stop_pool(job_pool& pool) {
    {
        const std::lock_guard<std::mutex> held(pool.lock);
        pool.waiting.clear();
        pool.stopping = true;
        pool.changed.notify_all();
    }
    // Joined with the lock released, because a worker needs it to store its last result and to see
    // stopping.
    for (std::thread& worker : pool.workers) {
        worker.join();
    }
    pool.workers.clear();
}
