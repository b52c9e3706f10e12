// The picture of a leaf-word run, for the browser playground: the facts a
// core filled (leaf_facts.hpp) as one JSON object, the same for all three
// builds (its fields: web/README.md, "Picture data").
#pragma once

#include "common/console.hpp"
#include "leaf_word/leaf_facts.hpp"

// {"nodes": [...], "word": "...", "word_path": "...", "stores": [...],
// "replacements": [...]} and a newline; {"too_large": "<why>"} when the run
// went past a limit of the picture. Returns the exit status: 1 after "out of
// memory" when the facts could not all be kept.
[[nodiscard]] int write_leaf_picture(console io, const leaf_facts* facts);
