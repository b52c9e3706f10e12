/*
 * Passes run_area_election and its help text to run_from_command_line, whose result becomes the
 * exit status.
 */
#include "area_election/area_election.hpp"

int main(int argc, char** argv) {
    return run_from_command_line(argc, argv, area_election_about, run_area_election);
}
