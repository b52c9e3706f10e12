// The executable leaf_word_trace: the standard streams handed to run_leaf_word_trace.
#include "leaf_word/leaf_word_trace.hpp"

int main(int argc, char** argv) {
    return run_from_command_line(argc, argv, leaf_word_trace_about, run_leaf_word_trace);
}
