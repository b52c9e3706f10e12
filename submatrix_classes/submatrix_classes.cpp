// submatrix_classes reads a square matrix of signed integers and a list of
// rectangle queries. It builds a table of two-dimensional prefix sums while the
// matrix values arrive, answers every query from four cells of that table,
// sorts the answers and groups equal ones into classes. It writes a trace of
// the grouping (a line per sorted sum after the first, and a line whenever the
// record of the largest classes changes), then the number of classes, the
// number of classes of the largest size and the integer mean of all answers,
// with no newline after that last line. Input it cannot answer (a negative
// count, a corner outside the matrix, a cut input) gets one error line and
// status 1 before anything is printed.
#include "submatrix_classes/submatrix_classes.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/decimal.hpp"
#include "common/quicksort.hpp"
#include "submatrix_classes/submatrix_steps.hpp"

namespace {

constexpr const char* program = "submatrix_classes";

// "Current submatrix sum: %lld\n" is written once per query; formatting it by
// hand into one buffer and one write avoids fprintf's format parsing, a
// large share of the run time when k is large.
void write_sum_line(std::FILE* out, std::int64_t sum) {
    static constexpr char prefix[] = "Current submatrix sum: ";
    char line[sizeof prefix + 21];
    std::memcpy(line, prefix, sizeof prefix - 1);
    std::size_t length = sizeof prefix - 1;
    // The magnitude in unsigned arithmetic, so the smallest value needs no case.
    std::uint64_t magnitude = static_cast<std::uint64_t>(sum);
    if (sum < 0) {
        magnitude = 0u - magnitude;
        line[length++] = '-';
    }
    write_decimal(magnitude, [&line, &length](char digit) { line[length++] = digit; });
    line[length++] = '\n';
    std::fwrite(line, 1, length, out);
}

// What the grouping of the sorted sums found.
struct class_counts {
    std::int32_t count_classes;
    std::int32_t max_repeat;
};

// One pass over the sorted sums: equal sums are adjacent, so each class is a
// run. Writes a trace line per sum after the first and one per change of the
// record of the largest classes.
[[nodiscard]] class_counts group_sums(std::FILE* out, const std::int64_t* sub_sums,
                                      std::int32_t k) {
    std::int32_t count_classes = 1;
    std::int64_t last_sum = sub_sums[0];
    std::int32_t last_repeat = 1;
    std::int32_t max_class_count = 1;
    std::int32_t max_repeat = 1;
    for (std::int32_t i = 1; i < k; ++i) {
        const std::int64_t sum = sub_sums[i];
        write_sum_line(out, sum);
        if (sum == last_sum) {
            ++last_repeat;
            if (last_repeat > max_class_count) {
                max_class_count = last_repeat;
                max_repeat = 1;
                std::fprintf(out, "New max-sized abstraction class, max_class_count = %d\n",
                             max_class_count);
            } else if (last_repeat == max_class_count) {
                ++max_repeat;
                std::fputs("New member of this max-sized abstraction class\n", out);
            }
        } else {
            ++count_classes;
            last_sum = sum;
            last_repeat = 1;
            if (max_class_count == 1) {
                ++max_repeat;
                std::fputs("Another single element abstraction class\n", out);
            }
        }
    }
    return {count_classes, max_repeat};
}

// Sorts the k sums, writes the grouping trace and the result line. With no
// sums there are no classes, and the mean of nothing is taken as 0.
void print_classes(std::FILE* out, submatrix_steps::query_sums* sums, std::int32_t k) {
    if (k == 0) {
        std::fputs("0 0 0", out);
        return;
    }
    quicksort<std::int64_t, std::int32_t>(sums->sub_sums.get(), 0, k - 1);
    const class_counts counts = group_sums(out, sums->sub_sums.get(), k);
    // k >= 1, so the quotient always fits.
    const std::int64_t mean = static_cast<std::int64_t>(sums->sum_all) / k;
    std::fprintf(out, "%d %d %lld", counts.count_classes, counts.max_repeat,
                 static_cast<long long>(mean));
}

}  // namespace

int run_submatrix_classes(console streams) {
    using namespace submatrix_steps;
    const console io = with_name(streams, program);
    submatrix_input input{};
    no_watch watch;
    const int status = read_input(io, &input, &watch);
    if (status != 0) {
        return status;
    }
    print_classes(io.out, &input.sums, input.k);
    return finish_output(io);
}
