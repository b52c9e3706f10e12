// area_election: elections that spread over an undirected graph of areas.
// The input names the areas, the edges between them and, for each of k
// candidates, a headquarters area that the candidate holds from the start.
// Round after round, every area that has not voted yet and has a neighbour
// holding a candidate tallies its neighbours' candidates and elects a winner
// under two rules at once: rule A takes the fewest votes among the candidates
// that have votes, rule B the most. A round's outcomes become visible only
// when the round ends, so round r decides exactly the areas r edges from
// their nearest headquarters. At the end both assignments are sorted and
// counted in place, and the program prints each candidate's areas under the
// two rules.
//
// The core is a template over its recorder, the hooks a picture's run fills
// its record through (no_election_record below lists them); the console
// program instantiates it with no_election_record, whose hooks compile away
// (area_election.cpp), the picture with its own (area_election_picture.cpp).
// Everything here has internal linkage, as the helpers of one source file
// would: each instantiating file gets its own copy.
#pragma once

#include "area_election/area_election.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/checked_alloc.hpp"
#include "common/grow_block.hpp"
#include "common/quicksort.hpp"
#include "common/token_reader.hpp"

namespace {

// The edge pairs as read. The areas do not exist until the whole input is
// known, so the pairs wait here; each takes 8 bytes, the two ids and nothing
// else. Once the lists are laid out (link_neighbours) the block is released.
struct edge_pair {
    std::uint32_t first;
    std::uint32_t second;
};

struct edge_list {
    heap_ptr<edge_pair[]> pairs;
    std::uint64_t capacity = 0;
    std::uint64_t count = 0;
};

// The list grows by doubling, from a first size that the small inputs need.
// The nodes of the lists are named by 32-bit index (below), two per pair and
// index 0 naming none, so a graph with more pairs than the index can name is
// "out of memory", as a failed allocation is.
constexpr std::uint64_t first_pair_count = 2048;
constexpr std::uint64_t pair_limit = (std::uint64_t{1} << 31) - 1;

// The adjacency nodes live in one pool array and the lists link them by
// 32-bit index instead of by pointer: a node takes 8 bytes instead of 16.
// Index 0 of the pool names no node.
constexpr std::uint32_t no_neighbour = 0;

// One node of an area's singly linked adjacency list.
struct neighbour {
    std::uint32_t id;    // the adjacent area
    std::uint32_t next;  // no_neighbour in the last node
};

// Where the nodes lie is the layout's choice, not the lists': each list's
// nodes sit side by side in list order, so a node's `next` names the element
// after it, and the lists follow one another in the order the rounds walk
// their areas, the highest id first, from element 1. A round following the
// links then reads the pool from its start to its end instead of at a
// random place per node: on the one-round graph (area_one_round), whose pool
// is most of its memory, that load was most of the walk.
struct neighbour_pool {
    heap_ptr<neighbour[]> nodes;
    std::uint64_t size = 0;  // element 0 included
};

struct area {
    std::uint32_t id;               // equal to the index in areas
    std::uint32_t election_status;  // 0 until a headquarters or elected; never reset
    std::uint32_t neighbours;       // the first node of the list: the most recently read edge
    area* next;                     // the following area in election_areas
};

// The whole state of one run. The arrays free themselves; the adjacency
// nodes go with free_neighbours.
struct election {
    std::uint32_t n = 0;  // areas
    std::uint32_t k = 0;  // candidates; also the no-candidate value in hqA and hqB
    edge_list edges;
    neighbour_pool pool;
    heap_ptr<std::uint32_t[]> headquarters;  // the k headquarters ids as read
    heap_ptr<area[]> areas;
    heap_ptr<std::uint32_t[]> hqA;          // candidate of each area under rule A, or k
    heap_ptr<std::uint32_t[]> hqB;          // the same under rule B
    area* election_areas = nullptr;         // the areas that are not headquarters, highest id first
    heap_ptr<std::uint32_t[]> candidatesA;  // rule A tallies of the area being elected
    heap_ptr<std::uint32_t[]> candidatesB;  // rule B tallies
    heap_ptr<std::uint32_t[]> changes;      // one round's outcomes: area id, winnerA, winnerB
};

// read_int_or_marker's result for a token that starts with '-'.
constexpr int marker_result = '-';

// Stores the edge pair a b. False: out of memory, or out of indices.
[[nodiscard]] bool add_edge(edge_list* edges, std::uint32_t a, std::uint32_t b) {
    if (edges->count == edges->capacity &&
        (edges->capacity == pair_limit ||
         !grow_block(&edges->pairs, &edges->capacity, pair_limit, first_pair_count))) {
        return false;
    }
    edges->pairs[edges->count++] = edge_pair{a, b};
    return true;
}

// Until the nodes are widened, the pool's bytes hold one 4-byte id per
// node, id v at byte 4v. They are written and read with memcpy, which may
// treat the bytes of any object as it likes, so the pool never needs a
// second type.
void place_id(neighbour* nodes, std::uint64_t v, std::uint32_t id) {
    std::memcpy(reinterpret_cast<unsigned char*>(nodes) + 4 * v, &id, sizeof id);
}

[[nodiscard]] std::uint32_t placed_id(const neighbour* nodes, std::uint64_t v) {
    std::uint32_t id;
    std::memcpy(&id, reinterpret_cast<const unsigned char*>(nodes) + 4 * v, sizeof id);
    return id;
}

// Turns the ids of link_neighbours into the nodes of the lists, from the end
// of the pool down: node v takes elements 2v and 2v + 1 of the ids, which
// lie above v and are read before it is written. count[i] is the start of
// area i's range, which ends where area i - 1's starts (or at `end`); each
// node links the one after it, and the last node of a list none. The areas
// are set up on the way, each with its first node.
void widen_nodes(neighbour* nodes, area* areas, std::uint32_t n, const std::uint32_t* count,
                 std::uint32_t end) {
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t first = count[i];
        const std::uint32_t past_last = i == 0 ? end : count[i - 1];
        std::uint32_t next = no_neighbour;
        for (std::uint32_t v = past_last; v-- > first;) {
            const std::uint32_t id = placed_id(nodes, v);
            nodes[v].id = id;
            nodes[v].next = next;
            next = v;
        }
        areas[i] = area{i, 0, next, nullptr};
    }
}

