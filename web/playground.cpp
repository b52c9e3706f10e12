// The browser playground's side of the programs: runs one run_<program> on an
// input held in wasm memory and keeps what it wrote for the page to copy out.
// The program reads an fmemopen stream, as in the tests, and writes to
// streams that always accept, so the page sees the bytes and the status the
// console program gives.
//
// A program whose core exports a picture entry point, picture_<program>, gets
// it called on the same input; its standard output is the picture's data
// (formats in web/README.md). The build defines PLAYGROUND_PICTURE_<program>
// when a header of the program's folder declares one, and includes those
// headers from the generated playground_pictures.hpp.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <sys/types.h>

#include <emscripten/emscripten.h>

#include "area_election/area_election.hpp"
#include "common/console.hpp"
#include "leaf_word/leaf_word.hpp"
#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/leaf_word_trace.hpp"
#include "multiset_merge/multiset_merge.hpp"
#include "playground_pictures.hpp"
#include "submatrix_classes/submatrix_classes.hpp"

namespace {

using entry_point = int (*)(console io);

struct program_entry {
    const char* name;
    entry_point run;
    entry_point picture;  // null until the core exports one
};

#if defined(PLAYGROUND_PICTURE_area_election)
#define PICTURE_OF_area_election picture_area_election
#else
#define PICTURE_OF_area_election nullptr
#endif
#if defined(PLAYGROUND_PICTURE_leaf_word)
#define PICTURE_OF_leaf_word picture_leaf_word
#else
#define PICTURE_OF_leaf_word nullptr
#endif
#if defined(PLAYGROUND_PICTURE_leaf_word_trace)
#define PICTURE_OF_leaf_word_trace picture_leaf_word_trace
#else
#define PICTURE_OF_leaf_word_trace nullptr
#endif
#if defined(PLAYGROUND_PICTURE_leaf_word_linked)
#define PICTURE_OF_leaf_word_linked picture_leaf_word_linked
#else
#define PICTURE_OF_leaf_word_linked nullptr
#endif
#if defined(PLAYGROUND_PICTURE_submatrix_classes)
#define PICTURE_OF_submatrix_classes picture_submatrix_classes
#else
#define PICTURE_OF_submatrix_classes nullptr
#endif
#if defined(PLAYGROUND_PICTURE_multiset_merge)
#define PICTURE_OF_multiset_merge picture_multiset_merge
#else
#define PICTURE_OF_multiset_merge nullptr
#endif

constexpr program_entry programs[] = {
    {"area_election", run_area_election, PICTURE_OF_area_election},
    {"leaf_word", run_leaf_word, PICTURE_OF_leaf_word},
    {"leaf_word_trace", run_leaf_word_trace, PICTURE_OF_leaf_word_trace},
    {"leaf_word_linked", run_leaf_word_linked, PICTURE_OF_leaf_word_linked},
    {"submatrix_classes", run_submatrix_classes, PICTURE_OF_submatrix_classes},
    {"multiset_merge", run_multiset_merge, PICTURE_OF_multiset_merge},
};

[[nodiscard]] const program_entry* find_program(const char* name) {
    for (const program_entry& entry : programs) {
        if (std::strcmp(entry.name, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// What a run writes to one stream: the first capture_limit bytes are kept
// for the page, the rest only counted, so a trace of many gigabytes costs
// time but no memory. The stream reports every write as done, so the
// program's status is the one it has on the console.
constexpr std::size_t capture_limit = std::size_t{64} << 20;

struct capture {
    char* data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    double total = 0;  // bytes written, kept or not; a double reaches JS as is
};

ssize_t capture_write(void* cookie, const char* bytes, std::size_t count) {
    auto* sink = static_cast<capture*>(cookie);
    sink->total += static_cast<double>(count);
    std::size_t keep = count < capture_limit - sink->size ? count : capture_limit - sink->size;
    if (sink->size + keep > sink->capacity) {
        std::size_t capacity = sink->capacity == 0 ? 4096 : sink->capacity;
        while (capacity < sink->size + keep) {
            capacity *= 2;
        }
        capacity = capacity < capture_limit ? capacity : capture_limit;
        char* grown = static_cast<char*>(std::realloc(sink->data, capacity));
        if (grown == nullptr) {
            keep = 0;  // the page shows total > size as a cut output
        } else {
            sink->data = grown;
            sink->capacity = capacity;
        }
    }
    if (keep != 0) {
        std::memcpy(sink->data + sink->size, bytes, keep);
        sink->size += keep;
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

void release_last() {
    std::free(last_out.data);
    std::free(last_err.data);
    last_out = capture{};
    last_err = capture{};
}

// The run's status, or -1 when a stream cannot be opened.
[[nodiscard]] int run_on_input(entry_point run, const char* input, std::size_t size) {
    release_last();
    // fmemopen needs a writable buffer and takes a size of 0 as an empty stream.
    char* buffer = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    if (buffer == nullptr) {
        return -1;
    }
    if (size != 0) {
        std::memcpy(buffer, input, size);
    }
    std::FILE* in = fmemopen(buffer, size, "r");
    std::FILE* out = open_capture(&last_out);
    std::FILE* err = open_capture(&last_err);
    int status = -1;
    if (in != nullptr && out != nullptr && err != nullptr) {
        status = run(console{in, out, err});
    }
    for (std::FILE* stream : {in, out, err}) {
        if (stream != nullptr) {
            std::fclose(stream);
        }
    }
    std::free(buffer);
    return status;
}

}  // namespace

extern "C" {

// Runs the named program on size bytes at input. Returns its exit status,
// -1 when the run could not start, -2 for an unknown name.
EMSCRIPTEN_KEEPALIVE int playground_run(const char* program, const char* input, std::size_t size) {
    const program_entry* entry = find_program(program);
    if (entry == nullptr) {
        return -2;
    }
    return run_on_input(entry->run, input, size);
}

// 1 when the named program's core exports a picture entry point.
EMSCRIPTEN_KEEPALIVE int playground_has_picture(const char* program) {
    const program_entry* entry = find_program(program);
    return entry != nullptr && entry->picture != nullptr ? 1 : 0;
}

// Like playground_run, with the picture entry point; its output is the
// picture's data. -2 when the program has none.
EMSCRIPTEN_KEEPALIVE int playground_picture(const char* program, const char* input,
                                            std::size_t size) {
    const program_entry* entry = find_program(program);
    if (entry == nullptr || entry->picture == nullptr) {
        return -2;
    }
    return run_on_input(entry->picture, input, size);
}

// The kept bytes of the last run's streams and how many it wrote in all.
EMSCRIPTEN_KEEPALIVE const char* playground_out_data() {
    return last_out.data;
}

EMSCRIPTEN_KEEPALIVE std::size_t playground_out_size() {
    return last_out.size;
}

EMSCRIPTEN_KEEPALIVE double playground_out_total() {
    return last_out.total;
}

EMSCRIPTEN_KEEPALIVE const char* playground_err_data() {
    return last_err.data;
}

EMSCRIPTEN_KEEPALIVE std::size_t playground_err_size() {
    return last_err.size;
}

EMSCRIPTEN_KEEPALIVE double playground_err_total() {
    return last_err.total;
}

}  // extern "C"
