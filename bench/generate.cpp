// Benchmark input generator. Every workload is a pure function of its seed and
// its size parameters, so a file regenerated on another machine is identical
// byte for byte. The text goes to standard output; one JSON line with the
// numbers the memory model needs goes to standard error.
//
//   bench_generate <workload> <seed> <parameters...>
//
//   area_random  n edges k   random connected graph (spanning tree + random
//                             edges, shuffled), k headquarters at random areas
//   area_star    n k         area 0 linked to every other area; headquarters
//                             at area 0 and k - 1 random leaves
//   area_path    n k         the path 0 - 1 - ... - n-1; k headquarters spread
//                             evenly, the first at 0 and the last at n-1
//   area_one_round n edges k
//                             k headquarters at random areas, every other area
//                             joined to a random headquarters and the rest of
//                             the edges random, shuffled: one round decides all
//   leaf_tree    depth lines every node down to depth-1 and half the nodes of
//                             the deepest level, each given once, then repeated
//                             lines up to `lines` in all, shuffled
//   leaf_tree_listed depth lines
//                             the same tree listed in depth-first order (a node
//                             before its subtree, left before right), the
//                             listing repeated up to `lines` lines
//   submatrix    n k         n x n values in -99999 .. 99999, k random queries
//   submatrix_sorted n        n x n values 1 .. n^2 row by row, a one-cell query
//                             of every cell in that order: n^2 sums already in
//                             ascending order, the signed sort's quadratic case
//   multiset     m min max limit ops
//                             m multisets of min .. max random 32-bit values in
//                             random order, ops random index pairs
//   multiset_sorted  c       one multiset of c values already in ascending
//                             order, chosen once: the sort's quadratic case
//
// The headquarters of the area workloads are distinct areas: 1 <= k <= n.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "leaf_word/heap_tree.hpp"
#include "tools/area_input.hpp"
#include "tools/multiset_input.hpp"
#include "tools/random_source.hpp"
#include "tools/submatrix_input.hpp"
#include "tools/text_out.hpp"

// The random numbers, the text writer and the area, submatrix and multiset
// inputs are suite_gen's (tools/), so both generators share one generator
// of random numbers; each workload keeps the order of its draws, and with it
// its bytes for a seed.

namespace {

void write_area(text_out& out, const area_instance& input) {
    write_area_input(out, input);
    std::fprintf(stderr, "{\"n\": %u, \"edges\": %zu, \"k\": %zu}\n", input.n, input.edges.size(),
                 input.headquarters.size());
}

void area_random(text_out& out, random_source& source, std::uint32_t n, std::uint32_t edge_count,
                 std::uint32_t k) {
    std::vector<area_edge> edges = random_connected_graph(source, n, edge_count);
    write_area(out, {n, std::move(edges), distinct_sample(source, n, k)});
}

void area_one_round(text_out& out, random_source& source, std::uint32_t n, std::uint32_t edge_count,
                    std::uint32_t k) {
    std::vector<std::uint32_t> headquarters = distinct_sample(source, n, k);
    std::vector<bool> is_headquarters(n);
    for (const std::uint32_t h : headquarters) {
        is_headquarters[h] = true;
    }
    std::vector<area_edge> edges;
    edges.reserve(edge_count > n ? edge_count : n);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!is_headquarters[i]) {
            edges.push_back({i, headquarters[random_below(source, k)]});
        }
    }
    while (edges.size() < edge_count) {
        edges.push_back({random_below(source, n), random_below(source, n)});
    }
    shuffle_pairs(edges, source);
    write_area(out, {n, std::move(edges), std::move(headquarters)});
}

void area_star(text_out& out, random_source& source, std::uint32_t n, std::uint32_t k) {
    std::vector<area_edge> edges = star_around_zero(source, n);
    std::vector<std::uint32_t> headquarters{0};
    for (std::uint32_t leaf : distinct_sample(source, n - 1, k - 1)) {
        headquarters.push_back(leaf + 1);
    }
    write_area(out, {n, std::move(edges), std::move(headquarters)});
}

void area_path(text_out& out, std::uint32_t n, std::uint32_t k) {
    area_instance input{n, {}, {}};
    input.edges.reserve(n);
    for (std::uint32_t i = 1; i < n; ++i) {
        input.edges.push_back({i - 1, i});
    }
    for (std::uint32_t i = 0; i < k; ++i) {
        const std::uint64_t spread = k == 1 ? 0 : std::uint64_t{i} * (n - 1) / (k - 1);
        input.headquarters.push_back(static_cast<std::uint32_t>(spread));
    }
    write_area(out, input);
}