// Builds every list, pair by pair in reading order: each pair puts a node
// for the second area at the front of the first area's list, then one for
// the first area at the front of the second's, so each list holds its
// neighbours in the reverse order of the edge lines, and a repeated pair or
// a pair a a adds a node for each side. Only where the nodes go is chosen
// (neighbour_pool): the areas' node counts come first, kept in `count` (n
// entries, free until the rounds), which gives each list its range; a node
// put at the front of a list takes the element just before the list's
// former first node, the one its `next` names.
//
// The nodes' ids are placed first, 4 bytes each, in the lower half of the
// pool, and the pairs released before the nodes are widened to their full
// size (widen_nodes): the pool's upper half is first touched only once the
// pairs are gone, so the pairs and the whole pool are never resident at
// once and the peak is a third lower. Memory the kernel hands out fresh is
// the largest cost of the one-round graph (area_one_round) after the walk,
// and that graph ran faster for it.
[[nodiscard]] bool link_neighbours(edge_list* edges, neighbour_pool* pool, area* areas,
                                   std::uint32_t n, std::uint32_t* count) {
    // At most 2 * pair_limit + 1 elements, so every index fits in 32 bits.
    const std::uint64_t pair_count = edges->count;
    pool->size = 2 * pair_count + 1;
    pool->nodes.reset(allocate_array<neighbour>(pool->size));
    if (pool->nodes == nullptr) {
        return false;
    }
    neighbour* nodes = pool->nodes.get();
    const edge_pair* pairs = edges->pairs.get();
    std::fill_n(count, n, 0u);
    for (std::uint64_t i = 0; i < pair_count; ++i) {
        ++count[pairs[i].first];
        ++count[pairs[i].second];
    }
    // count[i] becomes one past the end of area i's range.
    std::uint32_t end = 1;
    for (std::uint32_t i = n; i-- > 0;) {
        end += count[i];
        count[i] = end;
    }
    for (std::uint64_t i = 0; i < pair_count; ++i) {
        const edge_pair pair = pairs[i];
        place_id(nodes, --count[pair.first], pair.second);
        place_id(nodes, --count[pair.second], pair.first);
    }
    *edges = edge_list{};
    widen_nodes(nodes, areas, n, count, end);
    return true;
}

