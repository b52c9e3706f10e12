/*
 * Gathers what a series of inputs covered and words it as one line of text. A coverage starts in
 * empty_coverage, takes in one input per add_case call, and is turned into text by coverage_text.
 * Each input that can be measured is reduced to two numbers, a size and a reach, whose meaning
 * depends on the kind of input. measure_instance picks the numbers and measures_text picks the
 * nouns for them, so the two must agree for each family.
 */
#include "tools/coverage.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace {

// The farthest area from its nearest headquarters, in edges: the rounds the
// elections take. Areas no headquarters reaches do not count.
std::uint64_t election_rounds(const area_instance& input) {
    // Neighbour lists packed into one array: area i owns next[first[i]] up to next[first[i + 1]].
    // Degrees are counted one slot to the right so that the running sum turns them into starts.
    // With 3 areas and the edges 0-1 and 1-2, the counts 0 1 2 1 become 0 1 3 4. Endpoints must be
    // below n.
    std::vector<std::uint32_t> first(std::size_t{input.n} + 1, 0);
    for (const area_edge& e : input.edges) {
        ++first[e.a + 1];
        ++first[e.b + 1];
    }
    for (std::size_t i = 1; i < first.size(); ++i) {
        first[i] += first[i - 1];
    }
    std::vector<std::uint32_t> next(first.back());
    // A write position per area, kept apart because first must still mark the ranges for the
    // search below. In the example next becomes 1, 0 2, 1.
    std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
    for (const area_edge& e : input.edges) {
        next[filled[e.a]++] = e.b;
        next[filled[e.b]++] = e.a;
    }
    constexpr std::uint32_t unreached = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> distance(input.n, unreached);
    std::vector<std::uint32_t> queue;
    queue.reserve(input.n);
    // All headquarters enter the queue at distance 0 before the search starts, so each distance
    // found is the one to the nearest. A headquarters listed twice is only scanned twice.
    for (const std::uint32_t h : input.headquarters) {
        distance[h] = 0;
        queue.push_back(h);
    }
    std::uint64_t farthest = 0;
    // The queue grows while it is read, hence the index: a push may move the elements. With no
    // headquarters the loop does not run and the result is 0.
    for (std::size_t at = 0; at < queue.size(); ++at) {
        const std::uint32_t area = queue[at];
        farthest = std::max<std::uint64_t>(farthest, distance[area]);
        for (std::uint32_t i = first[area]; i < first[area + 1]; ++i) {
            if (distance[next[i]] == unreached) {
                distance[next[i]] = distance[area] + 1;
                queue.push_back(next[i]);
            }
        }
    }
    return farthest;
}

// "6 areas" or "1 to 6 areas"; the singular for exactly one.
std::string counted(std::uint64_t least, std::uint64_t most, const char* one, const char* many) {
    // Two 20-digit numbers and " to " take 44 characters, which leaves 55 for the noun; snprintf
    // would cut a longer one.
    char text[100];
    if (least == most) {
        std::snprintf(text, sizeof text, "%" PRIu64 " %s", most, most == 1 ? one : many);
    } else {
        std::snprintf(text, sizeof text, "%" PRIu64 " to %" PRIu64 " %s", least, most, many);
    }
    return text;
}

// "6" or "1 to 6".
std::string range(std::uint64_t least, std::uint64_t most) {
    char text[60];
    if (least == most) {
        std::snprintf(text, sizeof text, "%" PRIu64, most);
    } else {
        std::snprintf(text, sizeof text, "%" PRIu64 " to %" PRIu64, least, most);
    }
    return text;
}

std::string up_to(std::uint64_t most, const char* one, const char* many) {
    char text[100];
    std::snprintf(text, sizeof text, "up to %" PRIu64 " %s", most, most == 1 ? one : many);
    return text;
}

// There is no default label, so a compiler can warn when a new family has no case; multiset breaks
// out to the return at the end.
std::string measures_text(const tool_program& program, const coverage& c) {
    switch (program.family) {
        case input_family::area:
            return counted(c.least_size, c.most_size, "area", "areas") + ", " +
                   up_to(c.most_reach, "round", "rounds");
        case input_family::leaf:
            return "depth " + range(c.least_size, c.most_size) + ", " +
                   up_to(c.most_reach, "line", "lines");
        case input_family::submatrix:
            return (c.least_size == c.most_size ? "side " : "sides ") +
                   range(c.least_size, c.most_size) + ", " +
                   up_to(c.most_reach, "query", "queries");
        case input_family::multiset:
            break;
    }
    return counted(c.least_size, c.most_size, "multiset", "multisets") + ", " +
           up_to(c.most_reach, "operation", "operations");
}

