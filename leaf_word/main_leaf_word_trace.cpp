#include "leaf_word/leaf_word_trace.hpp"

int main() {
    return run_leaf_word_trace({stdin, stdout, stderr});
}
