/*
 * Builds, writes, parses and shrinks graph inputs made of areas, edge pairs and headquarters.
 * generate_area fills an area_instance for a chosen shape, write_area_input turns it into text,
 * and parse_area_input rebuilds the structure from such text so that area_reductions can offer
 * smaller variants of it. generate_area_error starts from a valid instance and spoils it, either
 * in the structure or in the written text. The random choices are drawn from the random_source the
 * caller passes in, so the order and number of draws are part of the result: moving one changes
 * what follows it.
 */
#include "tools/area_input.hpp"

#include <algorithm>
#include <array>

#include "tools/chunks.hpp"
#include "tools/error_text.hpp"
#include "tools/token_text.hpp"

namespace {

// The values index the shapes table below, and generate_area casts its shape argument to this
// type, so both lists must stay in the same order. The enum is unscoped, which lets a std::size_t
// be compared with an enumerator directly.
enum area_shape : std::size_t {
    shape_random,
    shape_path,
    shape_star,
    shape_tree,
    shape_grid,
    shape_complete,
    shape_disconnected,
    shape_many_candidates,
    shape_repeated_pairs,
    shape_self_pairs,
    shape_mixed,
    shape_errors,
};

// A complete graph has n (n - 1) / 2 edges: past this many areas, too many.
constexpr std::uint32_t complete_most_areas = 400;

// Entry i describes enumerator i of area_shape, so a new shape goes at the same position in both
// and the array size grows with it.
constexpr std::array<shape_info, 12> shapes{{
    {"random", "a random connected graph with repeated pairs and self-pairs"},
    {"path", "the path 0 - 1 - ... - n-1, one to three candidates"},
    {"star", "one area linked to every other"},
    {"tree", "a random tree"},
    {"grid", "a grid about as wide as it is high"},
    {"complete", "every area linked to every other, at most 400 areas"},
    {"disconnected", "two to four parts, the last without a headquarters"},
    {"many-candidates", "all areas but at most two are headquarters"},
    {"repeated-pairs", "a random tree, every pair given one to three times"},
    {"self-pairs", "a random connected graph with pairs a a"},
    {"mixed", "unreached parts, pairs again, self-pairs, any layout"},
    {errors_shape_name, "each breaks one rule of DIAGNOSTICS: exit status 1"},
}};

void turn_at_random(std::vector<area_edge>& edges, random_source& source) {
    for (area_edge& e : edges) {
        if (random_bit(source)) {
            std::swap(e.a, e.b);
        }
    }
}

// A spanning tree of the areas listed in `areas`, by random attachment.
void add_random_tree(std::vector<area_edge>& edges, const std::vector<std::uint32_t>& areas,
                     random_source& source) {
    // Entry i is linked to one of the i entries before it, so no cycle can arise and m areas get m
    // - 1 edges. A list of one area gets none.
    for (std::uint32_t i = 1; i < areas.size(); ++i) {
        edges.push_back({areas[i], areas[random_below(source, i)]});
    }
}

// Draws from 1 to min(n, most) distinct areas; n must be at least 1, or the draw would have an
// empty range.
std::vector<std::uint32_t> some_headquarters(random_source& source, std::uint32_t n,
                                             std::uint32_t most) {
    return distinct_sample(source, n, 1 + random_below(source, std::min(n, most)));
}

// Needs n of at least 2, since n - 1 bounds both draws of the cuts. The parts are runs of a
// shuffled order, each given its own tree, and no edge crosses from one run to another.
area_instance disconnected(std::uint32_t n, random_source& source) {
    std::vector<std::uint32_t> order = distinct_sample(source, n, n);
    // The number of parts is capped so that each has an area: n = 2 gives 2 parts, n = 3 gives 2
    // or 3, and larger n gives 2 to 4.
    const std::uint32_t parts = 2 + random_below(source, std::min<std::uint32_t>(n - 1, 3));
    // Cut points 0 < c1 < ... < n split the shuffled areas into the parts.
    std::vector<std::uint32_t> cuts = distinct_sample(source, n - 1, parts - 1);
    // The sample lies in 0 to n - 2, so adding one moves it to 1 to n - 1 and no part is empty.
    // With n = 10, a sample of 6 and 2 becomes the cuts 3 and 7, and the parts are the positions
    // 0-2, 3-6 and 7-9.
    for (std::uint32_t& cut : cuts) {
        ++cut;
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(n);
    area_instance input{n, {}, {}};
    std::uint32_t begin = 0;
    for (const std::uint32_t end : cuts) {
        add_random_tree(input.edges,
                        std::vector<std::uint32_t>(order.begin() + begin, order.begin() + end),
                        source);
        begin = end;
    }
    shuffle_pairs(input.edges, source);
    // Headquarters only in the parts before the last, so the last has none.
    const std::uint32_t reachable = cuts[cuts.size() - 2];
    for (const std::uint32_t i : some_headquarters(source, reachable, reachable)) {
        input.headquarters.push_back(order[i]);
    }
    return input;
}

}  // namespace

// A const at namespace scope would have internal linkage; the extern declaration in the header is
// what makes this one visible to other sources.
const shape_list area_shapes{shapes};

void shuffle_pairs(std::vector<area_edge>& edges, random_source& source) {
    shuffle(edges, source);
    turn_at_random(edges, source);
}

// The tree is kept whole even when edge_count is below n - 1, so the result then has more edges
// than asked for.
std::vector<area_edge> random_connected_graph(random_source& source, std::uint32_t n,
                                              std::uint32_t edge_count) {
    // A random spanning tree over a random relabelling keeps the graph connected
    // without giving low ids any structure.
    std::vector<std::uint32_t> label = distinct_sample(source, n, n);
    std::vector<area_edge> edges;
    edges.reserve(edge_count > n ? edge_count : n);
    add_random_tree(edges, label, source);
    while (edges.size() < edge_count) {
        // Both ends are drawn independently, so self-pairs and repeats of earlier pairs can occur.
        // Braced initialisers are evaluated left to right, which fixes which draw becomes a and
        // which b.
        edges.push_back({random_below(source, n), random_below(source, n)});
    }
    shuffle_pairs(edges, source);
    return edges;
}

// Each pair is turned while it is made and the shuffle comes after, the reverse of shuffle_pairs.
// Calling that function here instead would change the output for the same source.
std::vector<area_edge> star_around_zero(random_source& source, std::uint32_t n) {
    std::vector<area_edge> edges;
    edges.reserve(n);
    for (std::uint32_t i = 1; i < n; ++i) {
        edges.push_back(random_bit(source) ? area_edge{0, i} : area_edge{i, 0});
    }
    shuffle(edges, source);
    return edges;
}

// Cases that leave the switch by break share the steps below it, which add repeats or self-pairs
// for two shapes and then choose the headquarters. The path, disconnected and mixed cases return
// early because they choose their own.
area_instance generate_area(std::size_t shape, std::uint32_t size, random_source& source) {
    // A size of 0 is raised to 1, and to 2 for the disconnected shape, which cannot be split
    // otherwise.
    const std::uint32_t n = std::max<std::uint32_t>(size, shape == shape_disconnected ? 2 : 1);
    area_instance input{n, {}, {}};
    switch (static_cast<area_shape>(shape)) {
        case shape_random:
        case shape_self_pairs:
        case shape_many_candidates:
            // The tree takes n - 1 edges and the random extras number from 0 to n.
            input.edges = random_connected_graph(source, n, n - 1 + random_below(source, n + 1));
            break;
        case shape_path:
            for (std::uint32_t i = 1; i < n; ++i) {
                input.edges.push_back({i - 1, i});
            }
            turn_at_random(input.edges, source);
            input.headquarters = some_headquarters(source, n, 3);
            return input;
        case shape_star: {
            const std::uint32_t centre = random_below(source, n);
            for (std::uint32_t i = 0; i < n; ++i) {
                if (i != centre) {
                    input.edges.push_back({centre, i});
                }
            }
            shuffle_pairs(input.edges, source);
            break;
        }
        case shape_tree:
        case shape_repeated_pairs:
            input.edges = random_connected_graph(source, n, n - 1);
            break;
        case shape_grid: {
            std::uint32_t width = 1;
            // Finds the smallest width whose square reaches n, so the last row may be short. For n
            // = 10 the width is 4 and the rows are 0-3, 4-7 and 8-9.
            while (width * width < n) {
                ++width;
            }
            for (std::uint32_t i = 0; i < n; ++i) {
                // The remainder test stops a row's last area from being linked to the first of the
                // next row: with width 4, area 3 gets no edge to 4. The second test ends a short
                // last row.
                if ((i + 1) % width != 0 && i + 1 < n) {
                    input.edges.push_back({i, i + 1});
                }
                if (i + width < n) {
                    input.edges.push_back({i, i + width});
                }
            }
            shuffle_pairs(input.edges, source);
            break;
        }
        case shape_complete:
            // Lowers input.n itself and not just the edge loops, so the areas beyond the cap do
            // not exist. The cap of 400 gives 400 * 399 / 2 = 79800 edges.
            input.n = std::min(n, complete_most_areas);
            for (std::uint32_t a = 0; a < input.n; ++a) {
                for (std::uint32_t b = a + 1; b < input.n; ++b) {
                    input.edges.push_back({a, b});
                }
            }
            shuffle_pairs(input.edges, source);
            break;
        case shape_disconnected:
            return disconnected(n, source);
        case shape_mixed: {
            // Any of the rules above together: some parts may have no
            // headquarters, pairs come again or turned, areas link to
            // themselves, and every area may be a headquarters.
            input = n > 1 && random_bit(source)
                        ? disconnected(n, source)
                        : area_instance{n, random_connected_graph(source, n, n - 1), {}};
            // Taken before the loop appends anything, so repeats are copies of the original edges
            // and never of an added self-pair. With n = 1 there are no edges, and each addition is
            // a self-pair.
            const std::size_t edges = input.edges.size();
            for (std::uint32_t again = random_below(source, n + 1); again != 0; --again) {
                if (edges != 0 && random_bit(source)) {
                    const area_edge e =
                        input.edges[random_below(source, static_cast<std::uint32_t>(edges))];
                    input.edges.push_back(random_bit(source) ? e : area_edge{e.b, e.a});
                } else {
                    const std::uint32_t a = random_below(source, n);
                    input.edges.push_back({a, a});
                }
            }
            shuffle(input.edges, source);
            // Headquarters are already set when the disconnected branch was taken, and are left
            // alone so that its last part still has none.
            if (input.headquarters.empty()) {
                input.headquarters = random_bit(source) ? distinct_sample(source, n, n)
                                                        : some_headquarters(source, n, n);
            }
            input.layout = random_layout(source);
            return input;
        }
        case shape_errors:
            break;
    }
    if (shape == shape_repeated_pairs) {
        // Iterates over a copy, because push_back on input.edges may reallocate and invalidate the
        // iterators of a loop over it.
        const std::vector<area_edge> once = input.edges;
        for (const area_edge& e : once) {
            // Adds 0 to 2 further copies, each turned or not, so a pair occurs one to three times
            // in all.
            for (std::uint32_t again = random_below(source, 3); again != 0; --again) {
                input.edges.push_back(random_bit(source) ? e : area_edge{e.b, e.a});
            }
        }
        shuffle(input.edges, source);
    }
    if (shape == shape_self_pairs) {
        for (std::uint32_t loops = 1 + random_below(source, n); loops != 0; --loops) {
            const std::uint32_t a = random_below(source, n);
            input.edges.push_back({a, a});
        }
        shuffle(input.edges, source);
    }
    if (shape == shape_many_candidates) {
        // Leaves out 0 to 2 areas. The min keeps at least one candidate in small graphs: n = 2
        // leaves out at most 1, and n = 1 none.
        input.headquarters = distinct_sample(source, n, n - random_below(source, std::min(n, 3u)));
    } else {
        // Uses input.n, not n, because the complete shape may have lowered it and a headquarters
        // must be below the written count.
        input.headquarters = some_headquarters(source, input.n, input.n);
    }
    return input;
}

// Two cases need more than the smallest graph offers and fall through to a later case when n is 1,
// so a broken input still results.
std::string generate_area_error(std::uint32_t size, random_source& source) {
    area_instance input = generate_area(shape_random, size, source);
    const std::uint32_t n = input.n;
    // Gives an id from n to n + 2 when called with n, just past the valid range.
    const auto far = [&source](std::uint32_t from) { return from + random_below(source, 3); };
    switch (random_below(source, 8)) {
        case 0:
            return "";
        case 1:
            input.n = 0;
            break;
        case 2:
            input.headquarters.clear();
            break;
        case 3:
            // Grows the list to n + 1 or n + 2 entries, filling with area 0, so k exceeds n.
            input.headquarters.resize(n + 1 + random_below(source, 2), 0);
            break;
        case 4:
            // A single area may have been given no edge at all; a headquarters is then put out of
            // range instead.
            if (!input.edges.empty()) {
                area_edge& e = input.edges[random_below(
                    source, static_cast<std::uint32_t>(input.edges.size()))];
                (random_bit(source) ? e.a : e.b) = far(n);
                break;
            }
            [[fallthrough]];
        case 5:
            input.headquarters[random_below(
                source, static_cast<std::uint32_t>(input.headquarters.size()))] = far(n);
            break;
        case 6:
            // With one area a second headquarters would also make k larger than n, so that case is
            // left to the cut below.
            if (n > 1) {
                // A lone headquarters is appended again, which keeps k = 2 within n. Otherwise one
                // after the first is overwritten with the first, and k stays the same.
                if (input.headquarters.size() == 1) {
                    input.headquarters.push_back(input.headquarters[0]);
                } else {
                    input.headquarters[1 +
                                       random_below(source, static_cast<std::uint32_t>(
                                                                input.headquarters.size() - 1))] =
                        input.headquarters[0];
                }
                break;
            }
            [[fallthrough]];
        default: {
            // Cut anywhere before the last headquarters: n, 2 ids a pair, the
            // terminator, k, the headquarters.
            text_out out;
            write_area_input(out, input);
            // For 3 areas, 2 edges and 1 headquarters this is 1 + 4 + 2 + 1 + 1 = 9 tokens.
            const std::size_t tokens =
                1 + 2 * input.edges.size() + 2 + 1 + input.headquarters.size();
            return cut_after_token(out.text, 0, tokens - 1, source);
        }
    }
    text_out out;
    write_area_input(out, input);
    // A member of a local is not moved implicitly on return, so without std::move the whole text
    // would be copied.
    return std::move(out.text);
}

void write_area_input(text_out& out, const area_instance& input) {
    // The buffer may already hold text; the layout is applied from this offset on, leaving what
    // came before untouched.
    const std::size_t begin = out.text.size();
    put_line(out, {input.n});
    for (const area_edge& e : input.edges) {
        put_line(out, {e.a, e.b});
    }
    put_text(out, "-1 -1\n");
    put_line(out, {input.headquarters.size()});
    for (std::size_t i = 0; i < input.headquarters.size(); ++i) {
        put_unsigned(out, input.headquarters[i]);
        put_char(out, i + 1 == input.headquarters.size() ? '\n' : ' ');
    }
    // The layout is applied to the text in the buffer, so it takes effect only when no sink is
    // set.
    if (out.sink == nullptr) {
        apply_layout(out.text, begin, input.layout);
    }
}

std::optional<area_instance> parse_area_input(std::string_view text) {
    token_cursor cursor{text};
    const std::optional<std::uint32_t> n = next_unsigned(cursor, area_parse_limit);
    if (!n || *n == 0) {
        return std::nullopt;
    }
    area_instance input{*n, {}, {}};
    for (;;) {
        // The first token is taken as text because it may be the terminator, which is not an
        // unsigned number; it is converted further down once that is ruled out.
        const std::optional<std::string_view> first = next_token(cursor);
        if (!first) {
            return std::nullopt;
        }
        if (*first == "-1") {
            const std::optional<std::string_view> second = next_token(cursor);
            // After a first -1 any 32-bit unsigned number also ends the list, so "-1 7" is
            // accepted like "-1 -1".
            if (!second || (*second != "-1" && !token_number(*second, UINT32_MAX))) {
                return std::nullopt;
            }
            break;
        }
        const std::optional<std::uint64_t> a = token_number(*first, *n - 1);
        const std::optional<std::uint32_t> b = next_unsigned(cursor, *n - 1);
        if (!a || !b) {
            return std::nullopt;
        }
        // The narrowing loses nothing, since a was checked against n - 1, which fits 32 bits.
        input.edges.push_back({static_cast<std::uint32_t>(*a), *b});
    }
    const std::optional<std::uint32_t> k = next_unsigned(cursor, *n);
    if (!k || *k == 0) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < *k; ++i) {
        const std::optional<std::uint32_t> h = next_unsigned(cursor, *n - 1);
        if (!h) {
            return std::nullopt;
        }
        input.headquarters.push_back(*h);
    }
    // Sorting puts equal ids side by side for the duplicate check. It works on a copy because the
    // position in headquarters is the candidate number.
    std::vector<std::uint32_t> sorted = input.headquarters;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        return std::nullopt;
    }
    // Must follow the reading of the last headquarters, as the layout is taken from where the
    // cursor then stands.
    input.layout = layout_after(cursor);
    return input;
}

