// The multiset program on the fuzzer's bytes. A 64 MiB cap lets a huge count
// reach the out-of-memory path.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "multiset_merge/multiset_merge.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_input(run_multiset_merge, "multiset_merge", data, size,
                               fuzz::largest_budget);
}
