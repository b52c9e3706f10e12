/*
 * Builds, writes, reads back and shrinks test inputs made of a limit, some multisets and
 * operations that name two multisets by index. The generator fills an instance from one random
 * source, the writer turns it into text, and the parser rebuilds an instance from such text. A
 * reduction takes an instance and a candidate number and returns a changed copy, or nothing when
 * that candidate does not apply. Reductions keep at least one multiset and leave indices below the
 * number of multisets; generate_multiset_error breaks the rules on purpose. Draws come in a fixed
 * order, so adding or moving one changes what a seed gives.
 */
#include "tools/multiset_input.hpp"

#include <algorithm>
#include <array>

#include "tools/chunks.hpp"
#include "tools/error_text.hpp"
#include "tools/token_text.hpp"

namespace {

// The enumerators are compared with the shape numbers that callers pass in, and those number the
// rows of `shapes`, so both lists must keep the same order: random is 0, errors is 8.
enum multiset_shape : std::size_t {
    shape_random,
    shape_sorted,
    shape_duplicates,
    shape_empty,
    shape_limit_0,
    shape_limit_1,
    shape_large_values,
    shape_mixed,
    shape_errors,
};

constexpr std::array<shape_info, 9> shapes{{
    {"random", "up to four values each, small or 32-bit, a limit of 0 to 8"},
    {"sorted", "every multiset given in ascending order"},
    {"duplicates", "values 1 to 3 only, so results hold many equal values"},
    {"empty", "most multisets empty"},
    {"limit-0", "a limit of 0: every result is empty"},
    {"limit-1", "a limit of 1"},
    {"large-values", "values near 2^32, so sums pass 32 bits"},
    {"mixed", "empty, equal, huge values, any limit, a a, any layout"},
    {errors_shape_name, "each breaks one rule of DIAGNOSTICS: exit status 1"},
}};

// The ways lower_limit lowers the limit.
constexpr std::size_t limit_candidates = 4;

// `small` matters in the default case alone, where values are 0 to 19 or the upper half of a
// 64-bit draw. The large values lie in the top 16 of the 32-bit range, so any two of them add up
// to more than 32 bits hold; mixed takes 1 to 3 or one of the top four.
std::uint32_t random_value(std::size_t shape, bool small, random_source& source) {
    switch (static_cast<multiset_shape>(shape)) {
        case shape_duplicates:
            return 1 + random_below(source, 3);
        case shape_large_values:
            return UINT32_MAX - random_below(source, 16);
        case shape_mixed:
            return random_bit(source) ? 1 + random_below(source, 3)
                                      : UINT32_MAX - random_below(source, 4);
        default:
            return small ? random_below(source, 20)
                         : static_cast<std::uint32_t>(next_random(source) >> 32);
    }
}

// The number of candidates without_values can serve. Chunks are counted per multiset because a
// dropped chunk stays inside one multiset, so this can differ from chunk_count of the total.
std::size_t value_chunk_count(const multiset_instance& input) {
    std::size_t count = 0;
    for (const std::vector<std::uint32_t>& values : input.multisets) {
        count += chunk_count(values.size());
    }
    return count;
}

// The total over all multisets: the number of candidates for value_halved, and the length that
// values_to_zero's chunks divide.
std::size_t value_count(const multiset_instance& input) {
    std::size_t count = 0;
    for (const std::vector<std::uint32_t>& values : input.multisets) {
        count += values.size();
    }
    return count;
}

// The most values a result can hold, whatever the parities: the larger of
// the two multisets of every operation, added up.
std::uint64_t most_results(const multiset_instance& input) {
    // Sizes 3 and 1 under the operation (0, 1) add 3. The sum is 64-bit because many operations on
    // large multisets can pass 32 bits.
    std::uint64_t most = 0;
    for (const multiset_operation& op : input.operations) {
        most += std::max(input.multisets[op.first].size(), input.multisets[op.second].size());
    }
    return most;
}

// Whatever it returns is strictly below the present limit, so repeated lowering comes to an end.
// With a limit of 8 and at most 5 results, the candidates 0 to 3 give 5, 0, 4 and 7.
std::optional<std::uint32_t> lower_limit(const multiset_instance& input, std::size_t which) {
    const std::uint32_t limit = input.limit;
    switch (which) {
        case 0:
            if (most_results(input) < limit) {
                // The cast loses nothing: the value was just found to be below a 32-bit limit.
                return static_cast<std::uint32_t>(most_results(input));
            }
            return std::nullopt;
        case 1:
            return limit > 0 ? std::optional<std::uint32_t>(0) : std::nullopt;
        // At a limit of 2 the half would be 1, which the last case gives too, so halving starts at
        // 3. In the same way the last case leaves the step from 1 to 0 to case 1.
        case 2:
            return limit > 2 ? std::optional<std::uint32_t>(limit / 2) : std::nullopt;
        default:
            return limit > 1 ? std::optional<std::uint32_t>(limit - 1) : std::nullopt;
    }
}

}  // namespace

