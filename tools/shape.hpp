// The named shapes a program's generator builds, for --shape and --help.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

struct shape_info {
    const char* name;
    const char* about;  // one line for --help
};

using shape_list = std::span<const shape_info>;

[[nodiscard]] inline std::optional<std::size_t> find_shape(shape_list shapes,
                                                           std::string_view name) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (name == shapes[i].name) {
            return i;
        }
    }
    return std::nullopt;
}