// Releases every adjacency node of every area: they all live in the pool,
// so the pool goes in one piece.
void free_neighbours(neighbour_pool* pool) {
    *pool = neighbour_pool{};
}

// Turns the sorted array into counts in place: afterwards array[c] holds the
// number of occurrences of every value c that occurs. A count is stored at a
// position the scan has already passed as long as every value below c occurs
// too, which holds for assignments: every candidate holds its headquarters.
// Every value is below n: a candidate is below k, and k, the value of an
// area no round reached, is below n wherever one can be left (with k = n
// every area is a headquarters). The guards keep the stores inside the
// array all the same.
void count_in_place(std::uint32_t* array, std::uint32_t n) {
    if (n == 0) {
        return;
    }
    std::uint32_t latest_cand = array[0];
    std::uint32_t count_latest = 1;
    for (std::uint32_t i = 1; i < n; ++i) {
        if (array[i] == latest_cand) {
            ++count_latest;
            continue;
        }
        if (latest_cand < n) {
            array[latest_cand] = count_latest;
        }
        latest_cand = array[i];
        count_latest = 1;
    }
    assert(latest_cand < n);
    if (latest_cand < n) {
        array[latest_cand] = count_latest;
    }
}

// Everything is read and checked before any array of n entries exists: a
// large n costs memory only for an input that is complete. The edge pairs
// and the headquarters ids grow with the input.

// n and the edge pairs up to the terminator.
[[nodiscard]] int read_edges(console io, election* e, std::uint32_t* index1) {
    if (input_ended(io.in)) {
        return report_failure(io, "empty input");
    }
    std::uint32_t n = 0;  // a marker in its place leaves it 0
    const int after_n = read_int_or_marker(io.in, &n);
    if (n == 0) {
        return report_failure(io, "the number of areas is 0");
    }
    if (after_n == 0) {
        return report_failure(io, "input ends before the end of the edges, at edge pair 1");
    }
    e->n = n;

    // A marker as the second id keeps the previous pair's value (0 before the
    // first pair), which is then checked like any id.
    std::uint32_t index2 = 0;
    for (std::uint64_t pair = 1;; ++pair) {
        const int after_first = read_int_or_marker(io.in, index1);
        if (after_first == marker_result) {
            return 0;
        }
        if (after_first == 0) {
            return report_failure(io, "input ends before the end of the edges, at edge pair %llu",
                                  static_cast<unsigned long long>(pair));
        }
        if (*index1 >= n) {
            return report_failure(io, "edge pair %llu: area id %u is not below %u",
                                  static_cast<unsigned long long>(pair), *index1, n);
        }
        const int after_second = read_int_or_marker(io.in, &index2);
        if (after_second == 0 || std::feof(io.in) != 0) {
            return report_failure(io, "input ends before the end of the edges, at edge pair %llu",
                                  static_cast<unsigned long long>(pair));
        }
        if (index2 >= n) {
            return report_failure(io, "edge pair %llu: area id %u is not below %u",
                                  static_cast<unsigned long long>(pair), index2, n);
        }
        if (!add_edge(&e->edges, *index1, index2)) {
            return report_out_of_memory(io);
        }
    }
}

// The second half of the terminator and k, checked against n.
[[nodiscard]] int read_candidate_count(console io, election* e) {
    std::uint32_t discarded = 0;
    (void)read_int_or_marker(io.in, &discarded);
    if (input_ended(io.in)) {
        return report_failure(io, "input ends before the number of candidates");
    }
    std::uint32_t k = 0;  // a marker in its place leaves it 0
    (void)read_int_or_marker(io.in, &k);
    if (k == 0) {
        return report_failure(io, "the number of candidates is 0");
    }
    if (k > e->n) {
        return report_failure(io, "the number of candidates %u is above the number of areas %u", k,
                              e->n);
    }
    e->k = k;
    return 0;
}

