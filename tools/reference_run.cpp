#include "tools/reference_run.hpp"

#include <chrono>
#include <utility>

#include "common/memory_run.hpp"

int run_reference_into(const tool_program& program, std::string_view input, std::FILE* out,
                       output_capture& err) {
    return run_into(program.program->run, input, out, err);
}

reference_result run_reference(const tool_program& program, std::string_view input) {
    const auto start = std::chrono::steady_clock::now();
    memory_run run = run_in_memory(program.program->run, input, output_cap, error_cap);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return reference_result{run.status, std::move(run.out), std::move(run.err), seconds};
}
