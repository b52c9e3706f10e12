// The executable leaf_word: the standard streams handed to run_leaf_word.
#include "leaf_word/leaf_word.hpp"

int main(int argc, char** argv) {
    return run_from_command_line(argc, argv, leaf_word_about, run_leaf_word);
}
