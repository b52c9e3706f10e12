// Solutions of the exercises with one fault each, as a student's program
// might have it, for the tests of suite_check: it must find every one.
//
//   faulty_solution PROGRAM FAULT < input
//
//   area_election     tie_b_higher        rule B gives a tie to the higher id
//                     crash_on_self_pair  killed by SIGSEGV on a pair a a
//                     drop_last_edge      reads one pair too few: the last
//                                         before -1 -1 is lost
//   leaf_word         stop_at_byte_255    reads through a signed char, so a
//                                         byte 255 looks like the end of input
//   leaf_word_trace   tab_as_space        the trace takes a tab for a space
//   leaf_word         reset_after_newline path letters on a line without a
//                                         label start again from the root
//   leaf_word_linked  loop_past_depth_40  never ends on a path deeper than 40
//                     first_label_kept    a second label on a line is ignored
//                     recursive_walk      walks its tree recursively on a
//                                         stack of 2 MiB, which a chain of
//                                         10^5 levels overflows (SIGSEGV)
//   submatrix_classes sums_in_32_bits     rectangle sums wrap at 32 bits
//                     direct_sums         right answers, but each rectangle summed
//                                         cell by cell: slow only on large inputs
//   multiset_merge    limit_plus_one      keeps one value more than the limit
//                     no_final_newline    the answer has no newline
//                     index_error_as_0_0  answers an index out of range with
//                                         0 0 and status 0
//                     own_index_wording   reports an index out of range in
//                                         words of its own (status 1)
//
// and faults that any program's solution may have, each around our program:
//
//   any               exit_3              answers, then exits with status 3
//                     abort               answers, then aborts (SIGABRT)
//                     extra_line          answers, then prints one more line
//                     mixed               by the input's size in bytes: a
//                                         multiple of 3 answered right, one
//                                         more exits with status 3, two more
//                                         aborts
//                     busy_loop           computes for ever
//                     sleep               waits for ever, using no CPU time
//                     endless_output      writes for ever
//
// Faults of reading and writing wrap our own program; the two of the
// algorithm are small solutions of their own, which read the inputs the tools
// generate (tokens between single spaces and newlines).
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "area_election/area_election.hpp"
#include "leaf_word/leaf_word.hpp"
#include "leaf_word/leaf_word_linked.hpp"
#include "leaf_word/leaf_word_trace.hpp"
#include "multiset_merge/multiset_merge.hpp"
#include "submatrix_classes/submatrix_classes.hpp"
#include "tests/support/memory_run.hpp"

namespace {

std::string read_all() {
    std::string text;
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) != 0) {
        text.append(buffer, got);
    }
    return text;
}

int run_on(int (*run)(console), const std::string& input) {
    memory_input cursor{input};
    return run(console{opened(open_memory_input(cursor)), stdout, stderr});
}

std::vector<std::int64_t> numbers(const std::string& text) {
    std::vector<std::int64_t> values;
    const char* at = text.c_str();
    char* end = nullptr;
    for (std::int64_t v = std::strtoll(at, &end, 10); end != at; v = std::strtoll(at, &end, 10)) {
        values.push_back(v);
        at = end;
    }
    return values;
}

