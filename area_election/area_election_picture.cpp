// The picture of one run: {"areas", "edges" in input order, "headquarters",
// "rule_a" and "rule_b" (each area's candidate), "round" (0 for a
// headquarters, r for the round that decided the area)}; an area no round
// reached has -1 in the last three. A graph too large to draw gets
// {"too_large": "..."} once its input has been read and checked.
#include "area_election/area_election_picture.hpp"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "area_election/area_election.hpp"
#include "area_election/election_core.hpp"

namespace {

using namespace election_core;

constexpr std::uint32_t undecided = std::numeric_limits<std::uint32_t>::max();

void write_edges(console io, const neighbour_pool* pool) {
    std::fputs("\"edges\": [", io.out);
    const char* separator = "";
    for (const neighbour_chunk* chunk = pool->first; chunk != nullptr; chunk = chunk->following) {
        const std::uint32_t used = chunk == pool->last ? pool->used : neighbours_per_chunk;
        // A pair a b is stored as the node for b, then the node for a.
        for (std::uint32_t i = 0; i < used; i += 2) {
            std::fprintf(io.out, "%s[%u,%u]", separator, chunk->nodes[i + 1].id,
                         chunk->nodes[i].id);
            separator = ", ";
        }
    }
    std::fputs("]", io.out);
}

// One entry per area (or per candidate); `none` is written as -1.
void write_per_area(console io, const char* name, const std::uint32_t* values, std::uint32_t n,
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

[[nodiscard]] int draw(console io, election* e) {
    int status = read_input(io, e, first_line::skip);
    if (status != 0) {
        return status;
    }
    if (e->n > area_election_most_areas.most ||
        e->pool.nodes / 2 > area_election_most_edge_pairs.most) {
        write_past_limit(io.out, e->n > area_election_most_areas.most
                                     ? area_election_most_areas
                                     : area_election_most_edge_pairs);
        return finish_output(io);
    }
    if (status = place_areas(io, e); status != 0) {
        return status;
    }
    const std::uint32_t n = e->n;
    const std::uint32_t k = e->k;
    heap_ptr<std::uint32_t[]> rounds(allocate_array<std::uint32_t>(n));
    if (rounds == nullptr) {
        return report_out_of_memory(io);
    }
    // Headquarters hold round 0; the others stay undecided, written as -1,
    // until a round decides them.
    const std::uint32_t* hqA = e->hqA.get();
    for (std::uint32_t i = 0; i < n; ++i) {
        rounds[i] = hqA[i] == k ? undecided : 0;
    }
    const std::uint32_t* hqB = hqA;  // every area a headquarters: the rules agree
    if (k != n) {
        if (status = prepare_rounds(io, e); status != 0) {
            return status;
        }
        round_log log{rounds.get()};
        (void)run_rounds(e, &log);
        hqB = e->hqB.get();
    }
    std::fprintf(io.out, "{\"areas\": %u, ", n);
    write_edges(io, &e->pool);
    write_per_area(io, "headquarters", e->headquarters.get(), k, undecided);
    write_per_area(io, "rule_a", hqA, n, k);
    write_per_area(io, "rule_b", hqB, n, k);
    write_per_area(io, "round", rounds.get(), n, undecided);
    std::fputs("}\n", io.out);
    return finish_output(io);
}

}  // namespace

int picture_area_election(console streams) {
    election e{};
    const int status = draw(with_name(streams, area_election_about.name), &e);
    free_neighbours(&e.pool);
    return status;
}
