// The picture of one run, recorded through the core's hooks: {"areas", "edges" in input order,
// "headquarters", "rule_a" and "rule_b" (each area's candidate), "round" (0 for a headquarters, r
// for the round that decided the area), "elections" (each decided area in the order of the
// elections: its round, its tallies under both rules and its winners)}; an area no round reached
// has -1 in "rule_a", "rule_b" and "round".
#include "area_election/area_election_picture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "area_election/area_election_core.hpp"

namespace {

// The facts of a picture's run, once the input is read: past a limit nothing
// more is noted; within them the record takes its arrays, the edges and the
// headquarters as read, and every area starts unreached but the headquarters.
// The tallies fit in twice the adjacency nodes: an election notes under each
// rule at most one tally per node of its list, and every area holds its
// election once.
[[nodiscard]] int start_facts(console io, const election* e, election_facts* facts) {
    const std::uint32_t n = e->n;
    const std::uint32_t k = e->k;
    const std::uint64_t pairs = e->edges.count;
    facts->n = n;
    facts->k = k;
    facts->edge_pairs = pairs;
    if (n > facts->limits.most_areas) {
        facts->past_limit = election_limit::areas;
        return 0;
    }
    if (pairs > facts->limits.most_edge_pairs) {
        facts->past_limit = election_limit::edge_pairs;
        return 0;
    }
    facts->edges.reset(allocate_array<std::uint32_t>(2 * pairs));
    facts->headquarters.reset(allocate_array<std::uint32_t>(k));
    facts->round.reset(allocate_array<std::uint32_t>(n));
    facts->rule_a.reset(allocate_array<std::uint32_t>(n));
    facts->rule_b.reset(allocate_array<std::uint32_t>(n));
    facts->elections.reset(allocate_array<election_fact>(n - k));
    facts->tallies.reset(allocate_array<tally>(4 * pairs));
    if (facts->edges == nullptr || facts->headquarters == nullptr || facts->round == nullptr ||
        facts->rule_a == nullptr || facts->rule_b == nullptr || facts->elections == nullptr ||
        facts->tallies == nullptr) {
        return report_out_of_memory(io);
    }
    std::uint32_t* edge = facts->edges.get();
    for (std::uint64_t i = 0; i < pairs; ++i) {
        *edge++ = e->edges.pairs[i].first;
        *edge++ = e->edges.pairs[i].second;
    }
    std::copy_n(e->headquarters.get(), k, facts->headquarters.get());
    std::fill_n(facts->round.get(), n, unreached_round);
    for (std::uint32_t i = 0; i < k; ++i) {
        facts->round[e->headquarters[i]] = 0;
    }
    return 0;
}

// Each area's candidate under both rules once the rounds are over.
void finish_facts(const election* e, const std::uint32_t* hqB, election_facts* facts) {
    std::copy_n(e->hqA.get(), e->n, facts->rule_a.get());
    std::copy_n(hqB, e->n, facts->rule_b.get());
}

// Notes an election for a picture: its winners and the tallies that are not
// zero, before they are cleared.
void note_election(election_facts* facts, std::uint32_t area_id, winners w, const round_state* r) {
    election_fact& fact = facts->elections[facts->elections_noted++];
    fact = {area_id, r->round, w.winnerA, w.winnerB, facts->tallies_noted, 0, 0};
    for (std::uint32_t c = 0; c < r->k; ++c) {
        if (r->candidatesA[c] != 0) {
            facts->tallies[facts->tallies_noted++] = {c, r->candidatesA[c]};
            ++fact.tallies_a;
        }
    }
    for (std::uint32_t c = 0; c < r->k; ++c) {
        if (r->candidatesB[c] != 0) {
            facts->tallies[facts->tallies_noted++] = {c, r->candidatesB[c]};
            ++fact.tallies_b;
        }
    }
    facts->round[area_id] = r->round;
}

// The recorder of a picture's run (no_election_record lists its hooks).
struct picture_record {
    election_facts* facts;

    static constexpr bool answers = false;
    [[nodiscard]] int input_read(console io, const election* e) {
        return start_facts(io, e, facts);
    }
    [[nodiscard]] bool stopped() const { return facts->past_limit != election_limit::none; }
    void elected(std::uint32_t area_id, winners w, const round_state* r) {
        note_election(facts, area_id, w, r);
    }
    void finished(const election* e, const std::uint32_t* rule_b) {
        finish_facts(e, rule_b, facts);
    }
};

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
    picture_record record{&facts};
    const int status = run_election(io, &record);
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
