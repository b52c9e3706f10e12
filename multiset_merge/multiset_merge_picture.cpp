// The picture of one run, recorded through the core's hooks: the size
// limit, the multisets as read, every operation with what it took, dropped
// and left, and the answer.
#include "multiset_merge/multiset_merge_picture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "multiset_merge/multiset_merge_core.hpp"

namespace {

// The facts of a picture's run, once the leading numbers are read: past a
// limit nothing more is noted; within them the record takes its tables. Its
// values grow as they are noted, up to values_bound: the multisets as read,
// then per operation the values taken and dropped, each at most one
// multiset's (the cap drops only as many as the chosen multiset brings in),
// and the result, which gains at most one multiset's values per operation.
[[nodiscard]] int start_facts(console io, const merge_state* state, merge_facts* facts) {
    const std::uint64_t multisets = state->multiset_count;
    const std::uint64_t operations = state->operation_count;
    facts->size_limit = state->size_limit;
    facts->multiset_count = state->multiset_count;
    if (multisets > facts->limits.most_multisets) {
        facts->past_limit = merge_limit::multisets;
        return 0;
    }
    if (operations > facts->limits.most_operations) {
        facts->past_limit = merge_limit::operations;
        return 0;
    }
    facts->values_bound = facts->limits.most_values *
                          (multisets + 2 * operations + operations * (operations + 1) / 2);
    facts->multisets.reset(allocate_array<value_span>(multisets));
    facts->operations.reset(allocate_array<merge_fact>(operations));
    if (facts->multisets == nullptr || facts->operations == nullptr) {
        return report_out_of_memory(io);
    }
    return 0;
}

// Makes room for count more values. False when memory is short, or past the
// bound, which no run reaches.
[[nodiscard]] bool reserve_values(merge_facts* facts, std::uint64_t count) {
    constexpr std::uint64_t first_values = 1024;
    const std::uint64_t wanted = facts->values_used + count;
    while (facts->values_capacity < wanted) {
        if (facts->values_capacity == facts->values_bound ||
            !grow_block(&facts->values, &facts->values_capacity, facts->values_bound,
                        first_values)) {
            return false;
        }
    }
    return true;
}

// Appends the values of a counted array, or a part of one; returns their span.
[[nodiscard]] value_span note_values(merge_facts* facts, const std::uint32_t* values,
                                     std::uint64_t count) {
    const value_span span{facts->values_used, count};
    std::copy_n(values, count, facts->values.get() + span.first);
    facts->values_used += count;
    return span;
}

// The multisets as read, before any is sorted, unless one is past the limit.
[[nodiscard]] int note_multisets(console io, const merge_state* state, merge_facts* facts) {
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < state->multiset_count; ++i) {
        if (state->multisets[i][0] > facts->limits.most_values) {
            facts->past_limit = merge_limit::values;
            return 0;
        }
        total += state->multisets[i][0];
    }
    if (!reserve_values(facts, total)) {
        return report_out_of_memory(io);
    }
    for (std::uint32_t i = 0; i < state->multiset_count; ++i) {
        facts->multisets[i] = note_values(facts, &state->multisets[i][1], state->multisets[i][0]);
    }
    return 0;
}

// One operation once its result is in place. The result holds a prefix of
// the old one, the previous operation's result, and a prefix of the chosen
// multiset, now sorted: walking the two results side by side finds the
// values kept of the old one, and the rest of the result is what the merge
// took. What follows the two prefixes the cap dropped.
[[nodiscard]] int note_operation(console io, const merge_state* state, std::uint32_t first_index,
                                 std::uint32_t second_index, bool was_odd, std::uint32_t chosen,
                                 merge_facts* facts) {
    const value_span before = facts->operations_noted == 0
                                  ? value_span{0, 0}
                                  : facts->operations[facts->operations_noted - 1].result;
    const std::uint32_t* multiset = state->multisets[chosen];
    const std::uint32_t* after = state->result.get();
    const std::uint64_t count = after[0];
    std::uint64_t kept = 0;
    for (std::uint64_t p = 1; p <= count; ++p) {
        if (kept < before.count && facts->values[before.first + kept] == after[p]) {
            ++kept;
        }
    }
    const std::uint64_t taken = count - kept;
    const std::uint64_t dropped = before.count - kept + multiset[0] - taken;
    if (!reserve_values(facts, taken + dropped + count)) {
        return report_out_of_memory(io);
    }
    merge_fact& fact = facts->operations[facts->operations_noted++];
    fact = {first_index, second_index, was_odd, chosen, {}, {}, {}};
    fact.taken = note_values(facts, &multiset[1], taken);
    std::uint32_t* values = facts->values.get();  // null while nothing is noted
    const std::uint32_t* old_rest = values + before.first + kept;
    fact.dropped = {facts->values_used, dropped};
    std::merge(old_rest, old_rest + (before.count - kept), &multiset[1 + taken],
               &multiset[1 + multiset[0]], values + fact.dropped.first);
    facts->values_used += dropped;
    fact.result = note_values(facts, &after[1], count);
    return 0;
}

// The recorder of a picture's run (no_merge_record lists its hooks). Past a
// limit it keeps nothing more, and the run goes on as the console's.
struct picture_record {
    merge_facts* facts;

    static constexpr bool answers = false;
    [[nodiscard]] bool keeping() const { return facts->past_limit == merge_limit::none; }
    [[nodiscard]] int header_read(console io, const merge_state* state) {
        return start_facts(io, state, facts);
    }
    [[nodiscard]] int multisets_read(console io, const merge_state* state) {
        return keeping() ? note_multisets(io, state, facts) : 0;
    }
    [[nodiscard]] int operation_done(console io, const merge_state* state,
                                     std::uint32_t first_index, std::uint32_t second_index,
                                     bool was_odd, std::uint32_t chosen) {
        return keeping()
                   ? note_operation(io, state, first_index, second_index, was_odd, chosen, facts)
                   : 0;
    }
    void finished(const merge_state* state) {
        if (keeping()) {
            sum_all_count_unique(state->result.get(), &facts->sum, &facts->unique_count);
        }
    }
};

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
    picture_record recorder{&facts};
    if (const int status = run_multiset(io, &recorder); status != 0) {
        return status;
    }
    const merge_limits& most = facts.limits;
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
