// The heap-indexed leaf-word build's picture entry point on the fuzzer's
// bytes, under the program's cap (budgets.hpp).
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_picture(picture_leaf_word, "leaf_word", data, size,
                                 fuzz::leaf_word_budget(size, fuzz::leaf_word_work));
}