const shape_list multiset_shapes{shapes};

// A size of 6 gives 6 multisets of up to 4 values (6 for duplicates) and 1 to 14 operations. There
// is at least one operation in every instance, which generate_multiset_error relies on.
multiset_instance generate_multiset(std::size_t shape, std::uint32_t size, random_source& source) {
    // A size of 0 counts as 1, since the operations need a multiset to name and
    // random_below(source, m) a range that is not empty.
    const std::uint32_t m = std::max<std::uint32_t>(size, 1);
    multiset_instance input;
    input.limit = shape == shape_limit_0 ? 0 : shape == shape_limit_1 ? 1 : random_below(source, 9);
    // Half of the mixed inputs trade the limit drawn above for an extreme one: 0, 1 or the largest
    // 32-bit number.
    if (shape == shape_mixed && random_bit(source)) {
        input.limit = random_bit(source) ? random_below(source, 2) : UINT32_MAX;
    }
    // Drawn once per input, so that its values are all small or all 32-bit, and drawn for every
    // shape even where random_value ignores it.
    const bool small = random_bit(source);
    for (std::uint32_t i = 0; i < m; ++i) {
        std::uint32_t count = random_below(source, shape == shape_duplicates ? 7 : 5);
        // Two multisets in three come here. For the empty shape they lose all their values; for
        // mixed the factor 0 or 1 empties about half of them.
        if ((shape == shape_empty || shape == shape_mixed) && random_below(source, 3) != 0) {
            count = shape == shape_mixed ? count * random_below(source, 2) : 0;
        }
        std::vector<std::uint32_t> values;
        for (std::uint32_t j = 0; j < count; ++j) {
            values.push_back(random_value(shape, small, source));
        }
        if (shape == shape_sorted) {
            std::sort(values.begin(), values.end());
        }
        input.multisets.push_back(std::move(values));
    }
    // The number of operations is drawn once, in the initializer, and then counted down.
    for (std::uint32_t ops = 1 + random_below(source, 2 * m + 2); ops != 0; --ops) {
        const std::uint32_t first = random_below(source, m);
        input.operations.push_back(
            {first, shape == shape_mixed && random_bit(source) ? first : random_below(source, m)});
    }
    if (shape == shape_mixed) {
        input.layout = random_layout(source);
    }
    return input;
}

// Starts from a valid random instance and spoils it: one time in four the text is empty, two in
// four an index is too large, and otherwise the text is cut short.
std::string generate_multiset_error(std::uint32_t size, random_source& source) {
    multiset_instance input = generate_multiset(shape_random, size, source);
    const auto m = static_cast<std::uint32_t>(input.multisets.size());
    text_out out;
    switch (random_below(source, 4)) {
        case 0:
            return "";
        case 1:
        case 2: {
            // One index of a random operation becomes m, m + 1 or m + 2, just past the largest
            // legal index m - 1.
            multiset_operation& op = input.operations[random_below(
                source, static_cast<std::uint32_t>(input.operations.size()))];
            (random_bit(source) ? op.first : op.second) = m + random_below(source, 3);
            break;
        }
        default: {
            write_multiset_input(out, input);
            // Counts the numbers in the full text: 3 in the header, 2 per operation, and per
            // multiset its size and its values. Multisets of 1 and 3 values with one operation
            // make 3 + 2 + 2 + 4 = 11.
            std::size_t tokens = 3 + 2 * input.operations.size();
            for (const std::vector<std::uint32_t>& values : input.multisets) {
                tokens += 1 + values.size();
            }
            return cut_after_token(out.text, 0, tokens - 1, source);
        }
    }
    write_multiset_input(out, input);
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // text would be copied.
    return std::move(out.text);
}

