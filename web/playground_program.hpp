// One program of the browser playground, as the generated table
// playground_programs.hpp lists it: its name, its run and picture entry
// points and the limits of its picture.
#pragma once

#include "common/console.hpp"
#include "common/picture_limit.hpp"

using entry_point = int (*)(console io);

struct playground_program {
    const char* name;
    entry_point run;
    entry_point picture;
    picture_limits limits;
};