// The election rounds by brute force, rule B giving a tie to the higher id.
int area_tie_b_higher(const std::string& text) {
    const std::vector<std::int64_t> v = numbers(text);
    const auto n = static_cast<std::size_t>(v[0]);
    const auto id = [&v](std::size_t i) { return static_cast<std::size_t>(v[i]); };
    std::vector<std::vector<std::size_t>> next(n);
    std::size_t at = 1;
    while (v[at] != -1) {
        next[id(at)].push_back(id(at + 1));
        next[id(at + 1)].push_back(id(at));
        at += 2;
    }
    const std::size_t k = id(at + 2);
    std::vector<long> a(n, -1), b(n, -1);
    for (std::size_t i = 0; i < k; ++i) {
        a[id(at + 3 + i)] = b[id(at + 3 + i)] = static_cast<long>(i);
    }
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<long> new_a = a, new_b = b;
        for (std::size_t area = 0; area < n; ++area) {
            std::map<long, int> votes_a, votes_b;
            for (const std::size_t other : next[area]) {
                if (a[area] == -1 && a[other] != -1) {
                    ++votes_a[a[other]];
                    ++votes_b[b[other]];
                }
            }
            if (votes_a.empty()) {
                continue;
            }
            long fewest = -1, most = -1;
            for (const auto& [c, count] : votes_a) {
                if (fewest == -1 || count <= votes_a[fewest]) {
                    fewest = c;
                }
            }
            for (const auto& [c, count] : votes_b) {
                if (most == -1 || count >= votes_b[most]) {
                    most = c;  // the fault: >= keeps the higher id
                }
            }
            new_a[area] = fewest;
            new_b[area] = most;
            changed = true;
        }
        a = new_a;
        b = new_b;
    }
    std::printf("%zu %zu\n", n, n);
    for (std::size_t c = 0; c < k; ++c) {
        std::printf("%ld %ld\n", static_cast<long>(std::count(a.begin(), a.end(), c)),
                    static_cast<long>(std::count(b.begin(), b.end(), c)));
    }
    const long unreached = std::count(a.begin(), a.end(), -1);
    if (unreached != 0) {
        std::fprintf(stderr, "area_election: %ld area%s no path to a headquarters\n", unreached,
                     unreached == 1 ? " has" : "s have");
    }
    return 0;
}

// The classes of equal sums and their trace, as our program prints them.
int print_classes(std::vector<std::int64_t>& sums, std::int64_t total) {
    const std::size_t k = sums.size();
    if (k == 0) {
        std::printf("0 0 0");
        return 0;
    }
    std::sort(sums.begin(), sums.end());
    int classes = 1, repeat = 1, largest = 1, largest_count = 1;
    for (std::size_t i = 1; i < k; ++i) {
        std::printf("Current submatrix sum: %lld\n", static_cast<long long>(sums[i]));
        if (sums[i] == sums[i - 1]) {
            if (++repeat > largest) {
                largest = repeat;
                largest_count = 1;
                std::printf("New max-sized abstraction class, max_class_count = %d\n", largest);
            } else if (repeat == largest) {
                ++largest_count;
                std::puts("New member of this max-sized abstraction class");
            }
        } else {
            ++classes;
            repeat = 1;
            if (largest == 1) {
                ++largest_count;
                std::puts("Another single element abstraction class");
            }
        }
    }
    std::printf("%d %d %lld", classes, largest_count,
                static_cast<long long>(total / static_cast<std::int64_t>(k)));
    return 0;
}

// Prefix sums, the classes of equal sums and their trace, with the sums in
// 32 bits.
int submatrix_sums_in_32_bits(const std::string& text) {
    const std::vector<std::int64_t> v = numbers(text);
    const auto n = static_cast<std::size_t>(v[0]);
    const auto k = static_cast<std::size_t>(v[1]);
    std::vector<std::int32_t> prefix((n + 1) * (n + 1), 0);
    const auto cell = [&prefix, n](std::size_t r, std::size_t c) -> std::int32_t& {
        return prefix[r * (n + 1) + c];
    };
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < n; ++c) {
            cell(r + 1, c + 1) =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(v[2 + r * n + c]) +
                                          static_cast<std::uint32_t>(cell(r, c + 1)) +
                                          static_cast<std::uint32_t>(cell(r + 1, c)) -
                                          static_cast<std::uint32_t>(cell(r, c)));
        }
    }
    std::vector<std::int64_t> sums;
    std::int64_t total = 0;
    for (std::size_t q = 0; q < k; ++q) {
        const std::int64_t* corner = &v[2 + n * n + 4 * q];
        const auto top = static_cast<std::size_t>(corner[0]);
        const auto left = static_cast<std::size_t>(corner[1]);
        const auto bottom = static_cast<std::size_t>(corner[2]) + 1;
        const auto right = static_cast<std::size_t>(corner[3]) + 1;
        const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(cell(bottom, right)) -
                                                   static_cast<std::uint32_t>(cell(top, right)) -
                                                   static_cast<std::uint32_t>(cell(bottom, left)) +
                                                   static_cast<std::uint32_t>(cell(top, left)));
        sums.push_back(sum);
        total += sum;
    }
    return print_classes(sums, total);
}

