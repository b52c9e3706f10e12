// The picture of one run: {"areas", "edges" in input order, "headquarters",
// "rule_a" and "rule_b" (each area's candidate), "round" (0 for a
// headquarters, r for the round that decided the area), "elections" (each
// decided area in the order of the elections: its round, its tallies under
// both rules and its winners)}; an area no round reached has -1 in
// "rule_a", "rule_b" and "round".
#include "area_election/area_election_picture.hpp"

#include <cstdint>
#include <cstdio>

namespace {

// One entry per area (or per candidate); `none` is written as -1.
void write_json_list(console io, const char* name, const std::uint32_t* values, std::uint32_t n,
                     std::uint32_t none) {
    std::fprintf(io.out, ", \"%s\": [", name);
    for (std::uint32_t i = 0; i < n; ++i) {
        const char* separator = i == 0 ? "" : ", ";
        if (values[i] == none) {
            std::fprintf(io.out, "%s-1", separator);
        } else {
            std::fprintf(io.out, "%s%u", separator, values[i]);
        }
    }
    std::fputs("]", io.out);
}

// [[candidate, votes], ...]
void write_json_tallies(console io, const char* name, const tally* tallies, std::uint32_t count) {
    std::fprintf(io.out, ", \"%s\": [", name);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::fprintf(io.out, "%s[%u, %u]", i == 0 ? "" : ", ", tallies[i].candidate,
                     tallies[i].votes);
    }
    std::fputs("]", io.out);
}

void write_json_elections(console io, const election_facts* facts) {
    std::fputs(", \"elections\": [", io.out);
    for (std::uint32_t i = 0; i < facts->elections_noted; ++i) {
        const election_fact& fact = facts->elections[i];
        std::fprintf(io.out, "%s{\"area\": %u, \"round\": %u", i == 0 ? "" : ", ", fact.area,
                     fact.round);
        const tally* tallies = &facts->tallies[fact.first_tally];
        write_json_tallies(io, "tally_a", tallies, fact.tallies_a);
        write_json_tallies(io, "tally_b", tallies + fact.tallies_a, fact.tallies_b);
        std::fprintf(io.out, ", \"winner_a\": %u, \"winner_b\": %u}", fact.winnerA, fact.winnerB);
    }
    std::fputs("]", io.out);
}

void write_json(console io, const election_facts* facts) {
    const std::uint32_t n = facts->n;
    const std::uint32_t k = facts->k;
    std::fprintf(io.out, "{\"areas\": %u, \"edges\": [", n);
    for (std::uint64_t i = 0; i < facts->edge_pairs; ++i) {
        std::fprintf(io.out, "%s[%u,%u]", i == 0 ? "" : ", ", facts->edges[2 * i],
                     facts->edges[2 * i + 1]);
    }
    std::fputs("]", io.out);
    write_json_list(io, "headquarters", facts->headquarters.get(), k, unreached_round);
    write_json_list(io, "rule_a", facts->rule_a.get(), n, k);
    write_json_list(io, "rule_b", facts->rule_b.get(), n, k);
    write_json_list(io, "round", facts->round.get(), n, unreached_round);
    write_json_elections(io, facts);
    std::fputs("}\n", io.out);
}

}  // namespace

int picture_area_election(console streams) {
    const console io = with_name(streams, area_election_about.name);
    election_facts facts{};
    facts.limits = area_election_picture_limits;
    const int status = area_election_core(io, election_walk::chosen, &facts);
    if (status != 0) {
        return status;
    }
    const election_limits& most = facts.limits;
    if (facts.past_limit == election_limit::areas) {
        std::fprintf(io.out, "{\"too_large\": \"more than %u areas\"}\n", most.most_areas);
    } else if (facts.past_limit == election_limit::edge_pairs) {
        std::fprintf(io.out, "{\"too_large\": \"more than %llu edge pairs\"}\n",
                     static_cast<unsigned long long>(most.most_edge_pairs));
    } else {
        write_json(io, &facts);
    }
    return finish_output(io);
}