std::string shapes_text(const tool_program& program, const std::vector<bool>& tried) {
    const shape_list shapes = program_shapes(program);
    const auto count = static_cast<std::size_t>(std::count(tried.begin(), tried.end(), true));
    char text[60];
    // The errors shape is never in the series: all the others are all.
    const std::size_t series = series_shape_count(shapes);
    // The count alone is not enough: with a series of 4 out of 5 shapes, trying 0, 1, 2 and 4 also
    // gives 4. Testing it first also keeps the range within tried, which has at least count
    // elements.
    if (count == series &&
        std::all_of(tried.begin(), tried.begin() + static_cast<std::ptrdiff_t>(series),
                    [](bool t) { return t; })) {
        std::snprintf(text, sizeof text, "all %zu shapes", count);
        return text;
    }
    std::string names;
    for (std::size_t i = 0; i < tried.size(); ++i) {
        if (tried[i]) {
            names += names.empty() ? "" : ", ";
            names += shapes[i].name;
        }
    }
    if (count == 1) {
        return "shape " + names;
    }
    // The total is the whole list, including shapes outside the series.
    std::snprintf(text, sizeof text, " (%zu of %zu)", count, shapes.size());
    return "shapes " + names + text;
}

}  // namespace

// An error_instance must not get here: it matches none of the tests, and the final std::get would
// throw. add_case returns before that.
instance_measure measure_instance(const instance& input) {
    if (const auto* area = std::get_if<area_instance>(&input)) {
        return {area->n, election_rounds(*area)};
    }
    if (const auto* leaf = std::get_if<leaf_instance>(&input)) {
        return {leaf_depth(*leaf), leaf_text_lines(*leaf)};
    }
    if (const auto* matrix = std::get_if<submatrix_instance>(&input)) {
        return {matrix->n, matrix->queries.size()};
    }
    const auto& multiset = std::get<multiset_instance>(input);
    return {multiset.multisets.size(), multiset.operations.size()};
}

// An empty shapes vector marks inputs that were not generated: add_case then ignores any shape it
// is given, and coverage_text leaves the shapes out.
coverage empty_coverage(const tool_program& program, bool generated) {
    coverage covered;
    if (generated) {
        covered.shapes.assign(program_shapes(program).size(), false);
    }
    return covered;
}

// A null input is one that could not be read as an instance; it still counts towards the inputs
// and the byte range.
void add_case(coverage& covered, const instance* input, std::uint64_t bytes,
              std::optional<std::size_t> shape) {
    if (shape && *shape < covered.shapes.size()) {
        covered.shapes[*shape] = true;
    }
    // The first input sets the least value outright, since there is no earlier one to compare
    // with. Inputs of 40 and then 12 bytes give a least of 40, then 12.
    const bool first_input = covered.inputs++ == 0;
    covered.least_bytes = first_input ? bytes : std::min(covered.least_bytes, bytes);
    covered.most_bytes = std::max(covered.most_bytes, bytes);
    if (input == nullptr) {
        ++covered.unmeasured;
        return;
    }
    if (std::holds_alternative<error_instance>(*input)) {
        return;  // bytes outside the grammar: no size to measure
    }
    const instance_measure measure = measure_instance(*input);
    // Counted apart from inputs, because the first one measured may follow others that had no
    // size.
    const bool first_measured = covered.measured++ == 0;
    covered.least_size = first_measured ? measure.size : std::min(covered.least_size, measure.size);
    covered.most_size = std::max(covered.most_size, measure.size);
    covered.most_reach = std::max(covered.most_reach, measure.reach);
}

// Joins the parts that apply, as in "all 4 shapes; 1 to 6 areas, up to 3 rounds; 12 to 40 bytes".
// The sizes appear only once something was measured, as the least size means nothing before that.
std::string coverage_text(const tool_program& program, const coverage& covered) {
    std::vector<std::string> parts;
    if (!covered.shapes.empty()) {
        parts.push_back(shapes_text(program, covered.shapes));
    }
    if (covered.measured != 0) {
        parts.push_back(measures_text(program, covered));
    }
    if (covered.unmeasured != 0) {
        char text[100];
        std::snprintf(text, sizeof text, "%" PRIu64 " file%s not in the form suite_gen writes",
                      covered.unmeasured, covered.unmeasured == 1 ? "" : "s");
        parts.emplace_back(text);
    }
    parts.push_back(counted(covered.least_bytes, covered.most_bytes, "byte", "bytes"));
    std::string text;
    for (const std::string& part : parts) {
        text += text.empty() ? "" : "; ";
        text += part;
    }
    return text;
}
