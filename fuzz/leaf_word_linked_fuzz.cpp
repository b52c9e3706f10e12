// The linked leaf-word build on the fuzzer's bytes, the program and then its
// picture entry point. A 64 MiB cap bounds the nodes one run may create.
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/leaf_word_linked_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t budget = 64u << 20;
    fuzz::run_one_input(run_leaf_word_linked, leaf_word_linked_about.name, data, size, budget);
    return fuzz::run_one_input(picture_leaf_word_linked, leaf_word_linked_about.name, data, size,
                               budget);
}
