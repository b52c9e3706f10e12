/*
 * Runs a program's reference inside this process, one run at a time across threads, and captures
 * its output, errors, status and times.
 */
#include "tools/reference_run.hpp"

#include <sys/resource.h>

#include <chrono>
#include <mutex>

#include "common/memory_run.hpp"

namespace {

std::mutex reference_turn;

// The CPU time of the calling thread alone: the pool's threads run beside it.
double thread_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    // User plus system time: 1 s 500000 us and 0 s 250000 us give 1.75.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int run_reference_into(const tool_program& program, std::string_view input, std::FILE* out,
                       output_capture& err) {
    // Held until run_into returns; std::mutex is not recursive, so the calling thread must not
    // hold it already.
    const std::lock_guard<std::mutex> turn(reference_turn);
    return run_into(program.program->run, input, out, err);
}

reference_result run_reference(const tool_program& program, std::string_view input) {
    reference_result result{0, empty_capture(output_cap), empty_capture(error_cap), 0};
    // Started before the turn is taken, so seconds includes any wait for another thread's run,
    // which adds next to nothing to cpu_seconds.
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = thread_cpu_seconds();
    std::FILE* out = opened(open_capture_stream(result.out));
    result.status = run_reference_into(program, input, out, result.err);
    // Closing flushes what stdio still buffers into the capture, and both times include that.
    std::fclose(out);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.cpu_seconds = thread_cpu_seconds() - cpu_start;
    return result;
}
