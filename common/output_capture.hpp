// What a run wrote to one stream, kept up to a cap: the first bytes as they
// are (the head), and past the cap only their count and an FNV-1a hash, so an
// output that never ends costs no memory and two long outputs can still be
// told apart. A capture with a tail keeps instead the last bytes past the
// head in a ring, for the playground, which shows the end of a long trace
// and compares nothing: a hash would cost it a multiply a byte of a trace of
// gigabytes. A cap of 0 discards: only the count is kept.
//
// The head grows by doubling through a function with realloc's contract.
// When the head cannot grow it closes: nothing more joins it, so it never
// has a hole, and every later byte counts as past the cap. The default
// growth, grow_or_stop, never fails: a test or a tool that could not hold an
// output would compare a short head and report a difference that is not
// there, so it stops instead, as a stream it cannot open does
// (common/memory_run.hpp). The playground, which must go on, grows with
// plain realloc and shows what it kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

// The block (null for none) moved to `size` bytes, or null with the block
// left as it was.
using grow_function = void* (*)(void* block, std::size_t size);

// realloc itself, for a capture that goes on when its head cannot grow.
[[nodiscard]] inline void* grow_softly(void* block, std::size_t size) {
    return std::realloc(block, size);
}

// realloc, or a line on stderr and abort.
[[nodiscard]] inline void* grow_or_stop(void* block, std::size_t size) {
    void* grown = std::realloc(block, size);
    if (grown == nullptr) {
        std::fputs("cannot keep an in-memory output: out of memory\n", stderr);
        std::abort();
    }
    return grown;
}

struct free_block {
    void operator()(char* block) const noexcept { std::free(block); }
};

struct output_capture {
    std::size_t cap = 0;       // most bytes in the head
    std::size_t tail_cap = 0;  // most bytes in the tail; 0 keeps none
    grow_function grow = grow_or_stop;
    std::unique_ptr<char, free_block> head;
    std::size_t head_size = 0;
    std::size_t head_room = 0;  // bytes allocated
    bool grow_failed = false;   // the head closed short of the cap
    std::unique_ptr<char, free_block> tail;
    std::size_t tail_size = 0;
    std::size_t tail_end = 0;     // where the ring's next byte goes
    std::uint64_t total = 0;      // every byte written
    std::uint64_t rest_hash = 0;  // FNV-1a of the bytes past the head, with no tail

    output_capture() = default;
    output_capture(output_capture&&) noexcept = default;
    output_capture& operator=(output_capture&&) noexcept = default;
    ~output_capture() = default;
    // A copy holds the same bytes (the shrinker copies runs); one that
    // cannot be made stops, as grow_or_stop does.
    output_capture(const output_capture& other);
    output_capture& operator=(const output_capture& other) { return *this = output_capture(other); }

    // The first bytes written.
    [[nodiscard]] std::string_view kept() const { return {head.get(), head_size}; }
    // The last bytes past the head, oldest first once order_tail has run.
    [[nodiscard]] std::string_view last() const { return {tail.get(), tail_size}; }
};

// The first `size` bytes of a block in a new one of `room` bytes.
[[nodiscard]] inline std::unique_ptr<char, free_block> copy_block(const char* block,
                                                                  std::size_t size,
                                                                  std::size_t room) {
    if (block == nullptr) {
        return nullptr;
    }
    std::unique_ptr<char, free_block> copy(static_cast<char*>(grow_or_stop(nullptr, room)));
    std::memcpy(copy.get(), block, size);
    return copy;
}

inline output_capture::output_capture(const output_capture& other)
    : cap(other.cap),
      tail_cap(other.tail_cap),
      grow(other.grow),
      head(copy_block(other.head.get(), other.head_size, other.head_room)),
      head_size(other.head_size),
      head_room(other.head_room),
      grow_failed(other.grow_failed),
      tail(copy_block(other.tail.get(), other.tail_size, other.tail_cap)),
      tail_size(other.tail_size),
      tail_end(other.tail_end),
      total(other.total),
      rest_hash(other.rest_hash) {}

[[nodiscard]] inline output_capture empty_capture(std::size_t cap, std::size_t tail_cap = 0,
                                                  grow_function grow = grow_or_stop) {
    output_capture capture;
    capture.cap = cap;
    capture.tail_cap = tail_cap;
    capture.grow = grow;
    capture.rest_hash = 0xcbf29ce484222325ULL;
    return capture;
}

// Room for `wanted` bytes of head, doubling but never past the cap; false,
// with the head closed, when it cannot grow.
[[nodiscard]] inline bool grow_head(output_capture& capture, std::size_t wanted) {
    constexpr std::size_t first_room = 4096;
    const std::size_t room =
        std::min(std::max({wanted, 2 * capture.head_room, first_room}), capture.cap);
    void* grown = capture.grow(capture.head.get(), room);
    if (grown == nullptr) {
        capture.grow_failed = true;
        return false;
    }
    (void)capture.head.release();  // realloc has moved or freed it
    capture.head.reset(static_cast<char*>(grown));
    capture.head_room = room;
    return true;
}

// Keeps the last tail_cap bytes of those given. A ring that cannot be
// allocated keeps nothing, and the capture goes on without its end.
inline void keep_tail(output_capture& capture, const char* data, std::size_t size) {
    const std::size_t ring = capture.tail_cap;
    if (!capture.tail) {
        capture.tail.reset(static_cast<char*>(capture.grow(nullptr, ring)));
        if (!capture.tail) {
            return;
        }
    }
    char* tail = capture.tail.get();
    if (size >= ring) {
        std::memcpy(tail, data + (size - ring), ring);
        capture.tail_size = ring;
        capture.tail_end = 0;
        return;
    }
    const std::size_t first = std::min(size, ring - capture.tail_end);
    std::memcpy(tail + capture.tail_end, data, first);
    std::memcpy(tail, data + first, size - first);
    capture.tail_end = (capture.tail_end + size) % ring;
    capture.tail_size = std::min(capture.tail_size + size, ring);
}

inline void capture_bytes(output_capture& capture, const char* data, std::size_t size) {
    capture.total += size;
    std::size_t kept = 0;
    if (!capture.grow_failed) {
        kept = std::min(size, capture.cap - capture.head_size);
        if (capture.head_size + kept > capture.head_room &&
            !grow_head(capture, capture.head_size + kept)) {
            kept = 0;
        }
        if (kept != 0) {
            std::memcpy(capture.head.get() + capture.head_size, data, kept);
            capture.head_size += kept;
        }
    }
    if (capture.cap == 0 || kept == size) {
        return;
    }
    if (capture.tail_cap != 0) {
        keep_tail(capture, data + kept, size - kept);
        return;
    }
    for (std::size_t i = kept; i < size; ++i) {
        capture.rest_hash =
            (capture.rest_hash ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ULL;
    }
}

// Puts the ring in order, oldest byte first; the capture can take more bytes
// after it.
inline void order_tail(output_capture& capture) {
    if (capture.tail_size == capture.tail_cap && capture.tail_end != 0) {
        char* tail = capture.tail.get();
        std::rotate(tail, tail + capture.tail_end, tail + capture.tail_cap);
    }
    capture.tail_end = capture.tail_cap == 0 ? 0 : capture.tail_size % capture.tail_cap;
}

[[nodiscard]] inline bool capture_cut(const output_capture& capture) {
    return capture.total > capture.head_size;
}

// Of two captures without a tail.
[[nodiscard]] inline bool same_output(const output_capture& a, const output_capture& b) {
    return a.total == b.total && a.kept() == b.kept() && a.rest_hash == b.rest_hash;
}
