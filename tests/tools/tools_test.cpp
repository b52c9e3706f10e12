// The parts of suite_gen and suite_check: the random numbers and the removal
// schedule, the generators and the shrinker's reductions against the
// programs themselves, the child runner, the comparison, the command lines and
// the shrinking loop.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "leaf_word/heap_tree.hpp"
#include "tools/child_process.hpp"
#include "tools/chunks.hpp"
#include "tools/coverage.hpp"
#include "tools/growth.hpp"
#include "tools/instance.hpp"
#include "tools/job_pool.hpp"
#include "tools/json_read.hpp"
#include "tools/options.hpp"
#include "tools/reference_run.hpp"
#include "tools/shrink.hpp"
#include "tools/verdict.hpp"

namespace {

// Each number of the sequential stream is compared with the one nth_random works out from the seed
// and the index alone. plan_case relies on this to give case i its seed without running through
// the cases before it. The four seeds include both ends of the 64-bit range.
TEST(RandomSource, NthRandomIsTheSeedsStream) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 12345ULL, 18446744073709551615ULL}) {
        random_source source = seeded_source(seed);
        for (std::uint64_t i = 0; i < 50; ++i) {
            EXPECT_EQ(next_random(source), nth_random(seed, i)) << seed << " " << i;
        }
    }
}

