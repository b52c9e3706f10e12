// The most a picture of the browser playground shows of an input. Each
// picture entry point checks its input against its limits and, past one,
// writes {"too_large": "<why>"} instead of the data; the playground hands the
// same table to the page, so the numbers live here alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

struct picture_limit {
    const char* name;    // its name in the page's table: "areas", "depth", ...
    std::uint32_t most;  // the most a picture shows
    const char* before;  // the reason past it is before, the number, after:
    const char* after;   // "more than " 400 " areas"
};

using picture_limits = std::span<const picture_limit>;

// {"too_large": "<reason>"} and a newline.
void write_past_limit(std::FILE* out, const picture_limit& limit);
