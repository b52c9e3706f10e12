/*
 * Reports an unlabelled node by its path, or as the root when that is empty.
 */
#include "leaf_word/unlabelled.hpp"

int report_unlabelled(console io, const char* path) {
    if (*path == 0) {
        return report_failure(io, "the root has no label but a node below it has");
    }
    return report_failure(io, "node %s has no label but a node below it has", path);
}
