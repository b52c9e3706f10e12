// The browser playground's side of the programs: runs one run_<program> or
// picture_<program> on an input held in wasm memory and keeps what it wrote
// for the page to copy out. The program reads its input in place, as in the
// tests (common/memory_run.hpp), and writes to streams that always accept,
// so the page sees the bytes and the status the console program gives. Its
// capture is its own: it keeps the last 64 KiB past the head as well, and a
// head that cannot grow closes instead of failing the run, as the page's
// module must not abort.
//
// The programs come from the suite's table (web/playground_program.hpp):
// each with its run and picture entry points and its picture's limits
// (formats in web/README.md).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include <sys/types.h>

#include <emscripten/emscripten.h>

#include "common/console.hpp"
#include "common/memory_run.hpp"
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
// trace of many gigabytes costs time but no memory. The stream reports every
// write as done, so the program's status is the one it has on the console.
constexpr std::size_t capture_limit = std::size_t{64} << 20;
constexpr std::size_t tail_limit = std::size_t{64} << 10;

struct capture {
    char* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    bool head_closed = false;  // the head is full, or could not grow: the rest goes to the tail
    char* tail = nullptr;      // a ring of tail_limit bytes once the head is closed
    std::size_t tail_size = 0;
    std::size_t tail_end = 0;  // where the next byte of the ring goes
    double total = 0;          // bytes written, kept or not; a double reaches JS as is
};

// Keeps the last tail_limit bytes written after the head closed. A ring
// that cannot be allocated keeps nothing: the page shows the cut output
// without its end.
void keep_tail(capture* sink, const char* bytes, std::size_t count) {
    if (sink->tail == nullptr) {
        sink->tail = static_cast<char*>(std::malloc(tail_limit));
        if (sink->tail == nullptr) {
            return;
        }
    }
    if (count >= tail_limit) {
        std::memcpy(sink->tail, bytes + (count - tail_limit), tail_limit);
        sink->tail_size = tail_limit;
        sink->tail_end = 0;
        return;
    }
    const std::size_t first =
        count < tail_limit - sink->tail_end ? count : tail_limit - sink->tail_end;
    std::memcpy(sink->tail + sink->tail_end, bytes, first);
    std::memcpy(sink->tail, bytes + first, count - first);
    sink->tail_end = (sink->tail_end + count) % tail_limit;
    sink->tail_size = sink->tail_size + count < tail_limit ? sink->tail_size + count : tail_limit;
}

// Puts the ring in order, oldest byte first, once the run has ended.
void straighten_tail(capture* sink) {
    if (sink->tail != nullptr && sink->tail_size == tail_limit && sink->tail_end != 0) {
        std::rotate(sink->tail, sink->tail + sink->tail_end, sink->tail + tail_limit);
    }
    sink->tail_end = sink->tail_size % tail_limit;
}

ssize_t capture_write(void* cookie, const char* bytes, std::size_t count) {
    auto* sink = static_cast<capture*>(cookie);
    sink->total += static_cast<double>(count);
    std::size_t keep = 0;
    if (!sink->head_closed) {
        keep = count < capture_limit - sink->size ? count : capture_limit - sink->size;
        if (sink->size + keep > sink->capacity) {
            std::size_t capacity = sink->capacity == 0 ? 4096 : sink->capacity;
            while (capacity < sink->size + keep) {
                capacity *= 2;
            }
            capacity = capacity < capture_limit ? capacity : capture_limit;
            char* grown = static_cast<char*>(std::realloc(sink->data, capacity));
            if (grown == nullptr) {
                // Nothing more joins the head, so it never has a hole in it.
                keep = 0;
                sink->head_closed = true;
            } else {
                sink->data = grown;
                sink->capacity = capacity;
            }
        }
        if (keep != 0) {
            std::memcpy(sink->data + sink->size, bytes, keep);
            sink->size += keep;
        }
        if (sink->size == capture_limit) {
            sink->head_closed = true;
        }
    }
    if (keep < count) {
        keep_tail(sink, bytes + keep, count - keep);
    }
    return static_cast<ssize_t>(count);
}

[[nodiscard]] std::FILE* open_capture(capture* sink) {
    cookie_io_functions_t functions{};
    functions.write = capture_write;
    return fopencookie(sink, "w", functions);
}

// What the last call wrote; owned here until the next call.
capture last_out;
capture last_err;

const capture& kept_stream(int stream) {
    return stream == 2 ? last_err : last_out;
}

void release_last() {
    for (const capture* sink : {&last_out, &last_err}) {
        std::free(sink->data);
        std::free(sink->tail);
    }
    last_out = capture{};
    last_err = capture{};
}

// The run's status. The input is read in place (common/memory_run.hpp); a
// stream that cannot be opened is the program's out-of-memory error.
[[nodiscard]] int run_on_input(const playground_program* entry, entry_point run, char* input,
                               std::size_t size) {
    release_last();
    memory_input cursor{std::string_view(input, size)};
    std::FILE* in = open_memory_input(cursor);
    std::FILE* out = open_capture(&last_out);
    std::FILE* err = open_capture(&last_err);
    int status;
    if (in != nullptr && out != nullptr && err != nullptr) {
        status = run(console{in, out, err});
    } else {
        const std::string line = std::string(entry->name) + ": out of memory\n";
        (void)capture_write(&last_err, line.data(), line.size());
        status = 1;
    }
    for (std::FILE* stream : {in, out, err}) {
        if (stream != nullptr) {
            std::fclose(stream);
        }
    }
    straighten_tail(&last_out);
    straighten_tail(&last_err);
    return status;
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
        std::FILE* out = open_capture(&last_out);
        if (out == nullptr) {
            return 1;
        }
        std::fprintf(out, "{\"too_large\": \"an input above %u bytes\"}\n", most_picture_input);
        std::fclose(out);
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
    return kept_stream(stream).data;
}

EMSCRIPTEN_KEEPALIVE std::size_t playground_stream_size(int stream) {
    return kept_stream(stream).size;
}

EMSCRIPTEN_KEEPALIVE double playground_stream_total(int stream) {
    return kept_stream(stream).total;
}

// The last bytes of a stream longer than its kept start, oldest first, and
// their number (0 when the start holds the whole stream).
EMSCRIPTEN_KEEPALIVE const char* playground_stream_tail(int stream) {
    return kept_stream(stream).tail;
}

EMSCRIPTEN_KEEPALIVE std::size_t playground_stream_tail_size(int stream) {
    return kept_stream(stream).tail_size;
}

}  // extern "C"
