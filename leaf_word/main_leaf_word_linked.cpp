#include "common/command_line.hpp"
#include "leaf_word/leaf_word_linked.hpp"

int main(int argc, char** argv) {
    constexpr program_about about{
        "leaf_word_linked",
        "a lettered binary tree, one node a line: label and path of L and R",
        "the largest word read from a leaf up to the root, any depth",
    };
    return run_from_command_line(argc, argv, about, run_leaf_word_linked);
}
