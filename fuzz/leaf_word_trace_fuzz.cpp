// The trace build on the fuzzer's bytes, under the cap of budgets.hpp;
// an eighth of leaf_word's, since every step of its scan prints a line. The
// program, then its picture entry point.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word_trace.hpp"
#include "leaf_word/leaf_word_trace_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t budget = fuzz::leaf_word_budget(size, std::uint64_t{1} << 22);
    fuzz::run_one_input(run_leaf_word_trace, leaf_word_trace_about.name, data, size, budget);
    return fuzz::run_one_input(picture_leaf_word_trace, leaf_word_trace_about.name, data, size,
                               budget);
}
