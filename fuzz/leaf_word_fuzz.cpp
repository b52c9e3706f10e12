// The heap-indexed leaf-word build on the fuzzer's bytes, under the cap of
// budgets.hpp.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_input(run_leaf_word, "leaf_word", data, size,
                               fuzz::leaf_word_budget(size, fuzz::leaf_word_work));
}