// Every rectangle summed cell by cell, in 64 bits: the right answers, at a
// cost of the rectangle's area per query instead of four table cells.
int submatrix_direct_sums(const std::string& text) {
    const std::vector<std::int64_t> v = numbers(text);
    const auto n = static_cast<std::size_t>(v[0]);
    const auto k = static_cast<std::size_t>(v[1]);
    const std::int64_t* matrix = &v[2];
    std::vector<std::int64_t> sums;
    std::int64_t total = 0;
    for (std::size_t q = 0; q < k; ++q) {
        const std::int64_t* corner = &v[2 + n * n + 4 * q];
        std::int64_t sum = 0;
        for (auto r = static_cast<std::size_t>(corner[0]); r <= static_cast<std::size_t>(corner[2]);
             ++r) {
            for (auto c = static_cast<std::size_t>(corner[1]);
                 c <= static_cast<std::size_t>(corner[3]); ++c) {
                sum += matrix[r * n + c];
            }
        }
        sums.push_back(sum);
        total += sum;
    }
    return print_classes(sums, total);
}

// The input without its last pair of areas, in the form the tools write.
std::string without_last_edge(const std::string& text) {
    const std::vector<std::int64_t> v = numbers(text);
    std::size_t end = 1;
    while (end + 1 < v.size() && v[end] != -1) {
        end += 2;
    }
    std::string kept = std::to_string(v[0]) + "\n";
    for (std::size_t at = 1; at + 2 < end; at += 2) {
        kept += std::to_string(v[at]) + " " + std::to_string(v[at + 1]) + "\n";
    }
    for (std::size_t at = end; at < v.size(); ++at) {
        kept += std::to_string(v[at]) + (at + 1 < v.size() ? " " : "\n");
    }
    return kept;
}

bool has_self_pair(const std::string& text) {
    const std::vector<std::int64_t> v = numbers(text);
    for (std::size_t at = 1; at + 1 < v.size() && v[at] != -1; at += 2) {
        if (v[at] == v[at + 1]) {
            return true;
        }
    }
    return false;
}

std::size_t deepest_path(const std::string& text) {
    std::size_t deepest = 0, path = 0;
    for (const char c : text) {
        if (c >= 'a' && c <= 'z') {
            path = 0;
        } else if (c == 'L' || c == 'R') {
            deepest = std::max(deepest, ++path);
        }
    }
    return deepest;
}

std::string with_limit_plus_one(const std::string& text) {
    const std::size_t first = text.find(' ');
    const std::size_t second = text.find(' ', first + 1);
    const unsigned long limit = std::strtoul(text.c_str() + first + 1, nullptr, 10);
    return text.substr(0, first + 1) + std::to_string(limit + 1) + text.substr(second);
}

// The input with every label after the first of its line dropped.
std::string first_labels_only(const std::string& text) {
    std::string kept;
    bool labelled = false;
    for (const char c : text) {
        const bool label = c >= 'a' && c <= 'z';
        if (!(label && labelled)) {
            kept += c;
        }
        labelled = c != '\n' && (labelled || label);
    }
    return kept;
}

// The input with the label of the line before put in front of every line
// that has path letters but no label, so that its path starts at the root.
std::string reset_after_newline(const std::string& text) {
    std::string changed;
    char label = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string row = text.substr(begin, end - begin);
        begin = end;
        char last = 0;
        for (const char c : row) {
            last = c >= 'a' && c <= 'z' ? c : last;
        }
        if (last == 0 && label != 0 && row.find_first_of("LR") != std::string::npos) {
            changed += label;
        }
        changed += row;
        label = last != 0 ? last : label;
    }
    return changed;
}

