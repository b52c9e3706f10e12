/*
 * Prints the reason as one JSON line; before and after go in unescaped.
 */
#include "common/picture_limit.hpp"

void write_past_limit(std::FILE* out, const picture_limit& limit) {
    std::fprintf(out, "{\"too_large\": \"%s%u%s\"}\n", limit.before, limit.most, limit.after);
}
