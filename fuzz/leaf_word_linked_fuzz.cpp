// The linked leaf-word build on the fuzzer's bytes. A 64 MiB cap bounds the
// nodes one run may create.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "leaf_word/leaf_word_linked.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_input(run_leaf_word_linked, "leaf_word_linked", data, size,
                               fuzz::largest_budget);
}
