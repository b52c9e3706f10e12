/*
 * Runs leaf_word on the standard streams, taking no command-line arguments.
 */
#include "leaf_word/leaf_word.hpp"

int main() {
    return run_leaf_word({stdin, stdout, stderr});
}