// The headquarters ids, each checked against n as it is read.
[[nodiscard]] int read_headquarters(console io, election* e, std::uint32_t* index1) {
    const std::uint32_t n = e->n;
    const std::uint32_t k = e->k;
    std::uint64_t capacity = 0;
    for (std::uint32_t i = 0; i < k; ++i) {
        // Only the last id may be ended by the end of input; an earlier one
        // leaves nothing for this check to find.
        if (input_ended(io.in)) {
            return report_failure(io, "input ends before the headquarters of candidate %u", i);
        }
        (void)read_int_or_marker(io.in, index1);
        if (*index1 >= n) {
            return report_failure(io, "headquarters of candidate %u: area id %u is not below %u", i,
                                  *index1, n);
        }
        // The ids arrive one by one, so a large k with few ids behind it
        // takes memory only for the ids read.
        if (i == capacity && !grow_block(&e->headquarters, &capacity, k, 64)) {
            return report_out_of_memory(io);
        }
        e->headquarters[i] = *index1;
    }
    // A failed read looks like the end of the input; the answer must not
    // be built from a cut input.
    if (read_failed(io.in)) {
        return report_read_error(io);
    }
    return 0;
}

// n twice, printed before the headquarters ids are read, so it stands even
// when they fail. n goes through the int conversion: above 2^31 - 1 it shows
// negative.
void print_first_line(console io, const election* e) {
    std::fprintf(io.out, "%d %d\n", static_cast<int>(e->n), static_cast<int>(e->n));
}

// Reads and checks n, the edge pairs, k and the headquarters ids. The first
// line is printed once k is read, unless the run is a picture's, which
// prints nothing.
[[nodiscard, gnu::noinline]] int read_input(console io, election* e, bool first_line) {
    std::uint32_t index1 = 0;  // shared by the edge and the headquarters reading
    int status = read_edges(io, e, &index1);
    if (status == 0) {
        status = read_candidate_count(io, e);
    }
    if (status != 0) {
        return status;
    }
    if (first_line) {
        print_first_line(io, e);
    }
    return read_headquarters(io, e, &index1);
}

// The areas with their adjacency lists and the assignment arrays: hqA holds
// each headquarters' candidate and k everywhere else. A repeated
// headquarters id is found here, in the order of the list.
[[nodiscard, gnu::noinline]] int place_areas(console io, election* e) {
    const std::uint32_t n = e->n;
    const std::uint32_t k = e->k;
    e->areas.reset(allocate_array<area>(n));
    e->hqA.reset(allocate_array<std::uint32_t>(n));
    e->hqB.reset(allocate_array<std::uint32_t>(n));
    area* areas = e->areas.get();
    std::uint32_t* hqA = e->hqA.get();
    if (areas == nullptr || hqA == nullptr || e->hqB == nullptr) {
        return report_out_of_memory(io);
    }
    // hqB is not in use until the rounds: it keeps the node counts.
    if (!link_neighbours(&e->edges, &e->pool, areas, n, e->hqB.get())) {
        return report_out_of_memory(io);
    }
    std::fill_n(hqA, n, k);
    for (std::uint32_t i = 0; i < k; ++i) {
        const std::uint32_t h = e->headquarters[i];
        if (areas[h].election_status == 1) {
            return report_failure(
                io,
                "headquarters of candidate %u: area %u is already the headquarters of candidate %u",
                i, h, hqA[h]);
        }
        hqA[h] = i;
        areas[h].election_status = 1;
    }
    return 0;
}

