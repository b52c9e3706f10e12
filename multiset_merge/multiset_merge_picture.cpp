/*
 * Runs the merge with a record in place of the printed answer, then turns that record into one
 * line of JSON. The limits must be in the record before the run; afterwards the status and
 * past_limit decide whether nothing, a too_large object or the full object is written. Multisets
 * and operations carry only spans, so their numbers are looked up in the one shared values array.
 */
#include "multiset_merge/multiset_merge_picture.hpp"

#include <cstdint>
#include <cstdio>

namespace {

// "[v1, v2, ...]"
void write_json_values(console io, const merge_facts* facts, value_span span) {
    std::fputs("[", io.out);
    // A span {3, 2} prints values[3] and values[4]; a count of 0 leaves "[]".
    for (std::uint64_t i = 0; i < span.count; ++i) {
        std::fprintf(io.out, "%s%u", i == 0 ? "" : ", ", facts->values[span.first + i]);
    }
    std::fputs("]", io.out);
}

void write_json(console io, const merge_facts* facts) {
    std::fprintf(io.out, "{\"size_limit\": %u, \"multisets\": [", facts->size_limit);
    for (std::uint32_t i = 0; i < facts->multiset_count; ++i) {
        std::fputs(i == 0 ? "" : ", ", io.out);
        write_json_values(io, facts, facts->multisets[i]);
    }
    std::fputs("], \"operations\": [", io.out);
    for (std::uint32_t i = 0; i < facts->operations_noted; ++i) {
        const merge_fact& op = facts->operations[i];
        std::fprintf(io.out,
                     "%s{\"first\": %u, \"second\": %u, \"parity\": \"%s\", \"chosen\": %u, "
                     "\"taken\": ",
                     i == 0 ? "" : ", ", op.first_index, op.second_index,
                     op.was_odd ? "odd" : "even", op.chosen);
        write_json_values(io, facts, op.taken);
        std::fputs(", \"dropped\": ", io.out);
        write_json_values(io, facts, op.dropped);
        std::fputs(", \"result\": ", io.out);
        write_json_values(io, facts, op.result);
        std::fputs("}", io.out);
    }
    // The sum is written as a string because it can need 64 bits, and JSON readers that hold
    // numbers as doubles are exact only up to 2^53.
    std::fprintf(io.out, "], \"sum\": \"%llu\", \"distinct\": %u}\n",
                 static_cast<unsigned long long>(facts->sum), facts->unique_count);
}

}  // namespace

int picture_multiset_merge(console streams) {
    const console io = with_name(streams, multiset_merge_about.name);
    merge_facts facts{};
    facts.limits = multiset_merge_picture_limits;
    // A failed run leaves here, before any JSON is begun.
    if (const int status = multiset_merge_core(io, &facts); status != 0) {
        return status;
    }
    const merge_limits& most = facts.limits;
    // Past a limit the status is still 0 but the record is incomplete, so only the reason is
    // written.
    switch (facts.past_limit) {
        case merge_limit::multisets:
            std::fprintf(io.out, "{\"too_large\": \"more than %u multisets\"}\n",
                         most.most_multisets);
            break;
        case merge_limit::operations:
            std::fprintf(io.out, "{\"too_large\": \"more than %u operations\"}\n",
                         most.most_operations);
            break;
        case merge_limit::values:
            std::fprintf(io.out, "{\"too_large\": \"a multiset of more than %u values\"}\n",
                         most.most_values);
            break;
        case merge_limit::none:
            write_json(io, &facts);
            break;
    }
    return finish_output(io);
}
