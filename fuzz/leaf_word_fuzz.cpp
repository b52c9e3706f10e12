// The heap-indexed leaf-word build on the fuzzer's bytes, under the cap of
// budgets.hpp: the program, then its picture entry point.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word.hpp"
#include "leaf_word/leaf_word_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t budget = fuzz::leaf_word_budget(size, std::uint64_t{1} << 25);
    fuzz::run_one_input(run_leaf_word, leaf_word_about.name, data, size, budget);
    return fuzz::run_one_input(picture_leaf_word, leaf_word_about.name, data, size, budget);
}
