#include "multiset_merge/multiset_merge.hpp"

int main() {
    return run_multiset_merge({stdin, stdout, stderr});
}
