// The election program on the fuzzer's bytes. A 64 MiB cap lets a huge area
// or candidate count reach the out-of-memory path.
#include "area_election/area_election.hpp"
#include "fuzz/fuzz_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_one_input(run_area_election, "area_election", data, size, 64u << 20);
}
