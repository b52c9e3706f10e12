// The floor: the least any program here can cost on an input, reading every
// byte of standard input one call of getchar_unlocked at a time, as the
// programs' readers do, and doing nothing else. It prints the byte count so
// the loop cannot be optimised away.
#include <cstdio>

int main() {
    unsigned long long bytes = 0;
    while (getchar_unlocked() != EOF) {
        ++bytes;
    }
    std::printf("%llu\n", bytes);
    return 0;
}
