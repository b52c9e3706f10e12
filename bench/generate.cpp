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
//   multiset     m min max limit ops
//                             m multisets of min .. max random 32-bit values in
//                             random order, ops random index pairs
//   multiset_sorted  c       one multiset of c values already in ascending
//                             order, chosen once: the sort's quadratic case
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/decimal.hpp"

namespace {

// splitmix64: tiny, fast and the same everywhere, unlike the distributions of
// the standard library, whose results differ between implementations.
struct random_source {
    std::uint64_t state;
};

std::uint64_t next_random(random_source& source) {
    std::uint64_t z = (source.state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A value in 0 .. bound-1 (bound >= 1), by multiply-and-shift.
std::uint32_t random_below(random_source& source, std::uint32_t bound) {
    const std::uint64_t high = next_random(source) >> 32;
    return static_cast<std::uint32_t>((high * bound) >> 32);
}

template <class T>
void shuffle(std::vector<T>& items, random_source& source) {
    for (std::size_t i = items.size(); i > 1; --i) {
        const std::size_t j = random_below(source, static_cast<std::uint32_t>(i));
        std::swap(items[i - 1], items[j]);
    }
}

// Buffered writer for standard output with its own number formatting.
struct text_out {
    std::vector<char> buffer = std::vector<char>(1 << 20);
    std::size_t used = 0;
    std::uint64_t total = 0;
};

void flush(text_out& out) {
    if (out.used != 0 && std::fwrite(out.buffer.data(), 1, out.used, stdout) != out.used) {
        std::fputs("bench_generate: write failed\n", stderr);
        std::exit(1);
    }
    out.total += out.used;
    out.used = 0;
}

void put_char(text_out& out, char c) {
    if (out.used == out.buffer.size()) {
        flush(out);
    }
    out.buffer[out.used++] = c;
}

void put_text(text_out& out, const char* text) {
    for (; *text != '\0'; ++text) {
        put_char(out, *text);
    }
}

void put_unsigned(text_out& out, std::uint64_t value) {
    write_decimal(value, [&out](char c) { put_char(out, c); });
}

void put_signed(text_out& out, std::int64_t value) {
    if (value < 0) {
        put_char(out, '-');
        put_unsigned(out, 0 - static_cast<std::uint64_t>(value));
    } else {
        put_unsigned(out, static_cast<std::uint64_t>(value));
    }
}

// k distinct values out of 0 .. n-1 (k <= n), in random order.
std::vector<std::uint32_t> distinct_sample(random_source& source, std::uint32_t n,
                                           std::uint32_t k) {
    std::vector<std::uint32_t> all(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        all[i] = i;
    }
    for (std::uint32_t i = 0; i < k; ++i) {
        std::swap(all[i], all[i + random_below(source, n - i)]);
    }
    all.resize(k);
    return all;
}

struct edge {
    std::uint32_t a;
    std::uint32_t b;
};

// Edges in random order, each written either way round.
void shuffle_edges(std::vector<edge>& edges, random_source& source) {
    shuffle(edges, source);
    for (edge& e : edges) {
        if ((next_random(source) & 1) != 0) {
            std::swap(e.a, e.b);
        }
    }
}

void write_area_input(text_out& out, std::uint32_t n, std::vector<edge>& edges,
                      const std::vector<std::uint32_t>& headquarters) {
    put_unsigned(out, n);
    put_char(out, '\n');
    for (const edge& e : edges) {
        put_unsigned(out, e.a);
        put_char(out, ' ');
        put_unsigned(out, e.b);
        put_char(out, '\n');
    }
    put_text(out, "-1 -1\n");
    put_unsigned(out, headquarters.size());
    put_char(out, '\n');
    for (std::size_t i = 0; i < headquarters.size(); ++i) {
        put_unsigned(out, headquarters[i]);
        put_char(out, i + 1 == headquarters.size() ? '\n' : ' ');
    }
    std::fprintf(stderr, "{\"n\": %u, \"edges\": %zu, \"k\": %zu}\n", n, edges.size(),
                 headquarters.size());
}

void area_random(text_out& out, random_source& source, std::uint32_t n, std::uint32_t edge_count,
                 std::uint32_t k) {
    // A random spanning tree over a random relabelling keeps the graph connected
    // without giving low ids any structure.
    std::vector<std::uint32_t> label = distinct_sample(source, n, n);
    std::vector<edge> edges;
    edges.reserve(edge_count > n ? edge_count : n);
    for (std::uint32_t i = 1; i < n; ++i) {
        edges.push_back({label[i], label[random_below(source, i)]});
    }
    while (edges.size() < edge_count) {
        edges.push_back({random_below(source, n), random_below(source, n)});
    }
    shuffle_edges(edges, source);
    write_area_input(out, n, edges, distinct_sample(source, n, k));
}

void area_star(text_out& out, random_source& source, std::uint32_t n, std::uint32_t k) {
    std::vector<edge> edges;
    edges.reserve(n);
    for (std::uint32_t i = 1; i < n; ++i) {
        edges.push_back((next_random(source) & 1) != 0 ? edge{0, i} : edge{i, 0});
    }
    shuffle(edges, source);
    std::vector<std::uint32_t> headquarters{0};
    for (std::uint32_t leaf : distinct_sample(source, n - 1, k - 1)) {
        headquarters.push_back(leaf + 1);
    }
    write_area_input(out, n, edges, headquarters);
}

void area_one_round(text_out& out, random_source& source, std::uint32_t n, std::uint32_t edge_count,
                    std::uint32_t k) {
    const std::vector<std::uint32_t> headquarters = distinct_sample(source, n, k);
    std::vector<bool> is_headquarters(n);
    for (std::uint32_t h : headquarters) {
        is_headquarters[h] = true;
    }
    std::vector<edge> edges;
    edges.reserve(edge_count > n ? edge_count : n);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!is_headquarters[i]) {
            edges.push_back({i, headquarters[random_below(source, k)]});
        }
    }
    while (edges.size() < edge_count) {
        edges.push_back({random_below(source, n), random_below(source, n)});
    }
    shuffle_edges(edges, source);
    write_area_input(out, n, edges, headquarters);
}

void area_path(text_out& out, std::uint32_t n, std::uint32_t k) {
    std::vector<edge> edges;
    edges.reserve(n);
    for (std::uint32_t i = 1; i < n; ++i) {
        edges.push_back({i - 1, i});
    }
    std::vector<std::uint32_t> headquarters;
    for (std::uint32_t i = 0; i < k; ++i) {
        const std::uint64_t spread = k == 1 ? 0 : std::uint64_t{i} * (n - 1) / (k - 1);
        headquarters.push_back(static_cast<std::uint32_t>(spread));
    }
    write_area_input(out, n, edges, headquarters);
}

void put_tree_line(text_out& out, std::uint32_t index, char label) {
    put_char(out, label);
    int depth = 0;
    while ((index >> (depth + 1)) != 0) {
        ++depth;
    }
    if (depth > 0) {
        put_char(out, ' ');
        for (int bit = depth - 1; bit >= 0; --bit) {
            put_char(out, ((index >> bit) & 1) != 0 ? 'R' : 'L');
        }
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
        if ((next_random(source) & 1) != 0) {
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
        if (index < deepest || (next_random(source) & 1) != 0) {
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
    put_unsigned(out, n);
    put_char(out, ' ');
    put_unsigned(out, k);
    put_char(out, '\n');
    for (std::uint32_t row = 0; row < n; ++row) {
        for (std::uint32_t col = 0; col < n; ++col) {
            put_signed(out, std::int64_t{random_below(source, 199999)} - 99999);
            put_char(out, col + 1 == n ? '\n' : ' ');
        }
    }
    for (std::uint32_t i = 0; i < k; ++i) {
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
        put_unsigned(out, r1);
        put_char(out, ' ');
        put_unsigned(out, c1);
        put_char(out, ' ');
        put_unsigned(out, r2);
        put_char(out, ' ');
        put_unsigned(out, c2);
        put_char(out, '\n');
    }
    std::fprintf(stderr, "{\"n\": %u, \"k\": %u}\n", n, k);
}

void multiset(text_out& out, random_source& source, std::uint32_t m, std::uint32_t min_count,
              std::uint32_t max_count, std::uint32_t limit, std::uint32_t ops) {
    put_unsigned(out, m);
    put_char(out, ' ');
    put_unsigned(out, limit);
    put_char(out, ' ');
    put_unsigned(out, ops);
    put_char(out, '\n');
    std::uint64_t values = 0;
    for (std::uint32_t i = 0; i < m; ++i) {
        const std::uint32_t count = min_count + random_below(source, max_count - min_count + 1);
        values += count;
        put_unsigned(out, count);
        for (std::uint32_t j = 0; j < count; ++j) {
            put_char(out, ' ');
            put_unsigned(out, next_random(source) >> 32);
        }
        put_char(out, '\n');
    }
    for (std::uint32_t i = 0; i < ops; ++i) {
        put_unsigned(out, random_below(source, m));
        put_char(out, ' ');
        put_unsigned(out, random_below(source, m));
        put_char(out, '\n');
    }
    std::fprintf(stderr, "{\"m\": %u, \"values\": %llu, \"limit\": %u, \"ops\": %u}\n", m,
                 static_cast<unsigned long long>(values), limit, ops);
}

void multiset_sorted(text_out& out, std::uint32_t count) {
    put_text(out, "1 ");
    put_unsigned(out, count);
    put_text(out, " 1\n");
    put_unsigned(out, count);
    for (std::uint32_t j = 0; j < count; ++j) {
        put_char(out, ' ');
        put_unsigned(out, std::uint64_t{j} * 7 + 3);
    }
    put_text(out, "\n0 0\n");
    std::fprintf(stderr, "{\"m\": 1, \"values\": %u, \"limit\": %u, \"ops\": 1}\n", count, count);
}

[[noreturn]] void usage() {
    std::fputs(
        "usage: bench_generate <workload> <seed> <parameters...>\n"
        "  area_random n edges k | area_star n k | area_path n k | area_one_round n edges k\n"
        "  leaf_tree depth lines\n"
        "  leaf_tree_listed depth lines\n"
        "  submatrix n k | multiset m min max limit ops | multiset_sorted count\n",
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
    random_source source{parameter(argc, argv, 2, 0) * 0x100000001b3ULL + 1};
    text_out out;
    const auto p = [&](int i, std::uint32_t least) { return parameter(argc, argv, i, least); };
    if (workload == "area_random") {
        const std::uint32_t n = p(3, 1);
        area_random(out, source, n, p(4, 0), p(5, 1));
    } else if (workload == "area_star") {
        area_star(out, source, p(3, 2), p(4, 1));
    } else if (workload == "area_one_round") {
        const std::uint32_t n = p(3, 1);
        const std::uint32_t edge_count = p(4, 0);
        const std::uint32_t k = p(5, 1);
        if (k > n) {
            usage();
        }
        area_one_round(out, source, n, edge_count, k);
    } else if (workload == "area_path") {
        area_path(out, p(3, 2), p(4, 1));
    } else if (workload == "leaf_tree") {
        const std::uint32_t depth = p(3, 0);
        if (depth > 30) {
            usage();
        }
        leaf_tree(out, source, depth, p(4, 1));
    } else if (workload == "leaf_tree_listed") {
        const std::uint32_t depth = p(3, 0);
        if (depth > 30) {
            usage();
        }
        leaf_listed(out, source, depth, p(4, 1));
    } else if (workload == "submatrix") {
        submatrix(out, source, p(3, 1), p(4, 1));
    } else if (workload == "multiset") {
        const std::uint32_t m = p(3, 1);
        const std::uint32_t min_count = p(4, 0);
        multiset(out, source, m, min_count, p(5, min_count), p(6, 0), p(7, 0));
    } else if (workload == "multiset_sorted") {
        multiset_sorted(out, p(3, 1));
    } else {
        usage();
    }
    flush(out);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
