// Labels are lowercase letters and paths are L and R, so no string needs
// escaping.
#include "leaf_word/picture_json.hpp"

#include <cstdint>
#include <cstdio>

namespace {

// The objects of one list, each opening with the members of its node's
// place, "path" and, in the heap builds, "position"; write_rest adds the
// members that follow.
template <class fact, class write_fn>
void write_objects(std::FILE* out, const fact_list<fact>* list, write_fn write_rest) {
    for (std::uint64_t i = 0; i < list->count; ++i) {
        const fact* item = &list->items[i];
        std::fprintf(out, "%s{\"path\": \"%s\"", i == 0 ? "" : ", ", item->place.path);
        if (item->place.position != 0) {
            std::fprintf(out, ", \"position\": %u", item->place.position);
        }
        write_rest(item);
        std::fputc('}', out);
    }
}

void write_too_large(std::FILE* out, leaf_limit limit) {
    std::fputs("{\"too_large\": \"", out);
    if (limit == leaf_limit::depth) {
        std::fprintf(out, "deeper than %u levels", picture_max_depth);
    } else if (limit == leaf_limit::nodes) {
        std::fprintf(out, "more than %u labelled nodes", picture_max_nodes);
    } else {
        std::fprintf(out, "more than %u stored lines", picture_max_stores);
    }
    std::fputs("\"}\n", out);
}

}  // namespace

int write_leaf_picture(console io, const leaf_facts* facts) {
    if (facts->out_of_memory) {
        return report_out_of_memory(io);
    }
    std::FILE* out = io.out;
    if (facts->too_large != leaf_limit::none) {
        write_too_large(out, facts->too_large);
        return finish_output(io);
    }
    std::fputs("{\"nodes\": [", out);
    write_objects(out, &facts->nodes, [out](const leaf_node_fact* n) {
        std::fprintf(out, ", \"label\": \"%c\", \"leaf\": %s", n->label,
                     n->leaf ? "true" : "false");
    });
    std::fprintf(out, "], \"word\": \"%s\", \"word_path\": \"%s\", \"stores\": [",
                 facts->answer.word, facts->answer.place.path);
    write_objects(out, &facts->stores, [out](const leaf_store_fact* s) {
        std::fprintf(out, ", \"label\": \"%c\"", s->label);
    });
    std::fputs("], \"replacements\": [", out);
    write_objects(out, &facts->replacements, [out](const leaf_word_fact* r) {
        std::fprintf(out, ", \"word\": \"%s\"", r->word);
    });
    std::fputs("]}\n", out);
    return finish_output(io);
}
