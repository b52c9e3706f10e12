// area_election: the core of area_election_core.hpp run with no recorder,
// whose hooks compile away.
#include "area_election/area_election.hpp"

#include "area_election/area_election_core.hpp"

int run_area_election(console io) {
    no_election_record record{};
    return run_election(io, &record);
}
