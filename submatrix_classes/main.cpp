/*
 * Passes run_submatrix_classes to the shared command-line runner and returns its status.
 */
#include "submatrix_classes/submatrix_classes.hpp"

int main(int argc, char** argv) {
    return run_from_command_line(argc, argv, submatrix_classes_about, run_submatrix_classes);
}
