// Building blocks of the errors shape for the number-reading programs: an
// input written in full, then cut short so that a number the grammar still
// needs is missing.
#pragma once

#include <cstddef>
#include <string>

#include "tools/random_source.hpp"

// The text of single-separated tokens cut after one of its tokens from
// `first` (from 0) up to but not including `last`, at random, with or
// without the separator after it; `last` is at most the number of tokens.
[[nodiscard]] inline std::string cut_after_token(const std::string& text, std::size_t first,
                                                 std::size_t last, random_source& source) {
    const auto kept =
        first + random_below(source, static_cast<std::uint32_t>(last > first ? last - first : 1));
    std::size_t token = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == ' ' || text[at] == '\n') {
            if (token == kept) {
                return text.substr(0, random_bit(source) ? at + 1 : at);
            }
            ++token;
        }
    }
    return text;
}