// Every area is a headquarters: each candidate holds exactly its own. The
// lines stop once the output has failed, since none can reach its reader.
[[nodiscard]] int answer_all_headquarters(console io, election* e) {
    std::uint32_t* hqA = e->hqA.get();
    quicksort(hqA, std::uint32_t{0}, e->n - 1);
    count_in_place(hqA, e->n);
    for (std::uint32_t i = 0; i < e->k && !output_failed(io); ++i) {
        std::fprintf(io.out, "%d %d\n", static_cast<int>(hqA[i]), static_cast<int>(hqA[i]));
    }
    return finish_output(io);
}

// hqB starts as a copy of hqA; election_areas lists the other areas from the
// highest id down; the round buffers are allocated once at their full size.
[[nodiscard, gnu::noinline]] int prepare_rounds(console io, election* e) {
    const std::uint32_t n = e->n;
    std::copy_n(e->hqA.get(), n, e->hqB.get());
    area* areas = e->areas.get();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (areas[i].election_status == 0) {
            areas[i].next = e->election_areas;
            e->election_areas = &areas[i];
        }
    }
    e->candidatesA.reset(allocate_array<std::uint32_t>(e->k));
    e->candidatesB.reset(allocate_array<std::uint32_t>(e->k));
    // One record per area that is not a headquarters: at most one election each.
    e->changes.reset(allocate_array<std::uint32_t>(std::uint64_t{3} * (n - e->k)));
    if (e->candidatesA == nullptr || e->candidatesB == nullptr || e->changes == nullptr) {
        return report_out_of_memory(io);
    }
    // Cleared once here; each election clears the entries it raised.
    std::fill_n(e->candidatesA.get(), e->k, 0u);
    std::fill_n(e->candidatesB.get(), e->k, 0u);
    return 0;
}

struct winners {
    std::uint32_t winnerA;
    std::uint32_t winnerB;
};

// The walk of election_areas (walk_round) is the round on the path
// (area_path): a few instructions a step, whose loops cost more a step when
// one lies across a 64-byte line of code, and where a loop falls otherwise
// depends on the code the linker placed before it. So the walk lives in a
// function of its own that starts on a 64-byte boundary and, under GCC,
// aligns its loops to 32 bytes, which fixes their place by the function
// alone and keeps each inside its lines; aligned to 64 they take more
// padding on the way in, which the path pays once per waiting area. The
// scan of the tallies (decide), inlined into the walk, is placed with it.
// clang has no such attribute and keeps its own alignment.
#if defined(__clang__)
#define WALK_PLACEMENT gnu::noinline, gnu::aligned(64)
#else
#define WALK_PLACEMENT gnu::noinline, gnu::aligned(64), gnu::optimize("align-loops=32")
#endif

// Rule A: the smallest non-zero tally, a tie to the highest id. Rule B: the
// largest tally, a tie to the lowest id. Some tally is non-zero. With many
// candidates (a star whose leaves are most of them headquarters) this scan
// is the whole run.
[[nodiscard]] winners decide(const std::uint32_t* candidatesA, const std::uint32_t* candidatesB,
                             std::uint32_t k) {
    std::uint32_t min_count = candidatesA[0];
    std::uint32_t winnerA = 0;
    std::uint32_t max_count = candidatesB[0];
    std::uint32_t winnerB = 0;
    for (std::uint32_t i = 1; i < k; ++i) {
        const std::uint32_t c = candidatesA[i];
        if (c != 0 && (min_count == 0 || c <= min_count)) {
            min_count = c;
            winnerA = i;
        }
        if (candidatesB[i] > max_count) {
            max_count = candidatesB[i];
            winnerB = i;
        }
    }
    return {winnerA, winnerB};
}

// The round's view of the state: the assignments stay fixed during a round,
// the tallies are scratch for one area at a time, and changes collects the
// round's outcomes until the round ends.
struct round_state {
    const neighbour* nodes;
    std::uint32_t k;
    const std::uint32_t* hqA;
    const std::uint32_t* hqB;
    std::uint32_t* candidatesA;
    std::uint32_t* candidatesB;
    std::uint32_t* changes;
    std::uint64_t changes_count;  // entries of changes used, three per election
    std::uint32_t round;          // from 1
};

