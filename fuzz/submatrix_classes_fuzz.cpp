// The submatrix program on the fuzzer's bytes. A 64 MiB cap lets a huge side
// or query count reach the out-of-memory path.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "submatrix_classes/submatrix_classes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_input(run_submatrix_classes, "submatrix_classes", data, size,
                               fuzz::largest_budget);
}
