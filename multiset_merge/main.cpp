#include "common/command_line.hpp"
#include "multiset_merge/multiset_merge.hpp"

int main(int argc, char** argv) {
    constexpr program_about about{
        "multiset_merge",
        "multisets of unsigned integers and a list of merge operations",
        "the sum and the number of distinct values of the final result",
    };
    return run_from_command_line(argc, argv, about, run_multiset_merge);
}
