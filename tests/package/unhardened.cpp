// Built with every hardening feature turned off, so that the package test can
// show its check reports each one missing: an array on the stack for the
// stack protector to guard, a formatted print for _FORTIFY_SOURCE to check.
#include <cstdio>

int main(int argc, char** argv) {
    char line[64];
    std::snprintf(line, sizeof line, "%d arguments", argc - 1);
    std::fprintf(stdout, "%s: %s\n", argv[0], line);
    return 0;
}
