// area_election with the walk of its rounds named, so that a test can run
// every graph through both walks whatever the program would choose:
//
//     area_election_walk one_by_one|side_by_side < input
//
// Standard output, standard error and the exit status are the program's.
#include <cstdio>
#include <cstring>

#include "area_election/area_election.hpp"

int main(int argc, char** argv) {
    const struct {
        const char* name;
        election_walk walk;
    } walks[] = {{"one_by_one", election_walk::one_by_one},
                 {"side_by_side", election_walk::side_by_side}};
    for (const auto& w : walks) {
        if (argc == 2 && std::strcmp(argv[1], w.name) == 0) {
            return area_election_core(console{stdin, stdout, stderr}, w.walk);
        }
    }
    std::fputs("usage: area_election_walk one_by_one|side_by_side < input\n", stderr);
    return 2;
}
