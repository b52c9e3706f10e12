// leaf_word_trace: every text of the trace, in the order a run prints them
// (the start line, the reading of each line, its store step and the calls of
// check_for_leaves, the dump of the leaf flags, and the search), and the
// program, which runs the heap-indexed core with these hooks.
#include "leaf_word/leaf_word_trace.hpp"

#include <cstdint>
#include <cstdio>

#include "common/console.hpp"
#include "common/decimal.hpp"
#include "leaf_word/heap_core.hpp"

namespace {

// The check lines are most of a long trace (leaf_word_trace on the deeper
// rungs); these write them without printf's parsing of the format, which
// would cost more than the digits.
void put_text(std::FILE* out, const char* text) {
    std::fputs(text, out);  // one copy, where a putc per character is dearer
}

void put_uint(std::FILE* out, std::uint32_t value) {
    write_decimal(value, [out](char c) { putc_unlocked(c, out); });
}

}  // namespace

void text_trace::start() const {
    std::fputs("Start reading in elements:\n", io.out);
}

// A blank line stands before every "Label:" line.
void text_trace::label_read(std::uint8_t label) const {
    std::fprintf(io.out, "\nLabel: %c\n", label);
}

// The path line stays open until its store step ends it.
void text_trace::space_read() const {
    std::fputs("Branches to reach position: ", io.out);
}

void text_trace::path_letter(int letter) const {
    std::putc(letter, io.out);
}

void text_trace::store_begins(std::uint32_t position, std::uint32_t path_len,
                              bool at_newline) const {
    if (position != 1) {
        std::putc('\n', io.out);  // ends the open "Branches to reach position: " line
    }
    if (at_newline) {
        std::fprintf(io.out, "Position: %u, path_len = %u\n", position, path_len);
    } else {
        std::fprintf(io.out, "Position: %u\n", position);
    }
}

void text_trace::label_stored(std::uint32_t position, std::uint8_t label) const {
    std::fprintf(io.out, "tree[%u] = %c\n", position, label);
}

void text_trace::check_begins(std::uint32_t position, std::uint32_t path_len) const {
    put_text(io.out, "current position = ");  // "current position = %u, path_len = %u\n"
    put_uint(io.out, position);
    put_text(io.out, ", path_len = ");
    put_uint(io.out, path_len);
    putc_unlocked('\n', io.out);
}

void text_trace::check_descends(std::uint32_t position) const {
    put_text(io.out, "2*position = ");  // "2*position = %u\n"
    put_uint(io.out, 2 * position);
    putc_unlocked('\n', io.out);
}

void text_trace::check_result(std::uint8_t result) const {
    put_text(io.out, "Result of check: ");  // "Result of check: %d\n"
    putc_unlocked('0' + result, io.out);
    putc_unlocked('\n', io.out);
}

void text_trace::flag_set(std::uint32_t position, bool set, bool at_newline) const {
    if (!at_newline) {
        return;
    }
    if (set) {
        std::fprintf(io.out, "if_leaf[%u] = 1\n", position);
    } else {
        std::fprintf(io.out, "if_leaf[%u] = 0\n", position);
    }
}

// One level of the tree per line after the root's, the closing text right
// after the last cell. The dump of a deep tree is gigabytes long, so it looks
// every thousand cells, less than a buffer of output, whether the output is
// lost.
void text_trace::tree_dump(const std::uint8_t* if_leaf, std::uint32_t tree_size) const {
    constexpr std::uint32_t cells_between_checks = 1024;  // 4 KiB of dump
    std::fputs("Tree:\n", io.out);
    for (std::uint32_t i = 1; i < tree_size; ++i) {
        if (i % cells_between_checks == 0 && output_lost()) {
            return;
        }
        const bool level_start = i >= 2 && (i & (i - 1)) == 0;
        putc_unlocked(level_start ? '\n' : ' ', io.out);
        putc_unlocked('[', io.out);
        putc_unlocked('0' + if_leaf[i], io.out);
        putc_unlocked(']', io.out);
    }
    std::fputs("End of tree\n", io.out);
}

void text_trace::leaf_offered(std::uint32_t leaf, std::uint8_t label) const {
    std::fprintf(io.out, "Start from tree[%u] = %c\n", leaf, label);
}

void text_trace::word_replaced(const std::uint8_t* word, std::uint32_t word_len) const {
    std::fputs("New largest word found: ", io.out);
    std::fwrite(word, 1, word_len, io.out);
    std::putc('\n', io.out);
}

int run_leaf_word_trace(console io) {
    const text_trace trace{with_name(io, leaf_word_trace_about.name)};
    const no_heap_record recorder{};
    return run_heap_tree(trace.io, &trace, &recorder);
}