void put_tree_line(text_out& out, std::uint32_t index, char label) {
    put_char(out, label);
    if (index > 1) {
        char path[heap_max_depth + 2];
        heap_path(index, path);
        put_char(out, ' ');
        put_text(out, path);
    }
    put_char(out, '\n');
}

void leaf_tree(text_out& out, random_source& source, std::uint32_t depth, std::uint32_t lines) {
    // Heap indices: the full tree down to depth - 1, then a random half of the
    // deepest level. Every node's ancestors are present, as the input needs.
    std::vector<std::uint32_t> nodes;
    const std::uint32_t deepest = 1u << depth;
    for (std::uint32_t index = 1; index < deepest; ++index) {
        nodes.push_back(index);
    }
    for (std::uint32_t index = deepest; index < 2 * deepest; ++index) {
        if (random_bit(source)) {
            nodes.push_back(index);
        }
    }
    std::vector<char> label(2 * std::size_t{deepest});
    for (std::uint32_t index : nodes) {
        label[index] = static_cast<char>('a' + random_below(source, 26));
    }
    std::vector<std::uint32_t> order = nodes;
    while (order.size() < lines) {
        order.push_back(nodes[random_below(source, static_cast<std::uint32_t>(nodes.size()))]);
    }
    shuffle(order, source);
    for (std::uint32_t index : order) {
        put_tree_line(out, index, label[index]);
    }
    std::fprintf(stderr, "{\"depth\": %u, \"nodes\": %zu, \"lines\": %zu}\n", depth, nodes.size(),
                 order.size());
}

// The node set of leaf_tree: the full tree down to depth - 1, then a random
// half of the deepest level, each with a random label.
void leaf_listed(text_out& out, random_source& source, std::uint32_t depth, std::uint32_t lines) {
    const std::uint32_t deepest = 1u << depth;
    std::vector<char> label(2 * std::size_t{deepest}, 0);
    std::size_t nodes = 0;
    for (std::uint32_t index = 1; index < 2 * deepest; ++index) {
        if (index < deepest || random_bit(source)) {
            label[index] = static_cast<char>('a' + random_below(source, 26));
            ++nodes;
        }
    }
    // Depth-first order without recursion: next node after `index` is its
    // left child if present, else the right sibling of the nearest ancestor
    // (or itself) that is a left child with a present sibling.
    std::size_t written = 0;
    while (written < lines) {
        std::uint32_t index = 1;
        while (index != 0 && written < lines) {
            put_tree_line(out, index, label[index]);
            ++written;
            if (2 * std::size_t{index} < label.size() && label[2 * index] != 0) {
                index *= 2;
                continue;
            }
            if (2 * std::size_t{index} + 1 < label.size() && label[2 * index + 1] != 0) {
                index = 2 * index + 1;
                continue;
            }
            while (index != 0 && ((index & 1) != 0 || label[index + 1] == 0)) {
                index /= 2;
            }
            if (index != 0) {
                ++index;
            }
        }
    }
    std::fprintf(stderr, "{\"depth\": %u, \"nodes\": %zu, \"lines\": %zu}\n", depth, nodes,
                 written);
}

void submatrix(text_out& out, random_source& source, std::uint32_t n, std::uint32_t k) {
    submatrix_instance input{n, std::vector<std::int32_t>(std::size_t{n} * n), {}};
    for (std::int32_t& value : input.values) {
        value = static_cast<std::int32_t>(random_below(source, 199999)) - 99999;
    }
    for (std::uint32_t i = 0; i < k; ++i) {
        input.queries.push_back(random_query(source, n));
    }
    write_submatrix_input(out, input);
    std::fprintf(stderr, "{\"n\": %u, \"k\": %u}\n", n, k);
}

void multiset(text_out& out, random_source& source, std::uint32_t m, std::uint32_t min_count,
              std::uint32_t max_count, std::uint32_t limit, std::uint32_t ops) {
    multiset_instance input{limit, {}, {}};
    std::uint64_t values = 0;
    for (std::uint32_t i = 0; i < m; ++i) {
        const std::uint32_t count = min_count + random_below(source, max_count - min_count + 1);
        values += count;
        std::vector<std::uint32_t> multiset(count);
        for (std::uint32_t& value : multiset) {
            value = static_cast<std::uint32_t>(next_random(source) >> 32);
        }
        input.multisets.push_back(std::move(multiset));
    }
    for (std::uint32_t i = 0; i < ops; ++i) {
        const std::uint32_t first = random_below(source, m);
        input.operations.push_back({first, random_below(source, m)});
    }
    write_multiset_input(out, input);
    std::fprintf(stderr, "{\"m\": %u, \"values\": %llu, \"limit\": %u, \"ops\": %u}\n", m,
                 static_cast<unsigned long long>(values), limit, ops);
}

