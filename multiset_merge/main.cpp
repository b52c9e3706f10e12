/*
 * Starts multiset_merge through the shared command-line runner, returning its status.
 */
#include "multiset_merge/multiset_merge.hpp"

int main(int argc, char** argv) {
    return run_from_command_line(argc, argv, multiset_merge_about, run_multiset_merge);
}
