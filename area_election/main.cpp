#include "area_election/area_election.hpp"
#include "common/command_line.hpp"

int main(int argc, char** argv) {
    constexpr program_about about{
        "area_election",
        "an undirected graph of areas and the headquarters of k candidates",
        "how many areas each candidate holds under the two voting rules",
    };
    return run_from_command_line(argc, argv, about, run_area_election);
}
