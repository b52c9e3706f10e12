// One program of the browser playground, as the generated table
// playground_programs.hpp lists it: its name, its run and picture entry
// points, and what appends the limits of its picture, as JSON members, to a
// text for the page.
#pragma once

#include <string>

#include "common/console.hpp"

using entry_point = int (*)(console io);
using limits_writer = void (*)(std::string* json);

struct playground_program {
    const char* name;
    entry_point run;
    entry_point picture;
    limits_writer limits;
};

// The writer of one core's limits record: append_limits(json, record), an
// overload for the record's type (playground.cpp), found at instantiation.
template <const auto& record>
void write_limits(std::string* json) {
    append_limits(json, record);
}
