// The trace build on the fuzzer's bytes, under the cap of budgets.hpp;
// an eighth of leaf_word's, since every step of its scan prints a line.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word_trace.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_input(run_leaf_word_trace, "leaf_word_trace", data, size,
                               fuzz::leaf_word_budget(size, std::uint64_t{1} << 22));
}
