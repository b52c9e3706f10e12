#include <cstdio>

#include "area_election/area_election.hpp"

int main() {
    return run_area_election({stdin, stdout, stderr});
}
