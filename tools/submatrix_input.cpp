/*
 * Makes, writes, reads back and shrinks inputs that hold a square matrix of 32-bit values and a
 * list of rectangle queries on it. A submatrix_instance is the common form: generate_submatrix
 * fills one from a shape number and a random source, write_submatrix_input turns it into text, and
 * parse_submatrix_input rebuilds it from text. submatrix_reductions offers the steps that make an
 * instance smaller, each returning a new instance and leaving its argument alone. Inputs that
 * break a rule take their own way, through generate_submatrix_error, which returns text because
 * some of them have no valid instance.
 */
#include "tools/submatrix_input.hpp"

#include <algorithm>
#include <array>

#include "tools/chunks.hpp"
#include "tools/error_text.hpp"
#include "tools/token_text.hpp"

namespace {

// The values are indices into the shapes table below, so both must keep the same order. The errors
// stay last, since series_shape_count looks only at the last entry when it leaves them out.
enum submatrix_shape : std::size_t {
    shape_random,
    shape_zeros,
    shape_all_equal,
    shape_extreme,
    shape_no_queries,
    shape_equal_sums,
    shape_many_queries,
    shape_mixed,
    shape_errors,
};

constexpr std::array<shape_info, 9> shapes{{
    {"random", "values in -9 .. 9 or -99 .. 99, random queries"},
    {"zeros", "every value 0"},
    {"all-equal", "every value the same"},
    {"extreme", "values at the ends of 32 bits, so sums need 64"},
    {"no-queries", "k = 0, answered with 0 0 0"},
    {"equal-sums", "values 0 and 1, queries drawn from two: many equal sums"},
    {"many-queries", "as many random queries as the matrix has cells, at most 262144"},
    {"mixed", "0, 1, extreme values, reversed corners, any layout"},
    {errors_shape_name, "each breaks one rule of DIAGNOSTICS: exit status 1"},
}};

// 262144, which a matrix of side 512 reaches exactly; from there on the number of queries no
// longer grows with the cells.
constexpr std::uint32_t most_many_queries = 1U << 18;

// Both ends of the range are listed twice, so a draw gives each of them with a chance of 2 in 7
// and each other value 1 in 7.
constexpr std::array<std::int32_t, 7> extremes{INT32_MIN, INT32_MAX, INT32_MAX,    INT32_MIN,
                                               0,         1,         INT32_MIN + 1};

// One side of a query (top and bottom, or left and right) once indices
// gone.begin .. gone.end - 1 are removed and those after them move down: an
// ordered side keeps the indices of its range that stay, and is false when
// none does; a side in reverse order moves each corner to a kept index.
bool move_side(std::uint32_t& low, std::uint32_t& high, index_span gone, std::uint32_t n) {
    // Signed 64-bit numbers, because last_kept_to yields -1 when the removed span starts at 0.
    const auto begin = static_cast<std::int64_t>(gone.begin);
    const auto end = static_cast<std::int64_t>(gone.end);
    // The new place of the first kept index at or after x. With indices 2 and 3 gone, 1 stays 1, 3
    // becomes 2 (the old 4) and 5 becomes 3.
    const auto first_kept_from = [&](std::int64_t x) {
        return x < begin ? x : x < end ? begin : x - (end - begin);
    };
    // The new place of the last kept index at or before x. With 2 and 3 gone, 3 becomes 1 and 5
    // becomes 3.
    const auto last_kept_to = [&](std::int64_t x) {
        return x < begin ? x : x < end ? begin - 1 : x - (end - begin);
    };
    if (low <= high) {
        const std::int64_t new_low = first_kept_from(low);
        const std::int64_t new_high = last_kept_to(high);
        // Low moves up and high moves down to a kept index, so they cross exactly when the whole
        // side is gone. With 2 and 3 gone, the side 1 .. 3 becomes 1 .. 1, while 2 .. 3 gives 2
        // and 1 and is refused.
        if (new_low > new_high) {
            return false;
        }
        low = static_cast<std::uint32_t>(new_low);
        high = static_cast<std::uint32_t>(new_high);
        return true;
    }
    // When the removed span reaches the end, first_kept_from gives n, one past the last index,
    // hence the cap. Here n is the side after the removal and must not be 0, or n - 1 would wrap.
    // Going from side 6 to 4 by removing 4 and 5, the corners 5 and 1 become 3 and 1.
    low = static_cast<std::uint32_t>(std::min<std::int64_t>(first_kept_from(low), n - 1));
    high = static_cast<std::uint32_t>(std::min<std::int64_t>(first_kept_from(high), n - 1));
    return true;
}

}  // namespace