void write_multiset_input(text_out& out, const multiset_instance& input) {
    // The text may already hold something; the layout below must touch only what this call
    // appends.
    const std::size_t begin = out.text.size();
    put_line(out, {input.multisets.size(), input.limit, input.operations.size()});
    for (const std::vector<std::uint32_t>& values : input.multisets) {
        // An empty multiset becomes the line "0". The blank goes before a value, so no line ends
        // in one.
        put_unsigned(out, values.size());
        for (const std::uint32_t value : values) {
            put_char(out, ' ');
            put_unsigned(out, value);
        }
        put_char(out, '\n');
    }
    for (const multiset_operation& op : input.operations) {
        put_line(out, {op.first, op.second});
    }
    // The layout is worked into the finished text, so it is applied only when there is no sink;
    // with one, the plain form goes out whatever input.layout says.
    if (out.sink == nullptr) {
        apply_layout(out.text, begin, input.layout);
    }
}

std::optional<multiset_instance> parse_multiset_input(std::string_view text) {
    token_cursor cursor{text};
    const std::optional<std::uint32_t> m = next_unsigned(cursor, multiset_parse_limit);
    const std::optional<std::uint32_t> limit = next_unsigned(cursor);
    const std::optional<std::uint32_t> ops = next_unsigned(cursor, multiset_parse_limit);
    // A count of 0 multisets must be refused here: *m - 1 below would wrap round to the largest
    // 32-bit number and let any index through.
    if (!m || !limit || !ops || *m == 0) {
        return std::nullopt;
    }
    multiset_instance input{*limit, {}, {}};
    for (std::uint32_t i = 0; i < *m; ++i) {
        const std::optional<std::uint32_t> count = next_unsigned(cursor, multiset_parse_limit);
        if (!count) {
            return std::nullopt;
        }
        // Grown value by value instead of reserved from the count, so a text that announces
        // millions of values but holds few does not claim the memory for them.
        std::vector<std::uint32_t> values;
        for (std::uint32_t j = 0; j < *count; ++j) {
            const std::optional<std::uint32_t> value = next_unsigned(cursor);
            if (!value) {
                return std::nullopt;
            }
            values.push_back(*value);
        }
        input.multisets.push_back(std::move(values));
    }
    for (std::uint32_t i = 0; i < *ops; ++i) {
        // The bound is the largest index allowed: with 3 multisets, 2 passes and 3 makes the parse
        // fail.
        const std::optional<std::uint32_t> first = next_unsigned(cursor, *m - 1);
        const std::optional<std::uint32_t> second = next_unsigned(cursor, *m - 1);
        if (!first || !second) {
            return std::nullopt;
        }
        input.operations.push_back({*first, *second});
    }
    // Taken last, when the cursor stands behind the final number, because the layout includes what
    // follows it.
    input.layout = layout_after(cursor);
    return input;
}

