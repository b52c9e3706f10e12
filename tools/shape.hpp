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

// Every family's last shape: inputs that each break one rule the manual
// lists under DIAGNOSTICS, answered with one line on standard error and
// status 1. A solution written to the task alone need not reject them, so
// they are made on request only, never in the series of all shapes in turn.
inline constexpr const char* errors_shape_name = "errors";

[[nodiscard]] inline bool is_errors_shape(shape_list shapes, std::size_t shape) {
    return shape < shapes.size() && std::string_view(shapes[shape].name) == errors_shape_name;
}

// The shapes the series takes in turn: all but the errors.
[[nodiscard]] inline std::size_t series_shape_count(shape_list shapes) {
    return !shapes.empty() && is_errors_shape(shapes, shapes.size() - 1) ? shapes.size() - 1
                                                                         : shapes.size();
}

[[nodiscard]] inline std::optional<std::size_t> find_shape(shape_list shapes,
                                                           std::string_view name) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (name == shapes[i].name) {
            return i;
        }
    }
    return std::nullopt;
}
