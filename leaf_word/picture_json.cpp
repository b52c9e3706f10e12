// The JSON text of a leaf-word picture. Labels are lowercase letters and paths
// are L and R, so no string needs escaping.
#include "leaf_word/picture_json.hpp"

#include <algorithm>
#include <cstring>

void sort_heap_order(picture_node* nodes, std::uint32_t count) {
    std::sort(nodes, nodes + count, [](const picture_node& a, const picture_node& b) {
        const std::size_t a_depth = std::strlen(a.path);
        const std::size_t b_depth = std::strlen(b.path);
        // 'L' sorts before 'R', so within a level the text order is L before R.
        return a_depth != b_depth ? a_depth < b_depth : std::strcmp(a.path, b.path) < 0;
    });
}

void write_picture(std::FILE* out, const picture_node* nodes, std::uint32_t count,
                   const std::uint8_t* word, const char* word_path) {
    std::fputs("{\"nodes\": [", out);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::fprintf(out, "%s{\"path\": \"%s\", \"label\": \"%c\", \"leaf\": %s}",
                     i == 0 ? "" : ", ", nodes[i].path, nodes[i].label,
                     nodes[i].leaf ? "true" : "false");
    }
    std::fprintf(out, "], \"word\": \"%s\", \"word_path\": \"%s\"}\n",
                 reinterpret_cast<const char*>(word), word_path);
}
