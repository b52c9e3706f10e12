// The records and steps of area_election, shared by the console program and
// its picture entry point: reading and checking the input, placing the
// areas and running the rounds. The rounds tell an observer which area each
// round decided; the console program passes one that does nothing.
#pragma once

#include <cstdint>

#include "common/checked_alloc.hpp"
#include "common/console.hpp"

namespace election_core {

// One node of an area's singly linked adjacency list.
struct neighbour {
    std::uint32_t id;  // the adjacent area
    neighbour* next;   // null in the last node
};

struct area {
    std::uint32_t id;               // equal to the index in areas
    std::uint32_t election_status;  // 0 until a headquarters or elected; never reset
    neighbour* neighbours;          // the most recently read edge first
    area* next;                     // the following area in election_areas
};

// Adjacency nodes are taken from fixed chunks instead of one allocation each,
// two nodes per edge pair side by side: the node for the second area (in the
// first area's list) and the node for the first area (in the second area's
// list), so each node's owner is the id in its partner. The pairs are read
// before the areas exist and linked into the lists once the whole input is
// known (link_neighbours). Chunks are chained oldest first.
constexpr std::uint32_t neighbours_per_chunk = 4094;  // even, a chunk just under 64 KiB

struct neighbour_chunk {
    neighbour_chunk* following;
    neighbour nodes[neighbours_per_chunk];
};

struct neighbour_pool {
    neighbour_chunk* first = nullptr;
    neighbour_chunk* last = nullptr;
    std::uint32_t used = neighbours_per_chunk;  // nodes taken from last; "full" when none
    std::uint64_t nodes = 0;                    // in all chunks
};

// The whole state of one run. The arrays free themselves; the adjacency
// nodes go with free_neighbours.
struct election {
    std::uint32_t n = 0;  // areas
    std::uint32_t k = 0;  // candidates; also the no-candidate value in hqA and hqB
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

// Each step returns 0, or the exit status of a run that ends there, its
// error line written.

// Reads and checks n, the edge pairs, k and the headquarters ids. The
// console program prints its first line (n twice) once k is read, before the
// headquarters ids, so it stands when they fail; the picture prints nothing.
enum class first_line { print, skip };
[[nodiscard]] int read_input(console io, election* e, first_line line);
// The areas, their lists and hqA; a repeated headquarters id is an error.
[[nodiscard]] int place_areas(console io, election* e);
// hqB, election_areas and the round buffers; only when k < n.
[[nodiscard]] int prepare_rounds(console io, election* e);

// Observers of the rounds: decided(area, round) is called for every area
// when the outcomes of its round are applied, rounds counted from 1.
struct no_watch {
    void decided(std::uint32_t, std::uint32_t) {}
};

struct round_log {
    std::uint32_t* round;  // n entries, the round that decided each area
    void decided(std::uint32_t area_id, std::uint32_t r) { round[area_id] = r; }
};

// Runs the rounds and returns elections_count: the headquarters and the
// areas decided. The rounds stop when every area holds a candidate, or after
// a round that decided nothing: the areas still waiting then have no path to
// a headquarters.
template <class watch>
[[nodiscard]] std::uint32_t run_rounds(election* e, watch* watcher);

// Releases every adjacency node; the arrays free themselves.
void free_neighbours(neighbour_pool* pool);

}  // namespace election_core