// Every area's walk must begin on all-zero tallies. A walk that counts
// nothing leaves them so; after an election the same neighbours are visited
// again and their entries set back to zero, so an area pays for the entries
// it raised, never for all k. On the path (area_path) most visits are to
// areas that count nothing, and clearing all k before each one was most of
// the round.
enum class tally_step { raise, clear };

// Raises (or clears) the tallies of the neighbours from node `from` to the
// end of the list that hold a candidate; returns whether there was one.
template <tally_step step>
[[nodiscard]] bool visit_list(std::uint32_t from, const round_state* r) {
    const neighbour* nodes = r->nodes;
    const std::uint32_t k = r->k;
    const std::uint32_t* hqA = r->hqA;
    const std::uint32_t* hqB = r->hqB;
    std::uint32_t* candidatesA = r->candidatesA;
    std::uint32_t* candidatesB = r->candidatesB;
    bool counted = false;
    for (std::uint32_t v = from; v != no_neighbour; v = nodes[v].next) {
        const std::uint32_t id = nodes[v].id;
        const std::uint32_t c = hqA[id];
        if (c == k) {
            continue;
        }
        if constexpr (step == tally_step::raise) {
            ++candidatesA[c];
            ++candidatesB[hqB[id]];
        } else {
            candidatesA[c] = 0;
            candidatesB[hqB[id]] = 0;
        }
        counted = true;
    }
    return counted;
}

// The election of one waiting area: its neighbours' votes are tallied;
// when there is one, the area is elected, the winners of both rules recorded
// and the tallies set back to zero; when there is none, the area keeps
// waiting.
template <class election_record>
[[gnu::always_inline]] inline void hold_election(area* a, round_state* r,
                                                 election_record* recorder) {
    const std::uint32_t from = a->neighbours;
    if (!visit_list<tally_step::raise>(from, r)) {
        return;
    }
    a->election_status = 1;
    const winners w = decide(r->candidatesA, r->candidatesB, r->k);
    std::uint32_t* record = &r->changes[r->changes_count];
    record[0] = a->id;
    record[1] = w.winnerA;
    record[2] = w.winnerB;
    r->changes_count += 3;
    recorder->elected(a->id, w, r);
    (void)visit_list<tally_step::clear>(from, r);
}

// One round: election_areas in order, each waiting area's list walked in
// list order. On the path (area_path) the round is this walk, passing over
// decided areas and walking short lists that count nothing, a few
// instructions a step (WALK_PLACEMENT above says why its place is fixed).
//
// The walk works on a copy of the round's state: a tally's store could
// otherwise change r's fields, as far as the compiler knows, and each
// waiting area would load them all again.
template <class election_record>
[[WALK_PLACEMENT]] void walk_round(area* election_areas, round_state* r,
                                   election_record* recorder) {
    round_state walked = *r;
    for (area* a = election_areas; a != nullptr; a = a->next) {
        if (a->election_status == 0) {
            hold_election(a, &walked, recorder);
        }
    }
    r->changes_count = walked.changes_count;
}
#undef WALK_PLACEMENT

// Runs the rounds and returns elections_count: the headquarters and the
// areas decided. The rounds stop when every area holds a candidate, or after
// a round that decided nothing: the areas still waiting then have no path to
// a headquarters.
template <class election_record>
[[nodiscard, gnu::noinline]] std::uint32_t run_rounds(election* e, election_record* recorder) {
    std::uint32_t* hqA = e->hqA.get();
    std::uint32_t* hqB = e->hqB.get();
    round_state r{e->pool.nodes.get(), e->k, hqA, hqB, e->candidatesA.get(), e->candidatesB.get(),
                  e->changes.get(),    0,    0};
    std::uint32_t elections_count = e->k;
    for (std::uint32_t round = 1; e->election_areas != nullptr && elections_count != e->n;
         ++round) {
        r.changes_count = 0;
        r.round = round;
        walk_round(e->election_areas, &r, recorder);
        if (r.changes_count == 0) {
            break;
        }
        elections_count += static_cast<std::uint32_t>(r.changes_count / 3);
        // Applied only now, so no area counts an outcome of its own round.
        for (std::uint64_t i = 0; i < r.changes_count; i += 3) {
            hqA[r.changes[i]] = r.changes[i + 1];
            hqB[r.changes[i]] = r.changes[i + 2];
        }
    }
    return elections_count;
}

