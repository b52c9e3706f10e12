#include "multiset_merge/multiset_merge_picture.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

#include "multiset_merge/merge_steps.hpp"

namespace {

// The most a picture shows.
constexpr std::uint32_t most_multisets = 50;
constexpr std::uint32_t most_values = 50;
constexpr std::uint32_t most_operations = 100;

// "[v1, v2, ...]" of the values of a counted array.
void append_values(std::string* json, const std::uint32_t* multiset) {
    *json += '[';
    for (std::uint32_t position = 1; position <= multiset[0]; ++position) {
        if (position > 1) {
            *json += ", ";
        }
        *json += std::to_string(multiset[position]);
    }
    *json += ']';
}

// Writes the operations into their JSON list as they run, when the input is
// small enough for a picture.
struct operation_writer {
    std::string json;
    bool shown = false;

    void operation(const merge_steps::merge_state* state, std::uint32_t first_index,
                   std::uint32_t second_index, bool was_odd, std::uint32_t chosen) {
        if (!shown) {
            return;
        }
        json += json.empty() ? "" : ", ";
        json += "{\"first\": " + std::to_string(first_index) +
                ", \"second\": " + std::to_string(second_index) + ", \"parity\": \"" +
                (was_odd ? "odd" : "even") + "\", \"chosen\": " + std::to_string(chosen) +
                ", \"result\": ";
        append_values(&json, state->result.get());
        json += '}';
    }
};

// Why the input is too large for a picture, or null.
const char* too_large(const merge_steps::merge_state* state) {
    if (state->multiset_count > most_multisets) {
        return "more than 50 multisets";
    }
    if (state->operation_count > most_operations) {
        return "more than 100 operations";
    }
    for (std::uint32_t i = 0; i < state->multiset_count; ++i) {
        if (state->multisets[i][0] > most_values) {
            return "a multiset of more than 50 values";
        }
    }
    return nullptr;
}

}  // namespace

int picture_multiset_merge(console streams) {
    using namespace merge_steps;
    const console io = with_name(streams, multiset_merge_about.name);
    number_source source{io.in, 0, false};
    merge_state state{};
    operation_writer writer;
    int status = read_header(&source, &state, io);
    if (status == 0) {
        status = read_multisets(&source, &state, io);
    }
    const char* const why = status == 0 ? too_large(&state) : nullptr;
    writer.shown = why == nullptr;
    std::string json =
        "{\"size_limit\": " + std::to_string(state.size_limit) + ", \"multisets\": [";
    for (std::uint32_t i = 0; why == nullptr && i < state.multisets_read; ++i) {
        json += i == 0 ? "" : ", ";
        append_values(&json, state.multisets[i]);  // before any is sorted
    }
    if (status == 0) {
        status = start_result(&state, io);
    }
    if (status == 0) {
        status = run_operations(&source, &state, &writer, io);
    }
    if (status == 0 && read_failed(io.in)) {
        status = report_read_error(io);
    }
    release_state(&state);
    if (status != 0) {
        return status;
    }
    if (why != nullptr) {
        std::fprintf(io.out, "{\"too_large\": \"%s\"}\n", why);
    } else {
        std::fprintf(io.out, "%s], \"operations\": [%s]}\n", json.c_str(), writer.json.c_str());
    }
    return finish_output(io);
}
