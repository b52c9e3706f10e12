#include <cstdio>

#include "submatrix_classes/submatrix_classes.hpp"

int main() {
    return run_submatrix_classes({stdin, stdout, stderr});
}