const shape_list submatrix_shapes{shapes};

// Needs n of at least 1. The swaps put each side in order, so a side in reverse order arises only
// where generate_submatrix swaps it back for the mixed shape.
submatrix_query random_query(random_source& source, std::uint32_t n) {
    std::uint32_t r1 = random_below(source, n);
    std::uint32_t r2 = random_below(source, n);
    std::uint32_t c1 = random_below(source, n);
    std::uint32_t c2 = random_below(source, n);
    if (r1 > r2) {
        std::swap(r1, r2);
    }
    if (c1 > c2) {
        std::swap(c1, c2);
    }
    return {r1, c1, r2, c2};
}

submatrix_instance generate_submatrix(std::size_t shape, std::uint32_t size,
                                      random_source& source) {
    // A size of 0 is raised to 1, so there is at least one cell and one valid corner to draw.
    const std::uint32_t n = std::max<std::uint32_t>(size, 1);
    submatrix_instance input{n, std::vector<std::int32_t>(std::size_t{n} * n), {}};
    // This and the next draw are made for every shape, used or not. Adding, removing or reordering
    // draws changes what a given seed produces.
    const std::int32_t range = random_bit(source) ? 9 : 99;
    const std::int32_t same = static_cast<std::int32_t>(random_below(source, 2 * 99 + 1)) - 99;
    for (std::int32_t& value : input.values) {
        switch (static_cast<submatrix_shape>(shape)) {
            case shape_random:
            case shape_no_queries:
            case shape_many_queries:
                // With range 9 the draw is 0 .. 18, and taking 9 away gives -9 .. 9.
                value = static_cast<std::int32_t>(
                            random_below(source, static_cast<std::uint32_t>(2 * range + 1))) -
                        range;
                break;
            case shape_zeros:
                value = 0;
                break;
            case shape_all_equal:
                value = same;
                break;
            case shape_extreme:
                value = extremes[random_below(source, extremes.size())];
                break;
            case shape_equal_sums:
                value = static_cast<std::int32_t>(random_below(source, 2));
                break;
            case shape_mixed:
                value = random_bit(source) ? extremes[random_below(source, extremes.size())]
                                           : static_cast<std::int32_t>(random_below(source, 3)) - 1;
                break;
            // The values stay 0 as the vector was created; the broken inputs themselves come from
            // generate_submatrix_error.
            case shape_errors:
                break;
        }
    }
    if (shape == shape_no_queries) {
        return input;
    }
    // Most shapes have about as many queries as the side; as many as the
    // cells make the queries the cost, as they are of a solution that sums
    // each rectangle cell by cell. The cap keeps a large case of a series
    // within a few MB.
    const std::uint32_t k = shape == shape_many_queries ? std::min(n * n, most_many_queries)
                                                        : 1 + random_below(source, 2 * n + 2);
    // Drawn for every shape, though only the equal sums use the two. Repeating just two rectangles
    // makes ties certain once there are more than two queries.
    const std::array<submatrix_query, 2> pair{random_query(source, n), random_query(source, n)};
    for (std::uint32_t i = 0; i < k; ++i) {
        input.queries.push_back(shape == shape_equal_sums ? pair[random_below(source, 2)]
                                                          : random_query(source, n));
    }
    if (shape == shape_mixed) {
        // Some queries again, and some with a side in reverse order, which
        // the prefix-sum formula takes as it stands.
        for (submatrix_query& q : input.queries) {
            switch (random_below(source, 4)) {
                case 0:
                    // The source may be a query this loop has already changed, or q itself, in
                    // which case nothing happens.
                    q = input.queries[random_below(source, k)];
                    break;
                case 1:
                    std::swap(q.top, q.bottom);
                    break;
                case 2:
                    std::swap(q.left, q.right);
                    break;
                default:
                    break;
            }
        }
        input.layout = random_layout(source);
    }
    return input;
}