// A linked tree of the paths, walked (and freed) recursively.
struct tree_node {
    std::unique_ptr<tree_node> child[2];
};

std::size_t walk_depth(const tree_node* node) {
    volatile char frame[64];  // a frame as a real walk's locals would take
    frame[0] = 0;
    std::size_t deepest = 0;
    for (const auto& child : node->child) {
        if (child) {
            deepest = std::max(deepest, 1 + walk_depth(child.get()));
        }
    }
    return deepest + static_cast<std::size_t>(frame[0]);
}

void free_nodes(std::unique_ptr<tree_node>& node) {
    for (auto& child : node->child) {
        if (child) {
            free_nodes(child);
        }
    }
    node.reset();
}

void* recursive_walk(void* text_pointer) {
    const std::string& text = *static_cast<const std::string*>(text_pointer);
    auto root = std::make_unique<tree_node>();
    tree_node* at = nullptr;
    for (const char c : text) {
        if (c >= 'a' && c <= 'z') {
            at = root.get();
        } else if ((c == 'L' || c == 'R') && at != nullptr) {
            auto& next = at->child[c == 'R'];
            if (!next) {
                next = std::make_unique<tree_node>();
            }
            at = next.get();
        }
    }
    static_cast<void>(walk_depth(root.get()));
    free_nodes(root);
    return nullptr;
}

// Our answer, after a recursive walk on a thread with a small stack.
int with_recursive_walk(const std::string& text) {
    std::signal(SIGSEGV, SIG_DFL);  // an overflow kills, whatever a sanitizer would do
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::size_t{2} << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, recursive_walk, const_cast<std::string*>(&text)) !=
        0) {
        return 1;
    }
    pthread_join(thread, nullptr);
    return run_on(run_leaf_word_linked, text);
}

// Our answer, but 0 0 and status 0 where we report an index out of range.
int index_error_as_0_0(const std::string& text) {
    const memory_run_result ran = run_in_memory(run_multiset_merge, text);
    if (ran.status == 1 && ran.err.find("is not below the multiset count") != std::string::npos) {
        std::fputs("0 0\n", stdout);
        return 0;
    }
    std::fwrite(ran.out.data(), 1, ran.out.size(), stdout);
    std::fwrite(ran.err.data(), 1, ran.err.size(), stderr);
    return ran.status;
}

// Our answer, with an error line of its own for an index out of range.
int own_index_wording(const std::string& text) {
    const memory_run_result ran = run_in_memory(run_multiset_merge, text);
    std::fwrite(ran.out.data(), 1, ran.out.size(), stdout);
    if (ran.err.find("is not below the multiset count") != std::string::npos) {
        std::fputs("multiset_merge: index out of range\n", stderr);
    } else {
        std::fwrite(ran.err.data(), 1, ran.err.size(), stderr);
    }
    return ran.status;
}

// Our answer without the newline that ends it.
int without_final_newline(const std::string& text) {
    const memory_run_result ran = run_in_memory(run_multiset_merge, text);
    const std::size_t size = ran.out.size();
    std::fwrite(ran.out.data(), 1, size != 0 && ran.out[size - 1] == '\n' ? size - 1 : size,
                stdout);
    std::fwrite(ran.err.data(), 1, ran.err.size(), stderr);
    return ran.status;
}

int (*program_run(const std::string& program))(console) {
    if (program == "area_election") {
        return run_area_election;
    }
    if (program == "leaf_word") {
        return run_leaf_word;
    }
    if (program == "leaf_word_trace") {
        return run_leaf_word_trace;
    }
    if (program == "leaf_word_linked") {
        return run_leaf_word_linked;
    }
    if (program == "submatrix_classes") {
        return run_submatrix_classes;
    }
    if (program == "multiset_merge") {
        return run_multiset_merge;
    }
    return nullptr;
}