namespace {

std::optional<multiset_instance> without_operations(const multiset_instance& input,
                                                    std::size_t index) {
    multiset_instance smaller = input;
    // The chunk may be all of the operations; an input with none still parses.
    smaller.operations = without_span(input.operations, chunk_at(input.operations.size(), index));
    return smaller;
}

std::optional<multiset_instance> without_multisets(const multiset_instance& input,
                                                   std::size_t index) {
    const index_span gone = chunk_at(input.multisets.size(), index);
    // At least one multiset has to stay, so the chunk that covers them all is no candidate.
    if (gone.end - gone.begin == input.multisets.size()) {
        return std::nullopt;
    }
    const auto width = static_cast<std::uint32_t>(gone.end - gone.begin);
    const auto kept = [&gone](std::uint32_t i) { return i < gone.begin || i >= gone.end; };
    multiset_instance smaller{input.limit, without_span(input.multisets, gone), {}, input.layout};
    for (const multiset_operation& op : input.operations) {
        // An operation survives only with both its multisets, and indices past the gap move down
        // by its width. Dropping 1 and 2 of five multisets turns (0, 4) into (0, 2) and removes
        // (2, 4).
        if (kept(op.first) && kept(op.second)) {
            smaller.operations.push_back({op.first < gone.begin ? op.first : op.first - width,
                                          op.second < gone.begin ? op.second : op.second - width});
        }
    }
    return smaller;
}

// The chunks of each multiset's values in turn.
std::optional<multiset_instance> without_values(const multiset_instance& input, std::size_t index) {
    candidate_walk walk{index};
    for (std::size_t set = 0; set < input.multisets.size(); ++set) {
        const std::vector<std::uint32_t>& values = input.multisets[set];
        // The walk passes over a multiset's candidates until the index falls among them;
        // walk.index is then the place within that multiset. With chunk counts 3 and 5, index 4 is
        // chunk 1 of the second.
        if (walk.take(chunk_count(values.size()))) {
            multiset_instance smaller = input;
            smaller.multisets[set] = without_span(values, chunk_at(values.size(), walk.index));
            return smaller;
        }
    }
    return std::nullopt;
}

std::optional<multiset_instance> with_lower_limit(const multiset_instance& input,
                                                  std::size_t which) {
    const std::optional<std::uint32_t> lower = lower_limit(input, which);
    if (!lower) {
        return std::nullopt;
    }
    multiset_instance simpler = input;
    simpler.limit = *lower;
    return simpler;
}

// A chunk of the values of all multisets one after another; nothing when
// every value of it is 0 already.
std::optional<multiset_instance> values_to_zero(const multiset_instance& input, index_span span) {
    // The copy is made at the first value that is not 0, so a chunk of zeros costs no copy and
    // yields nothing.
    std::optional<multiset_instance> simpler;
    std::size_t first = 0;  // the place in the span of the multiset's first value
    for (std::size_t set = 0; set < input.multisets.size() && first < span.end; ++set) {
        const std::vector<std::uint32_t>& values = input.multisets[set];
        // Places count through all multisets. With sizes 3 and 4 and the span 2 to 5 (end
        // excluded), this clears the last value of the first and the first two of the second.
        // Where a multiset lies before the span, the loop has no steps.
        const std::size_t end = std::min(span.end, first + values.size());
        for (std::size_t i = std::max(span.begin, first); i < end; ++i) {
            if (values[i - first] != 0) {
                if (!simpler) {
                    simpler = input;
                }
                simpler->multisets[set][i - first] = 0;
            }
        }
        first += values.size();
    }
    return simpler;
}

// The index-th value of all multisets one after another.
std::optional<multiset_instance> value_halved(const multiset_instance& input, std::size_t index) {
    candidate_walk walk{index};
    for (std::size_t set = 0; set < input.multisets.size(); ++set) {
        if (walk.take(input.multisets[set].size())) {
            const std::uint32_t value = input.multisets[set][walk.index];
            // Halving would leave 0 as it is and turn 1 into 0, which values_to_zero does already.
            if (value < 2) {
                return std::nullopt;
            }
            multiset_instance simpler = input;
            simpler.multisets[set][walk.index] = value / 2;
            return simpler;
        }
    }
    return std::nullopt;
}

// The first, then the second index of each operation.
std::optional<multiset_instance> index_to_zero(const multiset_instance& input, std::size_t index) {
    // Candidates come in pairs: index 5 is operation 2, second index. The list offers twice as
    // many candidates as operations, so the division stays in range.
    const multiset_operation& op = input.operations[index / 2];
    if ((index % 2 == 0 ? op.first : op.second) == 0) {
        return std::nullopt;
    }
    multiset_instance simpler = input;
    multiset_operation& changed = simpler.operations[index / 2];
    (index % 2 == 0 ? changed.first : changed.second) = 0;
    return simpler;
}

}  // namespace

// Each count must match the function beside it, which is handed indices below that count. The
// lambda captures `values` by copy because the list is used after this function has returned.
reduction_list<multiset_instance> multiset_reductions(const multiset_instance& input) {
    const std::size_t values = value_count(input);
    return {
        {chunk_count(input.operations.size()), without_operations, "drop operations"},
        {chunk_count(input.multisets.size()), without_multisets, "drop multisets"},
        {value_chunk_count(input), without_values, "drop values"},
        {limit_candidates, with_lower_limit, "lower the limit"},
        {chunk_count(values),
         [values](const multiset_instance& in, std::size_t index) {
             return values_to_zero(in, chunk_at(values, index));
         },
         "set values to 0"},
        {values, value_halved, "halve a value"},
        {2 * input.operations.size(), index_to_zero, "set an index to 0"},
        layout_reduction<multiset_instance>(),
    };
}