// Starts from a valid instance of the random shape and breaks it in one of six equally likely
// ways, two of which are the minus sign. That shape always has at least one query, which the case
// that picks a query to spoil relies on.
std::string generate_submatrix_error(std::uint32_t size, random_source& source) {
    submatrix_instance input = generate_submatrix(shape_random, size, source);
    const std::uint32_t n = input.n;
    text_out out;
    switch (random_below(source, 6)) {
        case 0:
            return "";
        case 1:
        case 2: {
            // A minus sign before n or before k.
            write_submatrix_input(out, input);
            // The first space of the text separates n from k, so the position after it is where k
            // starts: "5 3" becomes "5 -3".
            const std::size_t at = random_bit(source) ? 0 : out.text.find(' ') + 1;
            out.text.insert(at, 1, '-');
            return std::move(out.text);
        }
        case 3: {
            submatrix_query& q = input.queries[random_below(
                source, static_cast<std::uint32_t>(input.queries.size()))];
            // Pointers let one draw choose which corner to spoil. The new value lies in n .. n +
            // 2, just past the last valid index n - 1, and the instance is then written like a
            // valid one after the switch.
            const std::array<std::uint32_t*, 4> corners{&q.top, &q.left, &q.bottom, &q.right};
            *corners[random_below(source, 4)] = n + random_below(source, 3);
            break;
        }
        case 4: {
            // Queries on a matrix of side 0.
            put_line(out, {0, input.queries.size()});
            for (const submatrix_query& q : input.queries) {
                put_line(out, {q.top, q.left, q.bottom, q.right});
            }
            return std::move(out.text);
        }
        default:
            write_submatrix_input(out, input);
            // A full input has 2 + n * n + 4 * k tokens; the bound is one less, so that at least
            // the last one is missing. For n = 2 and k = 1 that is 9 of 10.
            return cut_after_token(out.text, 0,
                                   2 + std::size_t{n} * n + 4 * input.queries.size() - 1, source);
    }
    write_submatrix_input(out, input);
    return std::move(out.text);
}

void write_submatrix_input(text_out& out, const submatrix_instance& input) {
    // The output may already hold text, so the layout is applied only from here on.
    const std::size_t begin = out.text.size();
    put_line(out, {input.n, input.queries.size()});
    for (std::size_t i = 0; i < input.values.size(); ++i) {
        put_signed(out, input.values[i]);
        // The line ends after every n-th value: with n = 3, after the indices 2, 5 and so on.
        put_char(out, (i + 1) % input.n == 0 ? '\n' : ' ');
    }
    for (const submatrix_query& q : input.queries) {
        put_line(out, {q.top, q.left, q.bottom, q.right});
    }
    // The layout is worked into the text held in out.text, so it is applied only when there is no
    // sink; with one, the input goes out in the plain layout.
    if (out.sink == nullptr) {
        apply_layout(out.text, begin, input.layout);
    }
}

// Gives nothing at the first token that is missing or out of range. Corners in reverse order are
// accepted, as the mixed shape writes them.
std::optional<submatrix_instance> parse_submatrix_input(std::string_view text) {
    token_cursor cursor{text};
    const std::optional<std::uint32_t> n = next_unsigned(cursor, submatrix_parse_limit);
    const std::optional<std::uint32_t> k = next_unsigned(cursor, INT32_MAX);
    // A side of 0 must be refused here: the corners below are bounded by n - 1, which would wrap
    // to the largest unsigned value.
    if (!n || !k || *n == 0) {
        return std::nullopt;
    }
    submatrix_instance input{*n, {}, {}};
    for (std::size_t i = 0; i < std::size_t{*n} * *n; ++i) {
        const std::optional<std::int32_t> value = next_signed(cursor);
        if (!value) {
            return std::nullopt;
        }
        // The vectors grow as tokens are read, not to the size the first line announces, so a huge
        // k with little text behind it reserves nothing.
        input.values.push_back(*value);
    }
    for (std::uint32_t i = 0; i < *k; ++i) {
        std::array<std::uint32_t, 4> corners{};
        for (std::uint32_t& corner : corners) {
            const std::optional<std::uint32_t> value = next_unsigned(cursor, *n - 1);
            if (!value) {
                return std::nullopt;
            }
            corner = *value;
        }
        input.queries.push_back({corners[0], corners[1], corners[2], corners[3]});
    }
    // Read from the cursor once all tokens are taken, so that the instance keeps the layout of its
    // text when it is written again.
    input.layout = layout_after(cursor);
    return input;
}