// The faults of any program; -1 when the fault is none of them.
int any_program_fault(int (*run)(console), const std::string& fault, const std::string& input) {
    if (fault == "exit_3") {
        static_cast<void>(run_on(run, input));
        return 3;
    }
    if (fault == "abort") {
        static_cast<void>(run_on(run, input));
        std::fflush(stdout);
        std::signal(SIGABRT, SIG_DFL);  // a sanitizer's handler would exit instead
        std::abort();
    }
    if (fault == "extra_line") {
        const int status = run_on(run, input);
        std::puts("extra");
        return status;
    }
    if (fault == "mixed") {
        return any_program_fault(run,
                                 input.size() % 3 == 0   ? "none"
                                 : input.size() % 3 == 1 ? "exit_3"
                                                         : "abort",
                                 input);
    }
    if (fault == "none") {
        return run_on(run, input);
    }
    if (fault == "busy_loop") {
        volatile std::uint64_t spin = 0;
        for (;;) {
            spin = spin + 1;
        }
    }
    if (fault == "sleep") {
        for (;;) {
            pause();
        }
    }
    if (fault == "endless_output") {
        for (;;) {
            std::fputs("0 0\n", stdout);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: faulty_solution PROGRAM FAULT < input\n", stderr);
        return 2;
    }
    const std::string program = argv[1];
    const std::string fault = argv[2];
    std::string input = read_all();
    if (int (*run)(console) = program_run(program)) {
        const int status = any_program_fault(run, fault, input);
        if (status >= 0) {
            return status;
        }
    }
    if (program == "area_election" && fault == "tie_b_higher") {
        return area_tie_b_higher(input);
    }
    if (program == "area_election" && fault == "crash_on_self_pair") {
        if (has_self_pair(input)) {
            std::signal(SIGSEGV, SIG_DFL);  // a sanitizer's handler would exit instead
            std::raise(SIGSEGV);
        }
        return run_on(run_area_election, input);
    }
    if (program == "area_election" && fault == "drop_last_edge") {
        return run_on(run_area_election, without_last_edge(input));
    }
    if (program == "leaf_word" && fault == "stop_at_byte_255") {
        return run_on(run_leaf_word, input.substr(0, input.find('\xff')));
    }
    if (program == "leaf_word" && fault == "reset_after_newline") {
        return run_on(run_leaf_word, reset_after_newline(input));
    }
    if (program == "leaf_word_linked" && fault == "first_label_kept") {
        return run_on(run_leaf_word_linked, first_labels_only(input));
    }
    if (program == "leaf_word_linked" && fault == "recursive_walk") {
        return with_recursive_walk(input);
    }
    if (program == "leaf_word_trace" && fault == "tab_as_space") {
        std::replace(input.begin(), input.end(), '\t', ' ');
        return run_on(run_leaf_word_trace, input);
    }
    if (program == "leaf_word_linked" && fault == "loop_past_depth_40") {
        while (deepest_path(input) > 40) {
            pause();
        }
        return run_on(run_leaf_word_linked, input);
    }
    if (program == "submatrix_classes" && fault == "sums_in_32_bits") {
        return submatrix_sums_in_32_bits(input);
    }
    if (program == "submatrix_classes" && fault == "direct_sums") {
        return submatrix_direct_sums(input);
    }
    if (program == "multiset_merge" && fault == "limit_plus_one") {
        return run_on(run_multiset_merge, with_limit_plus_one(input));
    }
    if (program == "multiset_merge" && fault == "index_error_as_0_0") {
        return index_error_as_0_0(input);
    }
    if (program == "multiset_merge" && fault == "own_index_wording") {
        return own_index_wording(input);
    }
    if (program == "multiset_merge" && fault == "no_final_newline") {
        return without_final_newline(input);
    }
    std::fprintf(stderr, "faulty_solution: no fault %s of %s\n", argv[2], argv[1]);
    return 2;
}