// The expected chunks come in rounds: the whole list, then chunks of half the length rounded down,
// and so on to single elements. For n = 5 the lengths are 5, 2 and 1, giving 1 + 3 + 5 = 9 chunks,
// and the last chunk of the middle round, [4, 5), is cut short at the end of the list. An empty
// list has no chunks.
TEST(Chunks, WholeListThenHalvesDownToSingleElements) {
    struct schedule {
        std::size_t n;
        std::vector<std::pair<std::size_t, std::size_t>> chunks;
    };
    const std::vector<schedule> table{
        {0, {}},
        {1, {{0, 1}}},
        {2, {{0, 2}, {0, 1}, {1, 2}}},
        {4, {{0, 4}, {0, 2}, {2, 4}, {0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {5, {{0, 5}, {0, 2}, {2, 4}, {4, 5}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
    };
    for (const schedule& s : table) {
        // The count has to match before the loop runs, or chunk_at would be asked for an index
        // past the chunks it has.
        ASSERT_EQ(chunk_count(s.n), s.chunks.size()) << s.n;
        for (std::size_t i = 0; i < s.chunks.size(); ++i) {
            const index_span span = chunk_at(s.n, i);
            EXPECT_EQ(std::make_pair(span.begin, span.end), s.chunks[i]) << s.n << " " << i;
        }
    }
}

// The reduction of a list that `what` names, applied at one place.
template <class family_instance>
std::optional<family_instance> reduced(const reduction_list<family_instance>& list,
                                       const family_instance& input, const char* what,
                                       std::size_t index) {
    // The list is searched by name and not by position, so a test keeps working when a family
    // gains a reduction. The names are plain character pointers, and wrapping one in a string_view
    // makes the comparison look at the characters and not at the addresses.
    for (const reduction<family_instance>& r : list) {
        if (std::string_view(r.what) == what) {
            // EXPECT and not ASSERT, because a fatal assertion returns nothing and cannot be used
            // in a function that returns a value.
            EXPECT_LT(index, r.count) << what;
            return r.apply(input, index);
        }
    }
    // A missing name has to fail by itself: the empty result below is also what a reduction that
    // changes nothing gives, and some callers expect exactly that.
    ADD_FAILURE() << "no reduction " << what;
    return std::nullopt;
}

// Values set to 0 a chunk at a time count through the multisets one after
// another, and a chunk already 0 is no reduction.
TEST(Reductions, SettingValuesCountsThroughTheListsAndIsNothingWhenNothingChanges) {
    // The five values 1, 0, 2, 3, 0 are numbered 0 to 4 across the lists, and the empty multiset
    // in the middle takes no number. So position 2 is the first value of the third list.
    const multiset_instance start{1, {{1, 0}, {}, {2, 3, 0}}, {{0, 2}}};
    const reduction_list<multiset_instance> list = multiset_reductions(start);
    // Copies the whole start and replaces only the values, so that the comparisons also notice a
    // reduction that touches any other field.
    const auto with_values = [&start](std::vector<std::vector<std::uint32_t>> values) {
        multiset_instance changed = start;
        changed.multisets = std::move(values);
        return std::optional<multiset_instance>(changed);
    };
    // chunk_at(5, ...): 0 is [0, 5), 2 is [2, 4), 5 is [1, 2), 8 is [4, 5).
    EXPECT_EQ(reduced(list, start, "set values to 0", 2), with_values({{1, 0}, {}, {0, 0, 0}}));
    // The chunk [0, 5) runs over the ends of the lists: values of the first and the third change
    // in one step, while the lengths stay as they were.
    EXPECT_EQ(reduced(list, start, "set values to 0", 0), with_values({{0, 0}, {}, {0, 0, 0}}));
    // Chunks 5 and 8 each hold one value that is 0 already. An unchanged input would differ in the
    // same way as before and pass for progress, so the reduction has to answer that there is
    // nothing to try.
    EXPECT_EQ(reduced(list, start, "set values to 0", 5), std::nullopt);
    EXPECT_EQ(reduced(list, start, "set values to 0", 8), std::nullopt);

    // The same rule for labels: the first line is labelled b and the second a, so chunk 2, the
    // second line alone, has nothing to change, and chunk 1 turns only the b into an a.
    const leaf_instance tree{{{'b', "", {}}, {'a', "L", {}}}};
    const reduction_list<leaf_instance> leaf_list = leaf_reductions(tree, no_depth_limit);
    // chunk_at(2, ...): 0 is [0, 2), 1 is [0, 1), 2 is [1, 2).
    EXPECT_EQ(reduced(leaf_list, tree, "set labels to a", 2), std::nullopt);
    leaf_instance labelled = tree;
    labelled.lines[0].label = 'a';
    EXPECT_EQ(reduced(leaf_list, tree, "set labels to a", 1), labelled);
}

// Each kind of reduction of each family applies to some input of the series:
// a count too low to reach it, or an `apply` that never applies, shows here.
TEST(Reductions, EveryKindAppliesToSomeGeneratedInput) {
    for (const tool_program& program : tool_programs()) {
        // Keyed by the name of the reduction and gathered over all the inputs of one program, so a
        // kind needs to apply just once in the whole series.
        std::map<std::string, bool> applied;
        // Runs over every shape of the program, the errors shape included, so the reductions
        // offered for error inputs are held to the same demand.
        for (std::size_t shape = 0; shape < program_shapes(program).size(); ++shape) {
            for (const std::uint32_t size : {1u, 3u, 6u}) {
                for (const std::uint64_t seed : {1ULL, 2ULL, 3ULL}) {
                    const instance input = generate_instance(program, shape, size, seed);
                    for (const reduction<instance>& r : reduction_facts_of(program, input).list) {
                        // Looking the name up adds it as false the first time. A reduction that is
                        // listed but never applies therefore stays in the map and fails below,
                        // instead of going unnoticed.
                        bool& any = applied[r.what];
                        // Stops trying a kind as soon as it has applied once, in this input or an
                        // earlier one, which keeps the many shapes, sizes and seeds affordable.
                        for (std::size_t i = 0; i < r.count && !any; ++i) {
                            any = r.apply(input, i).has_value();
                        }
                    }
                }
            }
        }
        for (const auto& [what, any] : applied) {
            EXPECT_TRUE(any) << program.program->name << ": " << what;
        }
    }
}

// With ten cases and a largest size of 5, each size is used twice in a row. The arguments of
// plan_case are the program, the seed of the series, the number of the case, the number of cases,
// the largest size and, if one is wanted, a fixed shape.
TEST(Plan, SizesGrowFromOneShapesTakeTurnsSeedsComeFromTheSeries) {
    const tool_program& multiset = *find_tool_program("multiset_merge");
    const std::vector<std::uint32_t> sizes{1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    for (std::uint64_t i = 0; i < sizes.size(); ++i) {
        const case_plan plan = plan_case(multiset, 9, i, sizes.size(), 5, std::nullopt);
        EXPECT_EQ(plan.size, sizes[i]);
        // The errors, last, are never in the turn.
        EXPECT_EQ(plan.shape, i % (program_shapes(multiset).size() - 1));
        // The case's own seed depends on the series seed and the case number, not on the shape or
        // the size.
        EXPECT_EQ(plan.seed, nth_random(9, i));
        // A fixed shape replaces the turn for every case.
        EXPECT_EQ(plan_case(multiset, 9, i, sizes.size(), 5, 2).shape, 2u);
    }
}

// With fewer cases than sizes, the sizes spread from 1 to the largest.
TEST(Plan, TheLastCaseHasTheLargestSize) {
    const tool_program& multiset = *find_tool_program("multiset_merge");
    // Five cases over sizes up to 1000: the values fit 1 + i * 999 / 4 rounded down, so case 1
    // gets 1 + 249 = 250 and case 4 gets 1 + 999 = 1000.
    const std::vector<std::uint32_t> sizes{1, 250, 500, 750, 1000};
    for (std::uint64_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(plan_case(multiset, 9, i, sizes.size(), 1000, std::nullopt).size, sizes[i]);
    }
    // A single case is first and last at once; it gets the largest size and not 1.
    EXPECT_EQ(plan_case(multiset, 9, 0, 1, 1000, std::nullopt).size, 1000u);
    // As many cases as sizes: the last of the seven, number 6, still gets size 7.
    EXPECT_EQ(plan_case(multiset, 9, 6, 7, 7, std::nullopt).size, 7u);
}

// Compares the two ends of the message and leaves the text between them open. The ending includes
// the newline, so a warning cut off before the end of its line does not match.
bool is_unreached_warning(std::string_view err) {
    const std::string_view end = " no path to a headquarters\n";
    return err.starts_with("area_election: ") && err.size() > end.size() && err.ends_with(end);
}

// What every input the tools hand a program must be: answered with status 0,
// with nothing on standard error but area_election's one warning line, and
// read back into the structure it was written from.
void expect_answered(const tool_program& program, const instance& input, const char* what) {
    // The text is the meeting point of the checks: the reference program answers it, and the
    // parser has to turn it back into the structure it came from. A generator, a writer and a
    // parser that disagree on the format show up here.
    const std::string text = input_text(input);
    const reference_result ours = run_reference(program, text);
    EXPECT_EQ(ours.status, 0) << what << "\n" << text << ours.err.kept();
    EXPECT_TRUE(ours.err.kept().empty() ||
                (program.family == input_family::area && is_unreached_warning(ours.err.kept())))
        << what << ": " << ours.err.kept();
    const std::optional<instance> parsed = parse_instance(program, text);
    // Fatal because the next line looks into the parsed value. It leaves only this helper, so the
    // loops that call it go on to their next input.
    ASSERT_TRUE(parsed.has_value()) << what << "\n" << text;
    EXPECT_TRUE(*parsed == input) << what << "\n" << text;
}

// The inputs here must be answered with status 0, so the errors shape is left to the next test.
// Sizes 1 and 2 are there for the degenerate structures, such as a tree or a graph of a single
// node.
TEST(Generators, EveryShapeIsAnsweredWrittenTheSameTwiceAndReadBack) {
    for (const tool_program& program : tool_programs()) {
        for (std::size_t shape = 0; shape < series_shape_count(program_shapes(program)); ++shape) {
            for (const std::uint32_t size : {1u, 2u, 3u, 6u}) {
                for (const std::uint64_t seed : {1ULL, 7ULL, 20261225ULL}) {
                    const std::string what = std::string(program.program->name) + " " +
                                             program_shapes(program)[shape].name + " size " +
                                             std::to_string(size) + " seed " + std::to_string(seed);
                    // The input is generated a second time from the same four values and compared
                    // as text. A report that names a program, shape, size and seed is of use only
                    // if they rebuild the same input.
                    const instance input = generate_instance(program, shape, size, seed);
                    EXPECT_EQ(input_text(input),
                              input_text(generate_instance(program, shape, size, seed)))
                        << what;
                    expect_answered(program, input, what.c_str());
                }
            }
        }
    }
}

// Every input of the errors shape is answered with status 1 and one line on
// standard error.
TEST(Generators, EveryErrorInputIsAnsweredWithOneErrorLine) {
    for (const tool_program& program : tool_programs()) {
        const shape_list shapes = program_shapes(program);
        // The rest of the loop takes the last shape to be the errors shape, so this is settled
        // first, for each program.
        ASSERT_TRUE(is_errors_shape(shapes, shapes.size() - 1)) << program.program->name;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            // The size goes round with the seed from 1 to 7: seed 1 gives size 2, seed 6 gives 7
            // and seed 7 gives 1 again.
            const auto size = static_cast<std::uint32_t>(1 + seed % 7);
            const std::string text =
                input_text(generate_instance(program, shapes.size() - 1, size, seed));
            const reference_result ours = run_reference(program, text);
            EXPECT_EQ(ours.status, 1) << program.program->name << "\n" << visible_text(text);
            // Counting newlines demands both that there is a message and that its line is ended:
            // an empty message or one without a newline counts 0, and two lines count 2.
            EXPECT_EQ(std::count(ours.err.kept().begin(), ours.err.kept().end(), '\n'), 1)
                << program.program->name << "\n"
                << visible_text(text) << ours.err.kept();
        }
    }
}

// The shrinker hands the candidates it makes to a user's command, so each must be as valid as the
// input it came from. A reduction that broke the format would turn a real difference into one
// about input handling.
TEST(Shrinking, EveryReductionOfAGeneratedInputIsAnsweredAndReadBack) {
    for (const tool_program& program : tool_programs()) {
        for (std::size_t shape = 0; shape < series_shape_count(program_shapes(program)); ++shape) {
            for (const std::uint32_t size : {1u, 3u}) {
                const instance input = generate_instance(program, shape, size, 5);
                const reduction_facts facts = reduction_facts_of(program, input);
                // The number i runs over the candidates of the whole input, in the numbering that
                // candidate() takes. A candidate that would change nothing comes back empty and is
                // passed over.
                for (std::size_t i = 0; i < facts.count; ++i) {
                    if (const std::optional<instance> smaller = candidate(input, facts, i)) {
                        const std::string what = std::string(program.program->name) + " " +
                                                 program_shapes(program)[shape].name +
                                                 " candidate " + std::to_string(i) + " of\n" +
                                                 input_text(input);
                        expect_answered(program, *smaller, what.c_str());
                    }
                }
            }
        }
    }
}

TEST(Parsers, TakeOtherLayoutsOfTheGrammarAndRefuseWhatLiesOutside) {
    struct parse_case {
        const char* program;
        std::string text;
        bool parsed;
    };
    // An area input is a count n, pairs of ids up to one that starts with -1, then a count of
    // headquarters and their ids. In "3 0 1 1 2 -1 -1 2 0 2" that is three areas, two edges, and
    // headquarters 0 and 2. Numbers are tried at the edge of their type: -2147483648 is taken as a
    // matrix value and 2147483648 refused. Thirty-one letters after a lone root are refused by
    // both leaf programs, though the linked one takes a chain that reaches the same depth, as
    // shown below the loop.
    const std::vector<parse_case> table{
        {"area_election", "3 0 1 1 2 -1 -1 2 0 2", true},
        {"area_election", "3\n0 1\n-1 7\n1\n0\n", true},
        {"area_election", "3\n0 3\n-1 -1\n1\n0\n", false},  // an id not below n
        {"area_election", "3\n-1 -1\n2\n0 0\n", false},     // a headquarters twice
        {"area_election", "3\n-1 -1\n0\n", false},          // no candidate
        {"area_election", "3\n\n-1 -1\n1\n0\n", false},     // two separators in a row
        {"area_election", "3\r\n-1 -1\n1\n0\n", false},     // a carriage return
        {"area_election", "3\n-1 -1\n1\n0\n5\n", true},     // bytes never read
        {"area_election", "3 0 1 -1 -1 1 0\n\r\n", true},   // one line, bytes never read
        {"area_election", "3\n-1 -1\n1\n0", true},          // no newline at the end
        {"area_election", "3\n-1 -1\n1\n0\r\n", false},     // a carriage return in a token
        {"leaf_word", "a\nbL\nc R\t\r", true},
        {"leaf_word", "a\n\n\r\nb L\n", true},   // lines of ignored bytes
        {"leaf_word", "b L\n", false},           // an unlabelled root
        {"leaf_word", "a\nb La R\n", true},      // a second label on a line
        {"leaf_word", "LR\na\nL\n\nR\n", true},  // rows going on, a lead
        {"leaf_word", "a\nLL\n", false},         // a row of two letters
        {"leaf_word", "a\n\n\n\r", true},        // an empty last row, then ignored bytes
        {"leaf_word", "a\nL\nb LL\n", false},    // a line below a row's node
        {"leaf_word", "a\nb 1L\n", false},       // ignored bytes inside a line
        {"leaf_word", "", false},
        {"leaf_word", "a\nb " + std::string(31, 'L') + "\n", false},
        {"leaf_word_linked", "a\nb " + std::string(31, 'L') + "\n", false},
        {"submatrix_classes", "1 1 -2147483648 0 0 0 0", true},
        {"submatrix_classes", "1 0\n5\n", true},
        {"submatrix_classes", "1 1\n2147483648\n0 0 0 0\n", false},
        {"submatrix_classes", "2 1\n1 2\n3 4\n0 0 2 1\n", false},
        {"submatrix_classes", "0 0\n", false},
        {"multiset_merge", "2 3 1 0 2 5 5 1 0", true},
        {"multiset_merge", "1 0 1\n0\n1 0\n", false},  // an index not below m
        {"multiset_merge", "1 0 0\n1 -1\n", false},
        {"multiset_merge", "1 4294967296 0\n0\n", false},
    };
    for (const parse_case& c : table) {
        const std::optional<instance> parsed =
            parse_instance(*find_tool_program(c.program), c.text);
        // Refused and accepted texts go through the same check. The text is printed escaped, since
        // some rows differ only in carriage returns or tabs.
        EXPECT_EQ(parsed.has_value(), c.parsed) << c.program << ": " << visible_text(c.text);
        if (parsed) {
            // Written out again, it reads back the same.
            EXPECT_EQ(parse_instance(*find_tool_program(c.program), input_text(*parsed)), parsed)
                << c.program << ": " << visible_text(c.text);
        }
    }
    // A deep path that fits only the linked build.
    std::string deep = "a\n";
    // One line for each depth, from "b L" to "b " and 31 letters, so no line skips a level and the
    // depth alone decides whether the input fits.
    for (int depth = 1; depth <= 31; ++depth) {
        deep += "b " + std::string(static_cast<std::size_t>(depth), 'L') + "\n";
    }
    // The heap-indexed build refuses depth 31 while the linked build, which has no such arrays,
    // takes it.
    EXPECT_FALSE(parse_instance(*find_tool_program("leaf_word"), deep));
    EXPECT_TRUE(parse_instance(*find_tool_program("leaf_word_linked"), deep));
}

// A chain of lines down to `depth`, each one L deeper.
std::string leaf_chain(std::size_t depth) {
    // leaf_chain(2) is "a\nb L\nb LL\n": the root, then one line for each level, so every node has
    // its parent in the input.
    std::string text = "a\n";
    for (std::size_t d = 1; d <= depth; ++d) {
        text += "b " + std::string(d, 'L') + "\n";
    }
    return text;
}

// A heap-indexed run is heavy once its arrays pass 512 MiB: at depth 27 the
// two byte arrays take 512 MiB and the label bitmap an eighth of one more.
TEST(Instances, HeavyWhereTheHeapArraysPassAQuarterOfASmallMachine) {
    const tool_program& heap = *find_tool_program("leaf_word");
    const tool_program& linked = *find_tool_program("leaf_word_linked");
    // An index of depth d needs 2 << d slots, and each of the two arrays takes a byte for a slot.
    // A lone root is charged for arrays of the starting depth, not of depth 0.
    EXPECT_EQ(leaf_heap_bytes(std::get<leaf_instance>(*parse_instance(heap, "a\n"))),
              2 * (std::uint64_t{2} << heap_initial_depth) + 8);  // one word of bits
    // At depth 26 the arrays take 2 * 128 = 256 MiB and the bitmap 16, which is 272 and under the
    // limit. At depth 27 it is 512 + 32 = 544 MiB, just over it.
    EXPECT_FALSE(heavy_instance(heap, *parse_instance(heap, leaf_chain(26))));
    EXPECT_TRUE(heavy_instance(heap, *parse_instance(heap, leaf_chain(27))));
    // At depth 30 there are 2 << 30 slots: two arrays of that many bytes make 4 << 30, and one bit
    // for each slot makes 1 << 28 bytes.
    EXPECT_EQ(leaf_heap_bytes(std::get<leaf_instance>(*parse_instance(heap, leaf_chain(30)))),
              (std::uint64_t{4} << 30) + (std::uint64_t{1} << 28));
    // The linked build is not heavy even at depth 40, because its nodes are not placed by heap
    // index and a deep path costs only its own nodes.
    EXPECT_FALSE(heavy_instance(linked, *parse_instance(linked, leaf_chain(40))));
    EXPECT_FALSE(parse_instance(heap, leaf_chain(heap_max_depth + 1)));
    // An error input stores what comes before the path that errs: a row of
    // 30 letters is stored, the 31st letter stops the run.
    EXPECT_FALSE(heavy_instance(heap, error_instance{"a\n" + std::string(31, 'L') + "\n"}));
    // The second line errs only after the row of 30 letters has been stored, so the arrays have
    // already grown to depth 30 although the run ends with an error.
    EXPECT_TRUE(heavy_instance(heap, error_instance{"a\n" + std::string(30, 'L') + "\nb LL\n"}));
    EXPECT_FALSE(heavy_instance(linked, error_instance{"a\n" + std::string(40, 'L') + "\n"}));
}

// The measures of the covered line: the size and the reach of each family,
// an area no headquarters reaches taking no part in the rounds.
TEST(Coverage, EachFamilyMeasuresItsSizeAndReach) {
    struct measure_case {
        const char* program;
        const char* text;
        std::uint64_t size;
        std::uint64_t reach;
    };
    // For an area the reach is the farthest distance from a headquarters: 3 along the path 0, 1,
    // 2, 3 from area 0. With headquarters at both ends of a path of five it is 2, at the middle.
    // The tree has a deepest path of two letters and four labelled nodes. The matrix and multiset
    // rows give the side or the number of multisets, then the number of queries.
    const std::vector<measure_case> table{
        {"area_election", "1\n-1 -1\n1\n0\n", 1, 0},
        {"area_election", "5\n0 1\n1 2\n2 3\n-1 -1\n1\n0\n", 5, 3},  // area 4 unreached
        {"area_election", "5\n0 1\n1 2\n2 3\n3 4\n-1 -1\n2\n0 4\n", 5, 2},
        {"leaf_word_linked", "a\nb L\nc LR\nd R\n", 2, 4},
        {"submatrix_classes", "2 1\n1 2\n3 4\n0 0 1 1\n", 2, 1},
        {"multiset_merge", "2 3 1\n1 7\n0\n0 1\n", 2, 1},
    };
    for (const measure_case& c : table) {
        const std::optional<instance> input = parse_instance(*find_tool_program(c.program), c.text);
        // A row that does not parse ends the test, since there would be nothing to measure.
        ASSERT_TRUE(input) << c.text;
        const instance_measure measure = measure_instance(*input);
        EXPECT_EQ(measure.size, c.size) << c.text;
        EXPECT_EQ(measure.reach, c.reach) << c.text;
    }
}

// ------------------------------------------------------------ the child runner

child_result run_shell(const char* script, std::string input, double seconds = 10,
                       std::size_t cap = 1 << 20) {
    // The limits are given in the order wall clock seconds, bytes kept of standard output, bytes
    // kept of standard error. The last is fixed at 1 KiB for these scripts.
    return run_child({"/bin/sh", "-c", script}, input, {seconds, cap, 1 << 10});
}

TEST(ChildProcess, EndsAsTheChildEnds) {
    prepare_for_children();
    struct run_case {
        const char* script;
        std::string input;
        child_end end;
        // One column serves both ends: it is read as a signal number where the child is expected
        // to die of one, and as an exit status elsewhere.
        int status_or_signal;
        std::string out;
        std::string err;
    };
    // In the SEGV row, $$ is the shell itself, the process the runner waits for; had a command
    // inside the shell crashed, the shell would have turned that into an ordinary exit status. The
    // large input is 4 MiB, far more than a pipe holds, so the writer is still busy when the
    // reader goes away, and that must not count as a failure of the run.
    const std::vector<run_case> table{
        {"cat", "a\nb", child_end::exited, 0, "a\nb", ""},
        {"cat >/dev/null; echo done; exit 3", "x", child_end::exited, 3, "done\n", ""},
        {"echo oops >&2; exit 1", "", child_end::exited, 1, "", "oops\n"},
        {"kill -SEGV $$", "", child_end::signalled, SIGSEGV, "", ""},
        // It reads nothing of a large input and exits: the writes end in EPIPE.
        {"echo early", std::string(1 << 22, 'x'), child_end::exited, 0, "early\n", ""},
        {"printf 'no newline'", "", child_end::exited, 0, "no newline", ""},
    };
    for (const run_case& c : table) {
        const child_result result = run_shell(c.script, c.input);
        EXPECT_EQ(result.end, c.end) << c.script;
        EXPECT_EQ(c.end == child_end::signalled ? result.signal : result.status, c.status_or_signal)
            << c.script;
        EXPECT_EQ(result.out.kept(), c.out) << c.script;
        EXPECT_EQ(result.err.kept(), c.err) << c.script;
    }
}

TEST(ChildProcess, TimeLimitEndsTheWholeGroup) {
    // The shell waits for sleep, and the background sleep holds the output
    // open: at the limit both are killed and the call returns.
    const child_result slow = run_shell("sleep 30 & echo started; wait", "", 0.3);
    EXPECT_EQ(slow.end, child_end::timed_out);
    // What was written before the limit is kept, so a report can show how far a slow command came.
    EXPECT_EQ(slow.out.kept(), "started\n");
}

TEST(ChildProcess, EndlessOutputIsCappedAndCounted) {
    // The runner has to go on reading once its 1000 bytes are full: the total is larger than what
    // is kept, and a command whose output went unread would block on a full pipe instead of
    // running on.
    const child_result endless = run_shell("yes", "", 0.3, 1000);
    EXPECT_EQ(endless.end, child_end::timed_out);
    EXPECT_EQ(endless.out.kept().size(), 1000u);
    EXPECT_GT(endless.out.total, 1000u);
    EXPECT_TRUE(capture_cut(endless.out));
}

TEST(ChildProcess, CommandsThatCannotStartAreToldApart) {
    // A path that does not exist gives ENOENT, and a file that exists but cannot be executed gives
    // EACCES. Both are reported apart from an exit status, so a mistyped command is not taken for
    // a program that ran and failed.
    const child_result missing = run_child({"/no/such/command"}, "", {1, 10, 10});
    EXPECT_EQ(missing.end, child_end::not_started);
    EXPECT_EQ(missing.start_error, ENOENT);
    const child_result not_a_program = run_child({"/dev/null"}, "", {1, 10, 10});
    EXPECT_EQ(not_a_program.end, child_end::not_started);
    EXPECT_EQ(not_a_program.start_error, EACCES);
}

// A run ends when the command has ended and its output is closed. A command
// that exits while a process it started holds its output open ends at the
// wall-clock limit, as what it is.
TEST(ChildProcess, OutputHeldOpenByABackgroundProcessIsToldApart) {
    prepare_for_children();
    // The shell exits at once, but the sleep has inherited its standard output, so the end of the
    // output does not come within the 2 seconds. The status 4 and the text already written are
    // kept with the result.
    const child_result held = run_shell("sleep 30 & echo early; exit 4", "", 2);
    EXPECT_EQ(held.end, child_end::output_held);
    EXPECT_EQ(held.status, 4);
    EXPECT_EQ(held.out.kept(), "early\n");
    // Closed in time, it is an ordinary end.
    const child_result closed = run_shell("sleep 0.1 & echo early", "", 10);
    EXPECT_EQ(closed.end, child_end::exited);
}

// The processes alive (not zombies) whose command line holds `marker`.
std::vector<pid_t> processes_with(const std::string& marker) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    while (const dirent* entry = proc ? readdir(proc) : nullptr) {
        const std::string name = entry->d_name;
        // Under /proc the folders named by digits alone are the processes; other entries are
        // skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string dir = "/proc/" + name;
        // The words of a command line are separated by zero bytes there, so the file is read whole
        // into a string that can hold them. A process that ends between the listing and this read
        // yields an empty text and does not match.
        std::ifstream cmdline(dir + "/cmdline", std::ios::binary);
        const std::string words{std::istreambuf_iterator<char>(cmdline), {}};
        std::ifstream stat_file(dir + "/stat");
        const std::string stat{std::istreambuf_iterator<char>(stat_file), {}};
        // The stat line gives the command's name in parentheses and then the state letter. The
        // name may itself hold spaces and parentheses, so the last closing one is the place to
        // look from.
        const std::size_t name_end = stat.rfind(')');
        // A zombie, with state Z, has ended and only waits to be reaped, so it is not counted as
        // alive.
        if (words.find(marker) != std::string::npos && name_end != std::string::npos &&
            stat.compare(name_end, 3, ") Z") != 0) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    if (proc != nullptr) {
        closedir(proc);
    }
    return found;
}

// A process that leaves the command's group and session, and no longer is
// the command's descendant, is ended with the run all the same.
TEST(ChildProcess, NothingTheCommandStartedOutlivesTheRun) {
    prepare_for_children();
    struct escape_case {
        const char* mode;
        double seconds;
        child_end end;
    };
    // The first mode must end long before its 30 seconds, as nothing holds the output. The second
    // has to wait for its limit, so that one is kept short.
    const std::vector<escape_case> table{
        {"escape", 30, child_end::exited},    // its streams on /dev/null
        {"hold", 2, child_end::output_held},  // it holds standard output open
    };
    for (const escape_case& c : table) {
        // The number of the test's own process is part of the marker, so two runs of the tests at
        // the same time do not find each other's processes.
        const std::string marker =
            std::string("tools-test-") + c.mode + "-" + std::to_string(getpid());
        const child_result run =
            run_child({HOSTILE_COMMAND, c.mode, marker}, "", {c.seconds, 1 << 10, 1 << 10});
        EXPECT_EQ(run.end, c.end) << c.mode;
        // Looked up right after run_child returns, with no grace period: ending the strays is part
        // of the call and not something that happens later.
        const std::vector<pid_t> left = processes_with(marker);
        EXPECT_TRUE(left.empty()) << c.mode << ": " << left.size() << " left";
        // Cleans up after a failure, so that a process that did survive does not outlive the test.
        for (const pid_t pid : left) {
            kill(pid, SIGKILL);
        }
    }
}

TEST(ChildProcess, LimitsOfCpuTimeWallClockAndMemory) {
    prepare_for_children();
    struct limit_case {
        std::vector<std::string> command;
        child_limits limits;
        child_end end;
        int status;
    };
    constexpr std::uint64_t mib = 1 << 20;
    // The fourth and fifth limits are CPU seconds and bytes of memory, and 0 means no limit. The
    // wall clock of 60 seconds is far above the 0.2 of CPU time, so the spinning command shows
    // which of the two stopped it. The allocation of 256 MiB is tried under 64 MiB and again
    // without a limit, so its status 3 is put down to the limit and not to the machine.
    const std::vector<limit_case> table{
        // Past the CPU time long before the wall clock.
        {{HOSTILE_COMMAND, "spin"}, {60, 1 << 10, 1 << 10, 0.2, 0}, child_end::cpu_timed_out, 0},
        // Asleep: no CPU time, stopped by the wall clock.
        {{"sleep", "30"}, {0.3, 1 << 10, 1 << 10, 0.2, 0}, child_end::timed_out, 0},
        // Its allocation fails under the limit and succeeds without one.
        {{HOSTILE_COMMAND, "allocate", "256"},
         {60, 1 << 10, 1 << 10, 0, 64 * mib},
         child_end::exited,
         3},
        {{HOSTILE_COMMAND, "allocate", "256"}, {60, 1 << 10, 1 << 10, 0, 0}, child_end::exited, 0},
    };
    for (const limit_case& c : table) {
        const child_result run = run_child(c.command, "", c.limits);
        EXPECT_EQ(run.end, c.end) << c.command[1];
        EXPECT_EQ(run.status, c.status) << c.command[1] << ": " << run.err.kept();
    }
}

// A cancelled run ends as at its time limit, however far that is.
TEST(ChildProcess, ACancelledRunEndsAtOnce) {
    // Set before the run starts, so the run has to look at the flag itself and not wait for a
    // change. The limit of 1000 seconds makes sure that nothing else can end the sleep in
    // reasonable time.
    const std::atomic<bool> cancelled{true};
    child_limits limits{1000, 10, 10};
    // The limits hold a pointer, so the flag has to live as long as the run.
    limits.cancelled = &cancelled;
    const child_result run = run_child({"/bin/sh", "-c", "exec sleep 1000"}, "", limits);
    // There is no end of its own for a cancelled run; a caller that needs to tell it from a time
    // limit has to look at its own flag.
    EXPECT_EQ(run.end, child_end::timed_out);
}

// A cancelled job frees its worker: a waiting one never starts, a running one
// is ended, and the next job runs. Once the cancelled jobs have ended, their
// inputs may go (a job reads its input where the caller keeps it).
TEST(JobPool, CancellingAJobFreesItsWorker) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/job_pool_test.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string started = std::string(folder) + "/started";
    // With sh -c, the word after the script becomes $0, which is how the path reaches touch
    // without any quoting. The file shows the test that the job is really running, and exec makes
    // the sleep the child itself.
    const std::vector<std::string> sleeper{"/bin/sh", "-c", "touch \"$0\"; exec sleep 1000",
                                           started};
    const std::vector<std::string> quick{"/bin/sh", "-c", "echo done"};
    // On the heap so that it can be freed before the pool stops. The sleeping command does not
    // read it, and at 1 MiB it does not fit into a pipe, so the run still has input left to write
    // when it is cancelled.
    auto input = std::make_unique<std::string>(std::size_t{1} << 20, 'x');
    job_pool pool;
    // With one worker the second and third jobs have to queue behind the first, which makes it
    // certain which job is running and which are waiting.
    ASSERT_EQ(start_pool(pool, 1).error, 0);
    const std::uint64_t running = submit_job(pool, {&sleeper, *input, {1000, 10, 10}, false});
    const std::uint64_t waiting = submit_job(pool, {&sleeper, *input, {1000, 10, 10}, false});
    const std::uint64_t next = submit_job(pool, {&quick, "", {1000, 10, 10}, false});
    // Asking whether the job has finished also serves as the pause of 10 milliseconds between two
    // looks at the file.
    while (access(started.c_str(), F_OK) != 0) {
        EXPECT_FALSE(job_finished(pool, running, std::chrono::milliseconds(10)));
    }
    // The waiting job is cancelled before the running one. The other way round, the freed worker
    // could pick it up before its cancellation came.
    cancel_job(pool, waiting);
    cancel_job(pool, running);
    // Must come before the input is released: cancelling only asks for the end, and a job that is
    // still being ended may yet read its input.
    wait_for_cancelled(pool);
    input.reset();
    // The third job gets its turn only if both cancelled jobs have left the single worker, so this
    // line would wait for a long time if either still held it.
    EXPECT_EQ(wait_for_job(pool, next).out.kept(), "done\n");
    // A cancelled job does not count as finished, even after it has ended.
    EXPECT_FALSE(job_finished(pool, running, std::chrono::seconds(0)));
    stop_pool(pool);
    // The file goes first, since rmdir removes only an empty folder.
    unlink(started.c_str());
    rmdir(folder);
}

// --------------------------------------------------------------- the verdict

TEST(Verdict, VisibleTextShowsWhatATerminalHides) {
    // A backslash is doubled, so that a real carriage return and the two characters \r in an
    // answer look different in a report. The text with a zero byte is given its length, because a
    // string made from the literal alone would stop in front of that byte.
    const std::vector<std::pair<std::string, std::string>> table{
        {"plain", "plain"},
        {"cr\r", "cr\\r"},
        {"a\tb", "a\\tb"},
        {"back\\slash", "back\\\\slash"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"\xff\x7f", "\\xff\\x7f"},
    };
    for (const auto& [text, shown] : table) {
        EXPECT_EQ(visible_text(text), shown);
    }
}

TEST(Verdict, FirstDifferentLineCountsANewlineAsPartOfItsLine) {
    struct line_case {
        const char* ours;
        const char* theirs;
        std::size_t line;
    };
    const std::vector<line_case> table{
        {"a\nb\n", "a\nb\n", 0},
        {"a\nb\n", "a\nc\n", 2},
        {"a\nb", "a\nb\n", 2},
        {"a\nb\n", "a\n", 2},
        {"", "x", 1},
        {"a\r\n", "a\n", 1},
    };
    for (const line_case& c : table) {
        EXPECT_EQ(first_different_line(c.ours, c.theirs), c.line) << c.ours << "|" << c.theirs;
    }
}

// Builds a run as the checker would have recorded it, with no process started. Both answers go
// through captures with the same cap, and value is stored as the signal or the status, whichever
// belongs to the given end.
case_run run_with(int our_status, const std::string& ours, child_end end, int value,
                  const std::string& theirs, std::size_t cap = 1 << 20) {
    case_run run{"input", {our_status, empty_capture(cap), empty_capture(cap), 0}, {}, 1};
    // The bytes go through capture_bytes and are not assigned, so that the count and the hash
    // cover the whole answer even where the cap keeps only its start.
    capture_bytes(run.ours.out, ours.data(), ours.size());
    run.theirs.end = end;
    run.theirs.out = empty_capture(cap);
    capture_bytes(run.theirs.out, theirs.data(), theirs.size());
    (end == child_end::signalled ? run.theirs.signal : run.theirs.status) = value;
    return run;
}

TEST(Verdict, EachRunHasOneKindOfDifference) {
    struct kind_case {
        case_run run;
        difference_kind kind;
    };
    // The order of the questions matters where several differences hold. A wrong status wins over
    // a missing output, as in the fourth row, and a time limit with the output past its cap is
    // endless output and not merely slow. In the last two rows the cap of 4 keeps "abcd" of both
    // answers, so only the hash can tell "abcdef" from "abcdeg".
    const std::vector<kind_case> table{
        {run_with(0, "1 2\n", child_end::exited, 0, "1 2\n"), difference_kind::none},
        {run_with(0, "1 2\n", child_end::exited, 0, "1 2"), difference_kind::output},
        {run_with(0, "1 2\n", child_end::exited, 1, "1 2\n"), difference_kind::status},
        {run_with(0, "1 2\n", child_end::exited, 1, ""), difference_kind::status},
        {run_with(0, "", child_end::signalled, SIGSEGV, ""), difference_kind::crash},
        {run_with(0, "x", child_end::timed_out, 0, "x"), difference_kind::too_slow},
        {run_with(0, "x", child_end::timed_out, 0, "xxxxxxxxxx", 4),
         difference_kind::endless_output},
        // It exited, but its output stayed open: a reader still waits.
        {run_with(0, "x", child_end::output_held, 0, "x"), difference_kind::too_slow},
        {run_with(0, "x", child_end::cpu_timed_out, 0, "x"), difference_kind::too_slow},
        // Past the cap the rest is compared by its count and hash.
        {run_with(0, "abcdef", child_end::exited, 0, "abcdeg", 4), difference_kind::output},
        {run_with(0, "abcdef", child_end::exited, 0, "abcdef", 4), difference_kind::none},
    };
    for (const kind_case& c : table) {
        EXPECT_EQ(classify(c.run), c.kind) << difference_name(c.kind);
    }
    // While shrinking, two crashes count as the same difference only if the signal is the same, so
    // a segmentation fault cannot turn into an abort on the way.
    EXPECT_FALSE(same_difference(run_with(0, "", child_end::signalled, SIGSEGV, ""),
                                 run_with(0, "", child_end::signalled, SIGABRT, "")));
    // Two wrong outputs count as the same whatever they say. The right answer changes with the
    // input, so asking for the same text would rule out nearly every reduction.
    EXPECT_TRUE(same_difference(run_with(0, "a", child_end::exited, 0, "b"),
                                run_with(0, "c", child_end::exited, 0, "d")));
}

// The report of a run, as write_report prints it.
std::string report_of(case_run run) {
    failure_report report{"multiset_merge", 1, 1, "f.in", std::nullopt};
    report.shrink_note = "no reduction of its 5 bytes differs in the same way";
    report.smallest = std::move(run);
    char* text = nullptr;
    std::size_t size = 0;
    // The stream writes into memory that it allocates and enlarges itself. The pointer and the
    // size are dependable only once the stream is closed, so the text is copied after fclose, and
    // the buffer is then the caller's to free.
    std::FILE* out = open_memstream(&text, &size);
    write_report(out, report);
    std::fclose(out);
    std::string written(text, size);
    std::free(text);
    return written;
}

// However long the answers and however many bytes need escaping, every line
// of a report is short and says how much of itself it left out; a long line
// is shown from a little before its first difference.
TEST(Verdict, LongLinesAreCutWithHowMuchWasLeftOut) {
    struct long_case {
        std::string ours;
        std::string theirs;
        std::vector<std::string> shown;  // lines of the report, whole
    };
    // With its last digit the line has 1000001 bytes. The first 200 are shown, which leaves
    // 999801, and the difference at column 1000001 is shown from 60 bytes before it, so 1000000 -
    // 60 = 999940 bytes are skipped.
    const std::string sevens(1'000'000, '7');
    // 5 MiB against a cap of 4 MiB: the report has to give the full length of 5242880 bytes beside
    // the 4194304 that were kept.
    const std::string ff(5 << 20, '\xff');
    const std::string tabs = "a" + std::string(100, '\t') + "b\n";
    // The limit of 200 applies to what is printed: a byte shown as \xff takes four characters, so
    // 50 bytes fill it, and 4194304 - 50 = 4194254 are left over.
    const std::string ff_shown = [] {
        std::string shown;
        for (int i = 0; i < 50; ++i) {
            shown += "\\xff";
        }
        return shown;
    }();
    // The letter a and 99 tabs of two characters each make 199. One more tab would pass 200, so
    // the cut falls in front of a whole escape and leaves out two bytes, a tab and the b.
    std::string tabs_shown;
    for (int i = 0; i < 99; ++i) {
        tabs_shown += "\\t";
    }
    const std::vector<long_case> table{
        {sevens + "1\n",
         sevens + "2\n",
         {"    " + std::string(200, '7') + "  ... (999801 more bytes on this line)",
          "first difference, line 1, column 1000001:",
          "    ours:   (999940 bytes before) ..." + std::string(60, '7') + "1",
          "    theirs: (999940 bytes before) ..." + std::string(60, '7') + "2"}},
        {"0 0\n",
         ff,
         {"    " + ff_shown + "  ... (4194254 more bytes on this line)  (no newline at end)",
          "    ... (5242880 bytes in all, the first 4194304 kept)",
          "first difference, line 1, column 1:", "    ours:   0 0",
          "    theirs: " + ff_shown +
              "  ... (4194254 more bytes on this line)  (no newline at end)"}},
        {"a\n" + tabs,
         "a\n" + tabs.substr(0, 101) + "c\n",
         {"    a" + tabs_shown + "  ... (2 more bytes on this line)",
          "first difference, line 2, column 102:"}},
        {"1 2\n", "1 3\n", {"first difference, line 1:", "    ours:   1 2", "    theirs: 1 3"}},
    };
    for (const long_case& c : table) {
        // Uses output_cap, the name the tools have for the cap, so the figures above hold for
        // answers as they are really captured.
        const std::string report =
            report_of(run_with(0, c.ours, child_end::exited, 0, c.theirs, output_cap));
        EXPECT_LT(report.size(), 4000u);
        std::vector<std::string> lines;
        // Splits the report at its newlines. The step to the next line starts from the newline
        // just found, so the loop counts on the report ending in one.
        for (std::size_t begin = 0, end; begin < report.size(); begin = end + 1) {
            end = report.find('\n', begin);
            lines.push_back(report.substr(begin, end - begin));
            // The bound leaves room for 200 characters of text and the remarks about what was left
            // out.
            EXPECT_LE(lines.back().size(), 300u) << lines.back().substr(0, 80);
        }
        // A line has to match as a whole, indentation and remarks included, so stray text on it
        // fails as well.
        for (const std::string& line : c.shown) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << line.substr(0, 120) << "\nin\n"
                << report;
        }
    }
}

TEST(Verdict, TheShrinkNoteSaysWhatChanged) {
    struct note_case {
        std::size_t original;
        std::size_t smallest;
        std::size_t steps;
        bool finished;
        const char* note;
    };
    // The wording follows three questions: whether any step was taken, whether the size changed
    // and in which direction, and whether the search ran to its end. A step may leave the size
    // alone or even add a byte, as from 9 to 10, and is then called a simplification and not a
    // shrinking. With no steps, an unfinished search must not claim that no reduction works.
    const std::vector<note_case> table{
        {63, 8, 3, true, "shrunk from 63 to 8 bytes in 3 steps"},
        {63, 8, 1, true, "shrunk from 63 to 8 bytes in 1 step"},
        {22, 22, 1, true, "simplified in 1 step, still 22 bytes"},
        {22, 22, 2, false,
         "simplified in 2 steps, still 22 bytes; stopped at the --shrink-time limit, so it may "
         "not be the smallest"},
        {9, 10, 1, true, "simplified in 1 step, from 9 to 10 bytes"},
        {9, 9, 0, true, "no reduction of its 9 bytes differs in the same way"},
        {9, 9, 0, false,
         "not shrunk: the --shrink-time limit came before any reduction of its 9 bytes was found "
         "to differ in the same way"},
    };
    for (const note_case& c : table) {
        EXPECT_EQ(shrink_note(c.original, c.smallest, c.steps, c.finished), c.note);
    }
}

// ----------------------------------------------------------- the command lines

struct arguments {
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit arguments(std::vector<std::string> given) : words(std::move(given)) {
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        // The list ends with a null pointer, as for a real main, and argc does not count it.
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
};

// Puts the tool's name in front, where a parser expects to skip it. The argument strings are gone
// when this returns, so the options have to hold copies of any text they keep.
check_options check_line(std::vector<std::string> words) {
    words.insert(words.begin(), "suite_check");
    arguments args(std::move(words));
    return parse_check_options(args.argc(), args.argv.data());
}

// The same for suite_grade, whose options wrap those of a check in judge.
grade_options grade_line(std::vector<std::string> words) {
    words.insert(words.begin(), "suite_grade");
    arguments args(std::move(words));
    return parse_grade_options(args.argc(), args.argv.data());
}

gen_options gen_line(std::vector<std::string> words) {
    words.insert(words.begin(), "suite_gen");
    arguments args(std::move(words));
    return parse_gen_options(args.argc(), args.argv.data());
}

TEST(Options, CheckCommandLines) {
    // Mixes the two ways to give a value, with = and as the next word, and puts options on both
    // sides of the program's name. Whatever follows -- belongs to the command: the second --cases
    // is passed on, and the number of cases stays 20.
    const check_options full =
        check_line({"--cases=20", "leaf_word", "--seed", "9", "--shape=chain", "--size", "4",
                    "--timeout", "0.5", "--jobs", "3", "--save", "f.in", "--shrink-time=2", "--",
                    "./mine", "--cases", "x"});
    ASSERT_EQ(full.action, tool_action::run) << full.error;
    EXPECT_STREQ(full.program->program->name, "leaf_word");
    EXPECT_EQ(full.cases, 20u);
    EXPECT_EQ(full.seed, 9u);
    EXPECT_EQ(full.shape, find_shape(leaf_shapes, "chain"));
    EXPECT_EQ(full.size, 4u);
    EXPECT_EQ(full.timeout, 0.5);
    EXPECT_EQ(full.jobs, 3u);
    EXPECT_EQ(full.save, "f.in");
    EXPECT_EQ(full.shrink_seconds, 2);
    EXPECT_EQ(full.command, (std::vector<std::string>{"./mine", "--cases", "x"}));
    // Without --save, the name of the file is made from the name of the program.
    EXPECT_EQ(check_line({"multiset_merge", "--", "m"}).save, "multiset_merge-failure.in");
    const check_options judge = check_line({"leaf_word", "--all", "--memory", "256", "--report",
                                            "r.json", "--junit=j.xml", "--no-shrink", "--", "m"});
    ASSERT_EQ(judge.action, tool_action::run) << judge.error;
    EXPECT_TRUE(judge.all);
    EXPECT_EQ(judge.memory_mib, 256u);
    EXPECT_EQ(judge.report, "r.json");
    EXPECT_EQ(judge.junit, "j.xml");
    // --no-shrink is kept as a shrinking time of 0, the same as --shrink-time 0 on the next line,
    // so the rest of the tool has one value to look at.
    EXPECT_EQ(judge.shrink_seconds, 0);
    EXPECT_EQ(check_line({"leaf_word", "--shrink-time", "0", "--", "m"}).shrink_seconds, 0);

    // The messages are compared in full, since they are what a user sees. Numbers are taken
    // strictly: nan, a leading space or tab and a negative time are refused, and control bytes in
    // the refused word are printed escaped.
    const std::vector<std::pair<std::vector<std::string>, std::string>> errors{
        {{"--", "m"},
         "no PROGRAM: name one of area_election, leaf_word, leaf_word_trace, "
         "leaf_word_linked, submatrix_classes, multiset_merge (try --help)"},
        {{"nope", "--", "m"},
         "unknown program 'nope': one of area_election, leaf_word, "
         "leaf_word_trace, leaf_word_linked, submatrix_classes, "
         "multiset_merge"},
        {{"leaf_word"}, "no COMMAND to check: give it after -- (try --help)"},
        {{"leaf_word", "./mine"},
         "one PROGRAM only, not also './mine' (the command goes after --)"},
        {{"leaf_word", "--shape", "grid", "--", "m"},
         "leaf_word has no shape 'grid': one of random, full, chain, listed, repeated, deep, "
         "noise, mixed, errors"},
        {{"leaf_word", "--size", "31", "--", "m"}, "--size for leaf_word is at most 30, not 31"},
        {{"leaf_word", "--cases", "0", "--", "m"},
         "--cases takes a whole number from 1 to 100000000, not '0'"},
        {{"leaf_word", "--seed", "-1", "--", "m"},
         "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"leaf_word", "--timeout", "0", "--", "m"},
         "--timeout takes a number of seconds above 0, at most 86400, not '0'"},
        {{"leaf_word", "--timeout", "nan", "--", "m"},
         "--timeout takes a number of seconds above 0, at most 86400, not 'nan'"},
        {{"leaf_word", "--timeout", " 1", "--", "m"},
         "--timeout takes a number of seconds above 0, at most 86400, not ' 1'"},
        {{"leaf_word", "--timeout", "\t1", "--", "m"},
         "--timeout takes a number of seconds above 0, at most 86400, not '\\t1'"},
        {{"leaf_word", "--shrink-time=\n5", "--", "m"},
         "--shrink-time takes a number of seconds from 0 to 86400, not '\\x0a5'"},
        {{"leaf_word", "--shrink-time=-0.5", "--", "m"},
         "--shrink-time takes a number of seconds from 0 to 86400, not '-0.5'"},
        {{"leaf_word", "--memory", "0", "--", "m"},
         "--memory takes a whole number from 1 to 1048576, not '0'"},
        {{"leaf_word", "--junit", "j.xml", "--", "m"}, "--report and --junit go with --all"},
        {{"leaf_word", "--growth", "--all", "--", "m"},
         "--growth takes no --all, --no-shrink or --memory"},
        {{"leaf_word", "--jobs", "1025", "--", "m"},
         "--jobs takes a whole number from 1 to 1024, not '1025'"},
        {{"leaf_word", "--bogus", "--", "m"}, "unknown option --bogus (try --help)"},
        {{"leaf_word", "-x", "--", "m"}, "unknown option -x (try --help)"},
        {{"leaf_word", "--cases"}, "option --cases needs a value (try --help)"},
        {{"leaf_word", "--help=1", "--", "m"}, "option --help takes no value (try --help)"},
        {{"leaf_word", "--inputs", "d", "--seed", "2", "--", "m"},
         "--inputs takes no --cases, --seed, --size or --shape"},
        {{"leaf_word", "--save=", "--", "m"}, "--save needs a file name"},
    };
    for (const auto& [words, error] : errors) {
        const check_options options = check_line(words);
        EXPECT_EQ(options.action, tool_action::usage_error) << error;
        EXPECT_EQ(options.error, error);
    }
    // Help is answered as soon as it is met, so the unknown option after it is not complained
    // about.
    EXPECT_EQ(check_line({"leaf_word", "--help", "--bogus"}).action, tool_action::help);
    // The version can be asked for without a program or a command.
    EXPECT_EQ(check_line({"--version"}).action, tool_action::version);
}

TEST(Options, GenCommandLines) {
    const gen_options one = gen_line({"--seed=3", "area_election", "--size", "9"});
    ASSERT_EQ(one.action, tool_action::run) << one.error;
    EXPECT_EQ(one.seed, 3u);
    EXPECT_EQ(one.size, 9u);
    // A count of 0 stands for no --count at all, when a single input is asked for.
    EXPECT_EQ(one.count, 0u);
    const gen_options set = gen_line({"multiset_merge", "--count", "5", "--out", "d"});
    EXPECT_EQ(set.action, tool_action::run) << set.error;
    EXPECT_EQ(set.out_dir, "d");
    // This tool has no command to run, so the word after -- is still read as the program.
    const gen_options after_dashes = gen_line({"--", "leaf_word"});
    EXPECT_EQ(after_dashes.action, tool_action::run) << after_dashes.error;

    // The second --shape is checked although the first was valid, and --timeout, an option of the
    // checker, is unknown here.
    const std::vector<std::pair<std::vector<std::string>, std::string>> errors{
        {{"leaf_word", "--count", "5"}, "--count and --out go together: --count C --out DIR"},
        {{"leaf_word", "--out", "d"}, "--count and --out go together: --count C --out DIR"},
        {{"leaf_word", "leaf_word"}, "one PROGRAM only, not also 'leaf_word'"},
        {{"submatrix_classes", "--size", "1001"},
         "--size for submatrix_classes is at most 1000, not 1001"},
        {{"multiset_merge", "--shape", "random", "--shape", "huge"},
         "multiset_merge has no shape 'huge': one of random, sorted, duplicates, empty, "
         "limit-0, limit-1, large-values, mixed, errors"},
        {{"leaf_word", "--timeout", "1"}, "unknown option --timeout (try --help)"},
    };
    for (const auto& [words, error] : errors) {
        const gen_options options = gen_line(words);
        EXPECT_EQ(options.action, tool_action::usage_error) << error;
        EXPECT_EQ(options.error, error);
    }
}

// ------------------------------------------------------------ the shrinking

// A runner whose runs answer through `answer` as soon as they are finished,
// and that records what the shrinker does with them. A slow runner's runs
// never end while the shrinker waits a while, so it runs ahead as far as its
// window lets it; a fast one's have always ended.
struct fake_runs {
    // Called when a run is finished and not when it is started, so a run that gets dropped never
    // computes an answer.
    std::function<case_run(const std::string&)> answer;
    bool slow = false;
    std::size_t cut_from = SIZE_MAX;  // the runs from this one on are cut short by the deadline
    std::map<std::uint64_t, std::string> out{};  // started, neither finished nor dropped
    // Also the next ticket: runs are numbered 0, 1, 2 in the order they are started.
    std::size_t started = 0;
    std::size_t dropped = 0;
    // The highest number of runs that were out at the same moment, to be held against the window.
    std::size_t most_out = 0;
};

// The four functions keep a reference to runs, so it has to outlive the runner and can be
// inspected once the shrinker is done.
shrink_runner fake_runner(fake_runs& runs) {
    shrink_runner runner;
    runner.start = [&runs](const std::string& input) {
        runs.out.emplace(runs.started, input);
        runs.most_out = std::max(runs.most_out, runs.out.size());
        return std::uint64_t{runs.started++};
    };
    // Answers at once and ignores both the ticket and the time to wait, so a slow runner can be
    // imitated without the test being slow.
    runner.ended = [&runs](std::uint64_t, std::chrono::duration<double>) { return !runs.slow; };
    runner.finish = [&runs](std::uint64_t ticket) -> std::optional<case_run> {
        // at() throws for a ticket that is not out, so finishing a run twice, or after dropping
        // it, ends the test.
        const std::string input = runs.out.at(ticket);
        runs.out.erase(ticket);
        // No result means that the deadline cut the run short. The ticket is removed all the same,
        // so it counts as finished and not as left behind.
        if (ticket >= runs.cut_from) {
            return std::nullopt;
        }
        return runs.answer(input);
    };
    runner.drop = [&runs](std::uint64_t ticket) {
        // Exactly one entry has to go: dropping a run that was already finished or dropped would
        // erase none.
        EXPECT_EQ(runs.out.erase(ticket), 1u);
        ++runs.dropped;
    };
    return runner;
}

// A command that differs from ours whenever the input has at least three
// edges: the smallest such input has three edges and one candidate.
case_run differs_with_three_edges(const std::string& input) {
    // Taken apart without a check, because the shrinker may only try inputs that still parse.
    const area_instance parsed = *parse_area_input(input);
    case_run run = run_with(0, "ours\n", child_end::exited, 0,
                            parsed.edges.size() >= 3 ? "theirs\n" : "ours\n");
    // run_with fills in a placeholder for the input, and the shrinking tests read the real one
    // from the result.
    run.input = input;
    return run;
}

const auto no_progress = [](std::size_t, std::size_t) {};

// The starting input is answered directly and not through the runner, so it is missing from the
// counts of started runs.
shrink_result shrink_with(fake_runs& runs, const instance& start, std::size_t most_ahead,
                          std::chrono::steady_clock::time_point deadline) {
    const tool_program& area = *find_tool_program("area_election");
    return shrink_failure(area, start, runs.answer(input_text(start)), most_ahead, deadline,
                          fake_runner(runs), no_progress);
}

// A function and not a constant, so that each use lies an hour from its own moment, however long
// the earlier shrinks took.
const auto far_away = [] { return std::chrono::steady_clock::now() + std::chrono::hours(1); };

// Whatever the window, the shrinker takes the reductions one alone would: it
// runs ahead only when runs are slow, never more than its window at once, and
// every run it starts is either finished or dropped. Each success costs at
// most a window of runs ahead.
TEST(Shrinking, TheResultIsTheOneAloneWouldFindWithABoundOnTheRunsAhead) {
    const tool_program& area = *find_tool_program("area_election");
    for (const std::size_t shape : {0u, 1u}) {  // a random graph, a long path
        const instance start = generate_instance(area, shape, shape == 0 ? 300 : 3000, 4);
        // The baseline: with a window of one there is nothing to run ahead, so no run is dropped
        // and the number started is the number that plain trial one after another needs.
        fake_runs alone{differs_with_three_edges};
        const shrink_result expected = shrink_with(alone, start, 1, far_away());
        ASSERT_TRUE(expected.finished);
        EXPECT_EQ(alone.dropped, 0u);
        EXPECT_EQ(alone.most_out, 1u);
        const area_instance smallest = *parse_area_input(expected.run.input);
        EXPECT_EQ(smallest.edges.size(), 3u);
        EXPECT_EQ(smallest.headquarters.size(), 1u);
        // The windows run from the smallest that can run ahead to one far larger than usual, each
        // with runs that end at once and with runs that seem not to end.
        for (const std::size_t most_ahead : {2u, 5u, 15u, 64u}) {
            for (const bool slow : {false, true}) {
                fake_runs runs{differs_with_three_edges, slow};
                const shrink_result shrunk = shrink_with(runs, start, most_ahead, far_away());
                const std::string what = "shape " + std::to_string(shape) + ", " +
                                         std::to_string(most_ahead) +
                                         (slow ? " ahead, slow" : " ahead");
                EXPECT_TRUE(shrunk.finished) << what;
                EXPECT_EQ(shrunk.run.input, expected.run.input) << what;
                EXPECT_EQ(shrunk.run.input, input_text(shrunk.smallest)) << what;
                EXPECT_EQ(shrunk.steps, expected.steps) << what;
                EXPECT_TRUE(runs.out.empty()) << what;
                // With fast runs the shrinker has no reason to start a second one before it has
                // the answer of the first.
                EXPECT_LE(runs.most_out, slow ? most_ahead : 1u) << what;
                // What was started and not dropped was finished, and that has to be the same
                // number as for the baseline: running ahead may waste runs, but adds none whose
                // verdict is used.
                EXPECT_EQ(runs.started - runs.dropped, alone.started) << what;
                // A success makes the runs ahead of it useless, since they reduced the old input.
                // With a window of 5 that is at most 4 for each step.
                EXPECT_LE(runs.dropped, expected.steps * (most_ahead - 1)) << what;
                if (!slow) {
                    EXPECT_EQ(runs.started, alone.started) << what;
                }
            }
        }
    }
}

// A deadline that has passed stops the shrinking before any run: the input
// stays as it was and the result says it did not finish, so the report does
// not call it the smallest.
TEST(Shrinking, APassedDeadlineRunsNothingAndSaysSo) {
    const tool_program& area = *find_tool_program("area_election");
    const instance start = generate_instance(area, 0, 12, 4);
    fake_runs runs{differs_with_three_edges, true};
    // The deadline is the present moment, so it has passed by the time the shrinker looks at its
    // clock.
    const shrink_result shrunk = shrink_with(runs, start, 4, std::chrono::steady_clock::now());
    EXPECT_FALSE(shrunk.finished);
    EXPECT_EQ(shrunk.steps, 0u);
    EXPECT_EQ(runs.started, 0u);
    EXPECT_EQ(shrunk.run.input, input_text(start));
}

// A run the deadline cut short says nothing of its input, even where its
// answer would look like the same difference: the shrinking stops there with
// the case it had, and drops the runs ahead.
TEST(Shrinking, ARunTheDeadlineCutShortIsNoVerdict) {
    const tool_program& area = *find_tool_program("area_election");
    const instance start = generate_instance(area, 1, 200, 4);
    fake_runs alone{differs_with_three_edges};
    const shrink_result whole = shrink_with(alone, start, 1, far_away());
    // The full search needs several steps, so that stopping early can show as fewer of them.
    ASSERT_GT(whole.steps, 2u);
    for (const bool slow : {false, true}) {
        // Tickets 0, 1 and 2 get an answer and ticket 3 is the first one cut short.
        fake_runs runs{differs_with_three_edges, slow, 3};
        const shrink_result shrunk = shrink_with(runs, start, 8, far_away());
        EXPECT_FALSE(shrunk.finished);
        EXPECT_LT(shrunk.steps, whole.steps);
        EXPECT_TRUE(runs.out.empty());
        // Four runs are finished, the three with an answer and the one cut short. Anything started
        // beyond them was dropped, with none left out.
        EXPECT_EQ(runs.started - runs.dropped, 4u);
    }
}

TEST(Shrinking, ARunEndsNoLaterThanTheDeadline) {
    const auto now = std::chrono::steady_clock::now();
    // The result is the smaller of the run's own limit and the time left, and not below 0. A limit
    // of 3 seconds with 500 milliseconds left becomes 0.5, while 0.25 stays as it is; a deadline
    // 200 milliseconds ago gives 0 and not a negative time.
    const std::vector<std::tuple<double, std::chrono::milliseconds, double>> table{
        {3, std::chrono::milliseconds(10'000), 3},    {3, std::chrono::milliseconds(500), 0.5},
        {0.25, std::chrono::milliseconds(500), 0.25}, {3, std::chrono::milliseconds(0), 0},
        {3, std::chrono::milliseconds(-200), 0},
    };
    for (const auto& [limit, left, expected] : table) {
        // The present moment is passed in and not read inside, so the expected numbers do not
        // depend on how fast the test runs.
        EXPECT_NEAR(limit_before(limit, now + left, now), expected, 1e-9) << limit;
    }
}

}  // namespace

TEST(Options, GradeCommandLines) {
    // Submissions may stand between the options, and after -- even a word that starts with dashes
    // is one, so "--z" is the third operand.
    const grade_options full = grade_line({"leaf_word", "a/x", "--out", "g", "--memory=64",
                                           "--timeout", "2", "y", "--jobs", "2", "--", "--z"});
    ASSERT_EQ(full.action, tool_action::run) << full.error;
    EXPECT_STREQ(full.judge.program->program->name, "leaf_word");
    // Grading runs all the cases without being told to with --all.
    EXPECT_TRUE(full.judge.all);
    EXPECT_EQ(full.judge.memory_mib, 64u);
    EXPECT_EQ(full.judge.timeout, 2.0);
    EXPECT_EQ(full.judge.jobs, 2u);
    EXPECT_EQ(full.out_dir, "g");
    EXPECT_EQ(full.operands, (std::vector<std::string>{"a/x", "y", "--z"}));
    // The command stays empty at this point: the words given are submissions to grade, not one
    // command line.
    EXPECT_TRUE(full.judge.command.empty());

    // With --summary there is no program to name, so the first plain word is already a folder of
    // reports.
    const grade_options summary = grade_line({"--summary", "p1", "p2", "--out", "c"});
    ASSERT_EQ(summary.action, tool_action::run) << summary.error;
    EXPECT_TRUE(summary.summary);
    EXPECT_EQ(summary.operands, (std::vector<std::string>{"p1", "p2"}));

    // The options of a check are not all taken over: --save belongs to a single check and is
    // unknown here, and --summary refuses a --seed because it runs nothing.
    const std::vector<std::pair<std::vector<std::string>, std::string>> errors{
        {{"leaf_word", "a"}, "no --out DIR for the reports (try --help)"},
        {{"leaf_word", "--out", "g"}, "no SUBMISSION to grade (try --help)"},
        {{"--summary", "--seed", "3", "p"}, "--summary takes only --out and the report folders"},
        {{"--summary"}, "--summary needs at least one folder of reports (try --help)"},
        {{"leaf_word", "--save", "f", "--out", "g", "a"}, "unknown option --save (try --help)"},
    };
    for (const auto& [words, error] : errors) {
        const grade_options options = grade_line(words);
        EXPECT_EQ(options.action, tool_action::usage_error) << error;
        EXPECT_EQ(options.error, error);
    }
}

TEST(Growth, TheFitFindsTheExponentOfExactPowers) {
    for (const double exponent : {0.5, 1.0, 2.0, 3.0}) {
        std::vector<growth_sample> samples;
        for (double size = 100; size <= 1600; size *= 2) {
            // Times that are an exact power of the size lie on a straight line when both are taken
            // as logarithms, and the slope is the exponent. The constant 1e-6 shifts the line and
            // must not change the slope.
            samples.push_back({size, 1e-6 * std::pow(size, exponent)});
        }
        // A shortest time of 0 leaves no sample out, so all five sizes from 100 to 1600 take part,
        // numbers 0 to 4.
        const std::optional<growth_fit> fit = fit_growth(samples, 0);
        ASSERT_TRUE(fit);
        EXPECT_NEAR(fit->exponent, exponent, 1e-9);
        EXPECT_EQ(fit->points, 5u);
        EXPECT_EQ(fit->first, 0u);
        EXPECT_EQ(fit->last, 4u);
    }
}

TEST(Growth, TheFitLeavesOutTimesTooShortToMeasure) {
    // A process start of a millisecond at the small sizes, n^2 above it.
    const std::vector<growth_sample> samples{
        {10, 0.001}, {20, 0.001}, {40, 0.004}, {80, 0.016}, {160, 0.064}};
    // The two samples of a millisecond lie under the limit of 0.002 and are dropped. The rest grow
    // from 0.004 to 0.016 to 0.064, four times for each doubling, which is exponent 2. Had the
    // flat start been kept, the slope would come out too low.
    const std::optional<growth_fit> fit = fit_growth(samples, 0.002);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->exponent, 2.0, 1e-9);
    EXPECT_EQ(fit->points, 3u);
    EXPECT_EQ(fit->first, 2u);
    EXPECT_EQ(fit->last, 4u);
    // A slope needs two different sizes. One sample, or two at the same size, gives no fit and not
    // a made-up exponent.
    EXPECT_FALSE(fit_growth(samples, 0.02));                                  // one sample left
    EXPECT_FALSE(fit_growth(std::vector<growth_sample>{{5, 1}, {5, 2}}, 0));  // one size
}

TEST(Growth, TooFastNeedsBothTheMarginAndTheRatio) {
    // A fit holds the exponent, the number of points and the first and last sample used. The calls
    // below pass our fit and theirs, then our time and theirs.
    const growth_fit linear{1.0, 3, 0, 2};
    const growth_fit quadratic{2.0, 3, 0, 2};
    const growth_fit a_bit_more{1.4, 3, 0, 2};
    // Both conditions hold: the exponents are 1 apart, and 0.1 seconds is ten times ours. With
    // 0.02 the time is only twice ours, and an exponent of 1.4 against 1.0 can still come from
    // noise in the measurement.
    EXPECT_TRUE(grows_too_fast(linear, quadratic, 0.01, 0.1));
    EXPECT_FALSE(grows_too_fast(linear, quadratic, 0.01, 0.02));  // not past 3 times ours
    EXPECT_FALSE(grows_too_fast(linear, a_bit_more, 0.01, 0.1));  // within the margin
    // Growing more slowly than ours is no fault, however far apart the exponents are.
    EXPECT_FALSE(grows_too_fast(quadratic, linear, 0.1, 0.01));
}

TEST(Growth, SizesDoubleOverASixteenfoldRangeAndEveryDefaultShapeExists) {
    // The sizes are a sixteenth, an eighth, a quarter, a half and the whole of the largest,
    // rounded down: for 20 that is 1.25 and 2.5, so 1 and 2, then 5, 10 and 20.
    EXPECT_EQ(growth_sizes(16), (std::array<std::uint32_t, 5>{1, 2, 4, 8, 16}));
    EXPECT_EQ(growth_sizes(20), (std::array<std::uint32_t, 5>{1, 2, 5, 10, 20}));
    for (const tool_program& program : tool_programs()) {
        const growth_default chosen = growth_default_of(program);
        // The default shape is kept as a name, so a shape that was renamed in its list would be
        // noticed only here or by a user.
        EXPECT_TRUE(find_shape(program_shapes(program), chosen.shape)) << chosen.shape;
        // The largest size has to be big enough that a sixteenth of it is not 0, and within what
        // the program accepts.
        EXPECT_GE(chosen.top, growth_least_top) << program.program->name;
        EXPECT_LE(chosen.top, program.max_size) << program.program->name;
    }
}

TEST(Options, GrowthCommandLines) {
    const check_options growth = check_line({"submatrix_classes", "--growth", "--", "m"});
    ASSERT_EQ(growth.action, tool_action::run) << growth.error;
    EXPECT_TRUE(growth.growth);
    // Without --shape and --size, a growth run takes both from the defaults of the program.
    EXPECT_EQ(growth.shape, find_shape(submatrix_shapes, "many-queries"));
    EXPECT_EQ(growth.size, growth_default_of(*growth.program).top);
    const check_options chosen =
        check_line({"area_election", "--growth", "--shape", "star", "--size", "64", "--timeout",
                    "2", "--save", "s.in", "--", "m"});
    ASSERT_EQ(chosen.action, tool_action::run) << chosen.error;
    EXPECT_EQ(chosen.shape, find_shape(area_shapes, "star"));
    EXPECT_EQ(chosen.size, 64u);
    EXPECT_FALSE(check_line({"leaf_word", "--", "m"}).growth);

    // A largest size of 15 would make the smallest one 15 / 16, which rounds down to 0. Options
    // that do not fit with --growth are refused whether they stand before or after it.
    const std::vector<std::pair<std::vector<std::string>, std::string>> errors{
        {{"leaf_word", "--growth", "--size", "15", "--", "m"},
         "--size with --growth is at least 16, for sizes from 1/16 of it, not 15"},
        {{"leaf_word", "--growth", "--size", "31", "--", "m"},
         "--size for leaf_word is at most 30, not 31"},
        {{"leaf_word", "--growth", "--jobs", "2", "--", "m"},
         "--growth takes no --cases, --jobs, --inputs, --shrink-time or --stderr"},
        {{"leaf_word", "--cases", "5", "--growth", "--", "m"},
         "--growth takes no --cases, --jobs, --inputs, --shrink-time or --stderr"},
        {{"leaf_word", "--growth=1", "--", "m"}, "option --growth takes no value (try --help)"},
    };
    for (const auto& [words, error] : errors) {
        const check_options options = check_line(words);
        EXPECT_EQ(options.action, tool_action::usage_error) << error;
        EXPECT_EQ(options.error, error);
    }
}

// ------------------------------------------------------------ the JSON reader

TEST(JsonRead, ReadsDocumentsAndNamesTheFirstFault) {
    json_value value;
    std::string error;
    ASSERT_TRUE(parse_json(R"( {"a": [1, -2.5e1, true, null], "b": "q\"\u00e9\ud83d\ude00"} )",
                           value, error))
        << error;
    ASSERT_EQ(value.type, json_value::kind::object);
    const json_value* a = value.member("a");
    ASSERT_NE(a, nullptr);
    // Fatal, because the lines below index into the items.
    ASSERT_EQ(a->items.size(), 4u);
    EXPECT_EQ(a->items[1].number, -25);
    EXPECT_TRUE(a->items[2].boolean);
    EXPECT_EQ(a->items[3].type, json_value::kind::null);
    EXPECT_EQ(value.member("b")->text, "q\"\xc3\xa9\xf0\x9f\x98\x80");
    // A name that is not there gives a null pointer, so a reader has to check before using the
    // member.
    EXPECT_EQ(value.member("c"), nullptr);

    // Bytes are counted from 1, and a text that ends too soon is reported one past its last byte:
    // the empty text at byte 1, the five bytes of {"a": at byte 6. The hundred opening brackets
    // are stopped by the depth limit at byte 66, before their missing end is reached.
    const std::vector<std::pair<std::string, std::string>> faults{
        {"", "the document ends early at byte 1"},
        {"[1,]", "not a JSON value at byte 4"},
        {"{\"a\" 1}", "no : after a member name at byte 6"},
        {"[1 2]", "no , or ] after an item at byte 4"},
        {"{\"a\":1 \"b\"}", "no , or } after a member at byte 8"},
        {"{1:2}", "no member name at byte 2"},
        {"{\"a\":1, }", "no member name at byte 9"},
        {"{\"a\":", "the document ends early at byte 6"},
        {"\"a\nb\"", "a control byte in a string at byte 3"},
        {"1 2", "more after the document at byte 3"},
        {"-", "not a JSON value at byte 2"},
        {"\"\\x\"", "a bad escape in a string at byte 3"},
        {std::string(100, '['), "nesting deeper than 64 at byte 66"},
    };
    for (const auto& [text, message] : faults) {
        // The same value and error are reused for each text, so a failing call has to replace the
        // message of the one before it.
        EXPECT_FALSE(parse_json(text, value, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}
