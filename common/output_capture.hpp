// What a run wrote to one stream, kept up to a cap: the first bytes as they
// are, and past the cap only their count and a hash, so an output that never
// ends costs no memory and two long outputs can still be told apart. A cap
// of 0 discards: only the count is kept, and no byte is hashed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct output_capture {
    std::size_t cap = 0;
    std::string kept;             // the first `cap` bytes
    std::uint64_t total = 0;      // every byte written
    std::uint64_t rest_hash = 0;  // FNV-1a of the bytes past the cap
};

[[nodiscard]] inline output_capture empty_capture(std::size_t cap) {
    return output_capture{cap, {}, 0, 0xcbf29ce484222325ULL};
}

inline void capture_bytes(output_capture& capture, const char* data, std::size_t size) {
    capture.total += size;
    const std::size_t room = capture.cap - capture.kept.size();
    const std::size_t kept = size < room ? size : room;
    const std::size_t wanted = capture.kept.size() + kept;
    if (wanted > capture.kept.capacity()) {
        // Doubling, but never past the cap.
        const std::size_t doubled = 2 * capture.kept.capacity();
        capture.kept.reserve(doubled > capture.cap ? capture.cap
                                                   : (doubled > wanted ? doubled : wanted));
    }
    capture.kept.append(data, kept);
    if (capture.cap == 0) {
        return;
    }
    for (std::size_t i = kept; i < size; ++i) {
        capture.rest_hash =
            (capture.rest_hash ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ULL;
    }
}

[[nodiscard]] inline bool capture_cut(const output_capture& capture) {
    return capture.total > capture.kept.size();
}

[[nodiscard]] inline bool same_output(const output_capture& a, const output_capture& b) {
    return a.total == b.total && a.kept == b.kept && a.rest_hash == b.rest_hash;
}
