// The trace build's picture entry point on the fuzzer's bytes. It draws the
// tree without the trace, so it takes leaf_word's cap (budgets.hpp).
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word_trace_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_picture(picture_leaf_word_trace, "leaf_word_trace", data, size,
                                 fuzz::leaf_word_budget(size, fuzz::leaf_word_work));
}