void submatrix_sorted(text_out& out, std::uint32_t n) {
    submatrix_instance input{n, std::vector<std::int32_t>(std::size_t{n} * n), {}};
    for (std::uint32_t row = 0; row < n; ++row) {
        for (std::uint32_t col = 0; col < n; ++col) {
            input.values[std::size_t{row} * n + col] = static_cast<std::int32_t>(row * n + col + 1);
            input.queries.push_back(submatrix_query{row, col, row, col});
        }
    }
    write_submatrix_input(out, input);
    std::fprintf(stderr, "{\"n\": %u, \"k\": %u}\n", n, n * n);
}

void multiset_sorted(text_out& out, std::uint32_t count) {
    multiset_instance input{count, {std::vector<std::uint32_t>(count)}, {{0, 0}}};
    for (std::uint32_t j = 0; j < count; ++j) {
        input.multisets[0][j] = j * 7 + 3;
    }
    write_multiset_input(out, input);
    std::fprintf(stderr, "{\"m\": 1, \"values\": %u, \"limit\": %u, \"ops\": 1}\n", count, count);
}

[[noreturn]] void usage() {
    std::fputs(
        "usage: bench_generate <workload> <seed> <parameters...>\n"
        "  area_random n edges k | area_star n k | area_path n k | area_one_round n edges k\n"
        "    (1 <= k <= n)\n"
        "  leaf_tree depth lines | leaf_tree_listed depth lines\n"
        "  submatrix n k | submatrix_sorted n (n <= 46340)\n"
        "  multiset m min max limit ops | multiset_sorted count\n",
        stderr);
    std::exit(2);
}

std::uint32_t parameter(int argc, char** argv, int i, std::uint32_t least) {
    if (i >= argc) {
        usage();
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(argv[i], &end, 10);
    if (*end != '\0' || value < least || value > 0xffffffffULL) {
        std::fprintf(stderr, "bench_generate: bad parameter %s\n", argv[i]);
        std::exit(2);
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        usage();
    }
    const std::string workload = argv[1];
    random_source source = seeded_source(parameter(argc, argv, 2, 0));
    text_out out;
    out.sink = stdout;
    const auto p = [&](int i, std::uint32_t least) { return parameter(argc, argv, i, least); };
    // Every area workload puts its k headquarters at k distinct areas of n.
    const auto headquarters = [&](int i, std::uint32_t n) {
        const std::uint32_t k = p(i, 1);
        if (k > n) {
            usage();
        }
        return k;
    };
    if (workload == "area_random") {
        const std::uint32_t n = p(3, 1);
        const std::uint32_t edge_count = p(4, 0);
        area_random(out, source, n, edge_count, headquarters(5, n));
    } else if (workload == "area_star") {
        const std::uint32_t n = p(3, 2);
        area_star(out, source, n, headquarters(4, n));
    } else if (workload == "area_one_round") {
        const std::uint32_t n = p(3, 1);
        const std::uint32_t edge_count = p(4, 0);
        area_one_round(out, source, n, edge_count, headquarters(5, n));
    } else if (workload == "area_path") {
        const std::uint32_t n = p(3, 2);
        area_path(out, n, headquarters(4, n));
    } else if (workload == "leaf_tree") {
        const std::uint32_t depth = p(3, 0);
        if (depth > heap_max_depth) {
            usage();
        }
        leaf_tree(out, source, depth, p(4, 1));
    } else if (workload == "leaf_tree_listed") {
        const std::uint32_t depth = p(3, 0);
        if (depth > heap_max_depth) {
            usage();
        }
        leaf_listed(out, source, depth, p(4, 1));
    } else if (workload == "submatrix") {
        submatrix(out, source, p(3, 1), p(4, 1));
    } else if (workload == "submatrix_sorted") {
        const std::uint32_t n = p(3, 1);
        if (n > 46340) {  // n^2 values and sums within 32 signed bits
            usage();
        }
        submatrix_sorted(out, n);
    } else if (workload == "multiset") {
        const std::uint32_t m = p(3, 1);
        const std::uint32_t min_count = p(4, 0);
        multiset(out, source, m, min_count, p(5, min_count), p(6, 0), p(7, 0));
    } else if (workload == "multiset_sorted") {
        multiset_sorted(out, p(3, 1));
    } else {
        usage();
    }
    if (!flush_text(out) || std::fflush(stdout) != 0) {
        std::fputs("bench_generate: write failed\n", stderr);
        return 1;
    }
    return 0;
}
