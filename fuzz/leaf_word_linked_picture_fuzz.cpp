// The linked leaf-word build's picture entry point on the fuzzer's bytes,
// under the program's 64 MiB cap.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word_linked_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_picture(picture_leaf_word_linked, "leaf_word_linked", data, size,
                                 fuzz::largest_budget);
}
