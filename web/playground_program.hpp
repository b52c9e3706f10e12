// The programs of the browser playground, from the suite's table
// (registry/program_table.hpp): each one's name, folder and title, its run and
// picture entry points, and what appends the limits of its picture, as JSON
// members, to a text for the page.
#pragma once

#include <string>

#include "common/console.hpp"
#include "registry/program_table.hpp"

using entry_point = int (*)(console io);
using limits_writer = void (*)(std::string* json);

struct playground_program {
    const char* name;
    const char* folder;
    const char* title;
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

#define PLAYGROUND_ENTRY(name, folder, title, about, run, picture, limits, ...) \
    {#name, #folder, title, run, picture, write_limits<limits>},
inline constexpr playground_program playground_programs[] = {SUITE_PROGRAMS(PLAYGROUND_ENTRY)};
#undef PLAYGROUND_ENTRY
