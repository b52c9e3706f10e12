// The election program's picture entry point on the fuzzer's bytes, under the
// program's cap (budgets.hpp).
#include "area_election/area_election_picture.hpp"
#include "fuzz/budgets.hpp"
#include "fuzz/fuzz_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_picture(picture_area_election, "area_election", data, size,
                                 fuzz::area_election_budget(size));
}