// Sorts and counts both assignments and prints one line per candidate, up
// to a failed write. Areas left without a candidate hold k, sort after
// every candidate and are counted at position k, which is not printed;
// their number goes to the error stream once the answer is out, and the run
// still succeeds.
[[nodiscard]] int print_counts(console io, election* e, std::uint32_t elections_count) {
    std::uint32_t* hqA = e->hqA.get();
    std::uint32_t* hqB = e->hqB.get();
    quicksort(hqA, std::uint32_t{0}, e->n - 1);
    quicksort(hqB, std::uint32_t{0}, e->n - 1);
    count_in_place(hqA, e->n);
    count_in_place(hqB, e->n);
    for (std::uint32_t i = 0; i < e->k && !output_failed(io); ++i) {
        std::fprintf(io.out, "%u %u\n", hqA[i], hqB[i]);
    }
    const int status = finish_output(io);
    const std::uint32_t unreached = e->n - elections_count;
    if (status == 0 && unreached != 0) {
        (void)report_failure(io, "%u %s no path to a headquarters", unreached,
                             unreached == 1 ? "area has" : "areas have");
    }
    return status;
}

// The points at which a picture's run records what it draws, as the hooks the
// core calls at each of them without asking whether it records. A recorder
// has every member of no_election_record, whose members are empty and
// compile away (the console program); the picture's recorder fills its
// record (area_election_picture.cpp).
struct no_election_record {
    // Whether the run prints its answer: a picture's run prints nothing on
    // io.out, not even the first line.
    static constexpr bool answers = true;
    // Once the input is read and checked: the edge pairs in the pool, the
    // headquarters as read. Returns 0, or the status after the error line.
    [[nodiscard]] int input_read(console, const election*) { return 0; }
    // True when the run stops after input_read with status 0: the input is
    // past a limit of the picture.
    [[nodiscard]] static constexpr bool stopped() { return false; }
    // An election, before its tallies are cleared.
    void elected(std::uint32_t, winners, const round_state*) {}
    // The end of the rounds: every area's candidate in e->hqA under rule A
    // and in `rule_b` under rule B.
    void finished(const election*, const std::uint32_t*) {}
};

// The steps of one run; each returns a non-zero exit status when the run
// ends early. A picture's run stops at the facts: it prints nothing.
// read_input, place_areas, prepare_rounds and run_rounds stay functions of
// their own (noinline): inlined into this one, the reading loop and the
// walks share its registers with the rest of the run and keep their values
// in memory, which costs on every character and every area; the large star
// (area_star) shows it most.
template <class election_record>
[[nodiscard]] int elect(console io, election* e, election_record* recorder) {
    int status = read_input(io, e, election_record::answers);
    if (status == 0) {
        status = recorder->input_read(io, e);
        if (recorder->stopped()) {
            return status;
        }
    }
    if (status == 0) {
        status = place_areas(io, e);
    }
    if (status != 0) {
        return status;
    }
    if (e->k == e->n) {
        if constexpr (!election_record::answers) {
            recorder->finished(e, e->hqA.get());
            return 0;
        }
        return answer_all_headquarters(io, e);
    }
    if (status = prepare_rounds(io, e); status != 0) {
        return status;
    }
    const std::uint32_t elections_count = run_rounds(e, recorder);
    if constexpr (!election_record::answers) {
        recorder->finished(e, e->hqB.get());
        return 0;
    }
    return print_counts(io, e, elections_count);
}

// The whole run, recorded by `recorder`. Returns the exit status.
template <class election_record>
[[nodiscard]] int run_election(console streams, election_record* recorder) {
    election e{};
    const int status = elect(with_name(streams, area_election_about.name), &e, recorder);
    free_neighbours(&e.pool);
    return status;
}

}  // namespace
