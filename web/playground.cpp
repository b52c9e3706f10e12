// The browser playground's side of the programs: runs one run_<program> or
// picture_<program> on an input held in wasm memory and keeps what it wrote
// for the page to copy out. The program reads its input in place, as in the
// tests (common/memory_run.hpp), and writes to streams that always accept,
// so the page sees the bytes and the status the console program gives. Its
// captures keep the last 64 KiB past the head as well, and a head that
// cannot grow closes instead of failing the run, as the page's module must
// not abort.
//
// The programs come from the suite's table (web/playground_program.hpp):
// each with its run and picture entry points and its picture's limits
// (formats in web/README.md).
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <emscripten/emscripten.h>

#include "common/memory_run.hpp"
#include "common/output_capture.hpp"
#include "web/playground_program.hpp"

namespace {

// No picture is made of an input above this size: its data would be larger
// than any picture can show.
constexpr std::uint32_t most_picture_input = 64 * 1024;

[[nodiscard]] const playground_program* find_program(const char* name) {
    for (const playground_program& entry : playground_programs) {
        if (std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// What a run writes to one stream: the first capture_limit bytes are kept
// for the page, and of the rest the last tail_limit bytes (the answer and the
// error at the end of a long trace), the bytes between only counted, so a
// trace of many gigabytes costs time but no memory. The head grows with
// plain realloc: one that cannot grow closes and the run goes on, as the
// module must not abort (common/output_capture.hpp).
constexpr std::size_t capture_limit = std::size_t{64} << 20;
constexpr std::size_t tail_limit = std::size_t{64} << 10;

[[nodiscard]] output_capture page_capture() {
    return empty_capture(capture_limit, tail_limit, grow_softly);
}

// What the last call wrote; owned here until the next call.
output_capture last_out;
output_capture last_err;

const output_capture& kept_stream(int stream) {
    return stream == 2 ? last_err : last_out;
}

// Frees what the last call kept, for two empty captures.
void release_last() {
    last_out = page_capture();
    last_err = page_capture();
}

// The run's status. The input is read in place (common/memory_run.hpp); a
// stream that cannot be opened is the program's out-of-memory error.
[[nodiscard]] int run_on_input(const playground_program* entry, entry_point run, char* input,
                               std::size_t size) {
    release_last();
    const std::optional<int> status =
        run_captured(run, std::string_view(input, size), last_out, last_err);
    if (status) {
        return *status;
    }
    const std::string line = std::string(entry->name) + ": out of memory\n";
    capture_bytes(last_err, line.data(), line.size());
    order_tail(last_err);
    return 1;
}

// {"program": {"limit": most, ...}, ...}: every picture's limits, under the
// names the page's picture modules check, and the largest input of which a
// picture is made, for the page.
[[nodiscard]] std::string limits_json() {
    std::string json = "{";
    for (const playground_program& entry : playground_programs) {
        json += (json.size() > 1 ? ", \"" : "\"") + std::string(entry.name) + "\": {";
        entry.limits(&json);
        json += "\"input\": " + std::to_string(most_picture_input) + "}";
    }
    return json + "}";
}

// A JSON string of text, which holds no control character.
[[nodiscard]] std::string json_string(const char* text) {
    std::string json = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\') {
            json += '\\';
        }
        json += *c;
    }
    return json + "\"";
}

// {"programs": [{"name", "folder", "title", "example"}, ...]}: the programs
// of the table in its order, for the page.
[[nodiscard]] std::string registry_json() {
    std::string json = "{\"programs\": [";
    for (const playground_program& entry : playground_programs) {
        json += json.back() == '[' ? "{" : ", {";
        json += "\"name\": " + json_string(entry.name) +
                ", \"folder\": " + json_string(entry.folder) +
                ", \"title\": " + json_string(entry.title) + ", \"example\": " +
                json_string(("examples/" + std::string(entry.name) + ".in").c_str()) + "}";
    }
    return json + "]}";
}

}  // namespace

// Each core's record of its picture's limits as JSON members, each followed
// by ", ", under the names the browser test reads (write_limits).
void append_member(std::string* json, const char* name, std::uint64_t most) {
    *json += "\"" + std::string(name) + "\": " + std::to_string(most) + ", ";
}

void append_limits(std::string* json, const election_limits& limits) {
    append_member(json, "areas", limits.most_areas);
    append_member(json, "edge_pairs", limits.most_edge_pairs);
}

void append_limits(std::string* json, const leaf_limits& limits) {
    append_member(json, "depth", limits.most_depth);
    append_member(json, "nodes", limits.most_nodes);
    append_member(json, "stores", limits.most_stores);
}

void append_limits(std::string* json, const submatrix_limits& limits) {
    append_member(json, "side", static_cast<std::uint64_t>(limits.most_side));
    append_member(json, "queries", static_cast<std::uint64_t>(limits.most_queries));
}

void append_limits(std::string* json, const merge_limits& limits) {
    append_member(json, "multisets", limits.most_multisets);
    append_member(json, "values", limits.most_values);
    append_member(json, "operations", limits.most_operations);
}

extern "C" {

// Runs the named program on size bytes at input, a buffer the program may
// use as its own. Returns its exit status, -2 for an unknown name.
EMSCRIPTEN_KEEPALIVE int playground_run(const char* program, char* input, std::size_t size) {
    const playground_program* entry = find_program(program);
    if (entry == nullptr) {
        return -2;
    }
    return run_on_input(entry, entry->run, input, size);
}

// Like playground_run, with the picture entry point; its output is the
// picture's data, or {"too_large": ...} for an input above 64 KiB.
EMSCRIPTEN_KEEPALIVE int playground_picture(const char* program, char* input, std::size_t size) {
    const playground_program* entry = find_program(program);
    if (entry == nullptr) {
        return -2;
    }
    if (size > most_picture_input) {
        release_last();
        const std::string line = "{\"too_large\": \"an input above " +
                                 std::to_string(most_picture_input) + " bytes\"}\n";
        capture_bytes(last_out, line.data(), line.size());
        order_tail(last_out);
        return 0;
    }
    return run_on_input(entry, entry->picture, input, size);
}

// The programs as JSON (registry_json), made once.
EMSCRIPTEN_KEEPALIVE const char* playground_registry() {
    static const std::string json = registry_json();
    return json.c_str();
}

// The limits of every picture as JSON (limits_json), made once.
EMSCRIPTEN_KEEPALIVE const char* playground_limits() {
    static const std::string json = limits_json();
    return json.c_str();
}
// The kept bytes of the last run's standard output (stream 1) or standard
// error (stream 2), and how many bytes it wrote to it in all.
EMSCRIPTEN_KEEPALIVE const char* playground_stream_data(int stream) {
    return kept_stream(stream).kept().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t playground_stream_size(int stream) {
    return kept_stream(stream).kept().size();
}

// A double reaches JS as it is.
EMSCRIPTEN_KEEPALIVE double playground_stream_total(int stream) {
    return static_cast<double>(kept_stream(stream).total);
}

// The last bytes of a stream longer than its kept start, oldest first, and
// their number (0 when the start holds the whole stream).
EMSCRIPTEN_KEEPALIVE const char* playground_stream_tail(int stream) {
    return kept_stream(stream).last().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t playground_stream_tail_size(int stream) {
    return kept_stream(stream).last().size();
}

}  // extern "C"
