#include "common/command_line.hpp"
#include "submatrix_classes/submatrix_classes.hpp"

int main(int argc, char** argv) {
    constexpr program_about about{
        "submatrix_classes",
        "an n x n integer matrix and k rectangle queries",
        "the classes of equal query sums: count, how many are largest, mean",
    };
    return run_from_command_line(argc, argv, about, run_submatrix_classes);
}
