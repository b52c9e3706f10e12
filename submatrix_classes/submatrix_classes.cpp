// submatrix_classes: the core of submatrix_classes_core.hpp run with no
// recorder, whose hooks compile away.
#include "submatrix_classes/submatrix_classes.hpp"

#include "submatrix_classes/submatrix_classes_core.hpp"

int run_submatrix_classes(console io) {
    no_submatrix_record recorder{};
    return run_submatrix(io, &recorder);
}
