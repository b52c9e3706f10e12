// The multiset program's picture entry point on the fuzzer's bytes, under the
// program's 64 MiB cap.
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"
#include "multiset_merge/multiset_merge_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_picture(picture_multiset_merge, "multiset_merge", data, size,
                                 fuzz::largest_budget);
}
