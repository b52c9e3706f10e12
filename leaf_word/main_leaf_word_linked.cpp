// The executable leaf_word_linked: the standard streams handed to run_leaf_word_linked.
#include "leaf_word/leaf_word_linked.hpp"

int main(int argc, char** argv) {
    return run_from_command_line(argc, argv, leaf_word_linked_about, run_leaf_word_linked);
}
