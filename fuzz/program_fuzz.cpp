// One program's entry point on the fuzzer's bytes, under its cap
// (budgets.hpp). add_suite_program builds this file once for each program's
// run entry point (<program>_fuzz) and once for its picture entry point
// (<program>_picture_fuzz), naming them with FUZZ_PROGRAM (the program's
// name) and FUZZ_PICTURE (0 or 1); the table declares both entry points.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "registry/program_table.hpp"

#define FUZZ_TEXT(name) FUZZ_TEXT_OF(name)
#define FUZZ_TEXT_OF(name) #name
#define FUZZ_ENTRY(prefix, name) FUZZ_ENTRY_OF(prefix, name)
#define FUZZ_ENTRY_OF(prefix, name) prefix##name

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr bool picture = FUZZ_PICTURE != 0;
    constexpr const char* program = FUZZ_TEXT(FUZZ_PROGRAM);
    const std::uint64_t budget = fuzz::program_budget(program, picture, size);
    if constexpr (picture) {
        return fuzz::run_one_picture(FUZZ_ENTRY(picture_, FUZZ_PROGRAM), program, data, size,
                                     budget);
    } else {
        return fuzz::run_one_input(FUZZ_ENTRY(run_, FUZZ_PROGRAM), program, data, size, budget);
    }
}
