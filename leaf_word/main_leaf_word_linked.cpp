#include "leaf_word/leaf_word_linked.hpp"

int main() {
    return run_leaf_word_linked({stdin, stdout, stderr});
}
