// area_election: the core of area_election_core.hpp run with no recorder,
// whose hooks compile away.
#include "area_election/area_election.hpp"

#include "area_election/area_election_core.hpp"

int area_election_core(console io, election_walk walk) {
    no_election_record record{};
    return run_election(io, walk, &record);
}

int run_area_election(console io) {
    return area_election_core(io, election_walk::chosen);
}
