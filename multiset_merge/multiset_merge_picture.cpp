#include "multiset_merge/multiset_merge_picture.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

#include "multiset_merge/merge_steps.hpp"

namespace {

// "[v1, v2, ...]" of the values of a counted array.
void append_values(std::string* json, const std::uint32_t* multiset) {
    *json += '[';
    for (std::uint64_t position = 1; position <= multiset[0]; ++position) {
        if (position > 1) {
            *json += ", ";
        }
        *json += std::to_string(multiset[position]);
    }
    *json += ']';
}

// The limit the input is past, or null.
const picture_limit* too_large(const merge_steps::merge_state* state) {
    if (state->multiset_count > multiset_merge_most_multisets.most) {
        return &multiset_merge_most_multisets;
    }
    if (state->operation_count > multiset_merge_most_operations.most) {
        return &multiset_merge_most_operations;
    }
    for (std::uint32_t i = 0; i < state->multiset_count; ++i) {
        if (state->multisets[i][0] > multiset_merge_most_values.most) {
            return &multiset_merge_most_values;
        }
    }
    return nullptr;
}

// Writes the multisets and then the operations into their JSON lists as the
// run goes, when the input is small enough for a picture.
struct picture_writer {
    const picture_limit* too_large_why = nullptr;
    std::string multisets;
    std::string operations;

    void multisets_read(const merge_steps::merge_state* state) {
        too_large_why = too_large(state);
        for (std::uint32_t i = 0; too_large_why == nullptr && i < state->multiset_count; ++i) {
            multisets += i == 0 ? "" : ", ";
            append_values(&multisets, state->multisets[i]);
        }
    }

    void operation(const merge_steps::merge_state* state, std::uint32_t first_index,
                   std::uint32_t second_index, bool was_odd, std::uint32_t chosen) {
        if (too_large_why != nullptr) {
            return;
        }
        operations += operations.empty() ? "" : ", ";
        operations += "{\"first\": " + std::to_string(first_index) +
                      ", \"second\": " + std::to_string(second_index) + ", \"parity\": \"" +
                      (was_odd ? "odd" : "even") + "\", \"chosen\": " + std::to_string(chosen) +
                      ", \"result\": ";
        append_values(&operations, state->result.get());
        operations += '}';
    }
};

}  // namespace

int picture_multiset_merge(console streams) {
    using namespace merge_steps;
    const console io = with_name(streams, multiset_merge_about.name);
    merge_state state{};
    picture_writer writer;
    const int status = run_merge(io, &state, &writer);
    const std::uint32_t size_limit = state.size_limit;
    release_state(&state);
    if (status != 0) {
        return status;
    }
    if (writer.too_large_why != nullptr) {
        write_past_limit(io.out, *writer.too_large_why);
    } else {
        std::fprintf(io.out, "{\"size_limit\": %u, \"multisets\": [%s], \"operations\": [%s]}\n",
                     size_limit, writer.multisets.c_str(), writer.operations.c_str());
    }
    return finish_output(io);
}
