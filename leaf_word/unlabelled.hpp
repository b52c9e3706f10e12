// A labelled node below a node that no line labelled is input outside the
// line grammar: the node's letter is undefined, and a leaf word through it
// would read a never-written byte. Both tree builds stop on it with one error
// line naming the first such node in depth-first order, left before right,
// by its path: "node LR has no label but a node below it has".
#pragma once

#include "common/console.hpp"

// The error line for the unlabelled node with this path ("" for the root);
// returns status 1.
[[nodiscard]] int report_unlabelled(console io, const char* path);