namespace {

// The index numbers the chunks of the query list and must be below the chunk_count that
// submatrix_reductions gives for the same input.
std::optional<submatrix_instance> without_queries(const submatrix_instance& input,
                                                  std::size_t index) {
    submatrix_instance smaller = input;
    smaller.queries = without_span(input.queries, chunk_at(input.queries.size(), index));
    return smaller;
}

// Removes the same indices from rows and columns, which keeps the matrix square. Nothing comes
// back when the chunk is the whole side, as a matrix needs at least one row.
std::optional<submatrix_instance> without_rows_and_columns(const submatrix_instance& input,
                                                           std::size_t index) {
    const index_span gone = chunk_at(input.n, index);
    const auto n = static_cast<std::uint32_t>(input.n - (gone.end - gone.begin));
    if (n == 0) {
        return std::nullopt;
    }
    submatrix_instance smaller{n, {}, {}, input.layout};
    for (std::uint32_t row = 0; row < input.n; ++row) {
        for (std::uint32_t col = 0; col < input.n; ++col) {
            // A cell stays only if both its row and its column do. From side 3 with index 1 gone,
            // the cells 0, 2, 6 and 8 remain, in row order as the smaller matrix needs them.
            if ((row < gone.begin || row >= gone.end) && (col < gone.begin || col >= gone.end)) {
                smaller.values.push_back(input.values[std::size_t{row} * input.n + col]);
            }
        }
    }
    // The query is taken by value because move_side changes its corners: if the rows survive but
    // the columns do not, the half-moved copy is simply dropped and the input is untouched.
    for (submatrix_query q : input.queries) {
        if (move_side(q.top, q.bottom, gone, n) && move_side(q.left, q.right, gone, n)) {
            smaller.queries.push_back(q);
        }
    }
    return smaller;
}

// Nothing when every value of the chunk is 0 already.
std::optional<submatrix_instance> values_to_zero(const submatrix_instance& input,
                                                 std::size_t index) {
    const index_span span = chunk_at(input.values.size(), index);
    std::optional<submatrix_instance> simpler;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        if (input.values[i] != 0) {
            // The copy is made at the first value that is not 0, so a chunk of zeros costs no copy
            // of the matrix.
            if (!simpler) {
                simpler = input;
            }
            simpler->values[i] = 0;
        }
    }
    return simpler;
}

// Division rounds toward 0, so -9 goes to -4, -2 and -1 in repeated steps. The values -1, 0 and 1
// are left alone: halving 1 would only give the 0 that values_to_zero already tries.
std::optional<submatrix_instance> value_halved(const submatrix_instance& input, std::size_t index) {
    const std::int32_t value = input.values[index];
    if (value > -2 && value < 2) {
        return std::nullopt;
    }
    submatrix_instance simpler = input;
    simpler.values[index] = value / 2;
    return simpler;
}

}  // namespace

// The order is the order of trial, with whole chunks removed before single values are touched. The
// counts come from this input, so the list must be made anew once a reduction has been taken; the
// indices of the old one may lie outside the smaller instance.
reduction_list<submatrix_instance> submatrix_reductions(const submatrix_instance& input) {
    return {
        {chunk_count(input.queries.size()), without_queries, "drop queries"},
        {chunk_count(input.n), without_rows_and_columns, "drop rows and their columns"},
        {chunk_count(input.values.size()), values_to_zero, "set values to 0"},
        {input.values.size(), value_halved, "halve a value"},
        layout_reduction<submatrix_instance>(),
    };
}