namespace {

// Removes the half-open id span of chunk index and closes the gap. With n = 10 and the span 4 to
// 7, areas 4, 5 and 6 go, area 8 becomes 5 and n becomes 7.
std::optional<area_instance> without_areas(const area_instance& input, std::size_t index) {
    const index_span gone = chunk_at(input.n, index);
    const auto width = static_cast<std::uint32_t>(gone.end - gone.begin);
    const auto kept = [&gone](std::uint32_t id) { return id < gone.begin || id >= gone.end; };
    // Valid for kept ids only; one inside the span would be mapped onto another area's new number.
    const auto renumbered = [&gone, width](std::uint32_t id) {
        return id < gone.begin ? id : id - width;
    };
    area_instance smaller{input.n - width, {}, {}, input.layout};
    for (const std::uint32_t h : input.headquarters) {
        if (kept(h)) {
            smaller.headquarters.push_back(renumbered(h));
        }
    }
    // Tested before the edges are copied, so a rejected reduction does not pay for them.
    if (smaller.n == 0 || smaller.headquarters.empty()) {
        return std::nullopt;
    }
    for (const area_edge& e : input.edges) {
        // An edge survives only if both its ends do, since a removed end has no new number.
        if (kept(e.a) && kept(e.b)) {
            smaller.edges.push_back({renumbered(e.a), renumbered(e.b)});
        }
    }
    return smaller;
}

// Always yields a result: the grammar allows any number of edges, including none, and n and the
// headquarters are unchanged.
std::optional<area_instance> without_edges(const area_instance& input, std::size_t index) {
    area_instance smaller = input;
    smaller.edges = without_span(input.edges, chunk_at(input.edges.size(), index));
    return smaller;
}

std::optional<area_instance> without_candidates(const area_instance& input, std::size_t index) {
    const index_span gone = chunk_at(input.headquarters.size(), index);
    // Refuses a span covering the whole list, because k must stay at least 1.
    if (gone.end - gone.begin == input.headquarters.size()) {
        return std::nullopt;
    }
    area_instance smaller = input;
    smaller.headquarters = without_span(input.headquarters, gone);
    return smaller;
}

}  // namespace

// The chunk counts are computed from this input, so the list must be built anew once a reduction
// has been taken. Each count belongs to the function beside it, whose index selects one of that
// many chunks.
reduction_list<area_instance> area_reductions(const area_instance& input) {
    return {
        {chunk_count(input.n), without_areas, "drop areas"},
        {chunk_count(input.edges.size()), without_edges, "drop edges"},
        {chunk_count(input.headquarters.size()), without_candidates, "drop candidates"},
        layout_reduction<area_instance>(),
    };
}
