/*
 * Carries each operation on an input to the routine of its family, by std::visit over one of two
 * variants. Writing and shrinking start from an instance that already exists and go by what it
 * holds; generating and parsing have none yet and go by family_of(program), whose empty tags stand
 * for the instance types. The errors shape gives an error_instance whatever the family, so a visit
 * over an instance has a fifth branch that one over a family lacks. A shrinking caller first takes
 * reduction_facts_of, then asks candidate for one index at a time.
 */
#include "tools/instance.hpp"

#include "tools/chunks.hpp"

namespace {

// Lets std::visit take one lambda per family.
template <class... fns>
struct overloaded : fns... {
    using fns::operator()...;
};
// Deduces the bases from the lambdas in the braces, whose types have no names to write out.
template <class... fns>
overloaded(fns...) -> overloaded<fns...>;

// A family's structure, when there is one, as an instance; built in place.
template <class family_instance>
std::optional<instance> as_instance(std::optional<family_instance>&& value) {
    // Nothing stays nothing, so a text that does not parse and a reduction that does not apply
    // both reach the caller as an empty optional.
    if (!value) {
        return std::nullopt;
    }
    // The first tag builds the optional's content in place, the second picks the variant's
    // alternative by type, so the structure is moved once and no conversion chooses the
    // alternative.
    return std::optional<instance>(std::in_place, std::in_place_type<family_instance>,
                                   std::move(*value));
}

// A program's family as the type of its instances, so that what has no
// instance yet (a generator, a parser) picks the family's routine with
// std::visit too.
template <class family_instance>
struct family {};
using any_family = std::variant<family<area_instance>, family<leaf_instance>,
                                family<submatrix_instance>, family<multiset_instance>>;

// The multiset case leaves by break and shares the last return, so that a value is returned on
// each path through the function. Without a default label, a compiler can still warn when a new
// family is not handled here.
any_family family_of(const tool_program& program) {
    switch (program.family) {
        case input_family::area:
            return family<area_instance>{};
        case input_family::leaf:
            return family<leaf_instance>{};
        case input_family::submatrix:
            return family<submatrix_instance>{};
        case input_family::multiset:
            break;
    }
    return family<multiset_instance>{};
}

// The source comes by reference: the family's routine goes on drawing from the one
// generate_instance seeded, not from a copy.
std::string generate_error_text(const tool_program& program, std::uint32_t size,
                                random_source& source) {
    return std::visit(
        overloaded{
            [&](family<area_instance>) { return generate_area_error(size, source); },
            [&](family<leaf_instance>) { return generate_leaf_error(size, program.leaf, source); },
            [&](family<submatrix_instance>) { return generate_submatrix_error(size, source); },
            [&](family<multiset_instance>) { return generate_multiset_error(size, source); },
        },
        family_of(program));
}

// A family's reductions as reductions of an instance holding the family's.
template <class family_instance>
reduction_facts as_facts(reduction_list<family_instance> family_list) {
    // The list was taken by value so that each apply can be moved out of it. The count is summed
    // along the way and is the bound for candidate's index.
    reduction_facts facts{0, {}};
    facts.list.reserve(family_list.size());
    for (reduction<family_instance>& r : family_list) {
        facts.count += r.count;
        facts.list.push_back(
            {r.count,
             [apply = std::move(r.apply)](const instance& input, std::size_t index) {
                 // std::get throws when the instance holds another alternative, so these facts may
                 // be applied only to an instance of the type they were listed for.
                 return as_instance(apply(std::get<family_instance>(input), index));
             },
             r.what});
    }
    return facts;
}

// The one reduction of an error_instance: cuts chunk `index` out of a copy, so the input stays
// whole for the next index tried. The index must be below chunk_count of the text's size, the
// count reduction_facts_of gives this entry.
std::optional<error_instance> without_bytes(const error_instance& input, std::size_t index) {
    const index_span span = chunk_at(input.text.size(), index);
    error_instance smaller = input;
    smaller.text.erase(span.begin, span.end - span.begin);
    return smaller;
}

}  // namespace

instance generate_instance(const tool_program& program, std::size_t shape, std::uint32_t size,
                           std::uint64_t seed) {
    random_source source = seeded_source(seed);
    // The errors shape is sorted out before the visit, because it yields plain bytes and not a
    // family's structure.
    if (is_errors_shape(program_shapes(program), shape)) {
        return error_instance{generate_error_text(program, size, source)};
    }
    // The lambdas spell out instance as their result because std::visit wants the same return type
    // from each branch.
    return std::visit(
        overloaded{
            [&](family<area_instance>) -> instance { return generate_area(shape, size, source); },
            [&](family<leaf_instance>) -> instance {
                return generate_leaf(shape, size, program.leaf, source);
            },
            [&](family<submatrix_instance>) -> instance {
                return generate_submatrix(shape, size, source);
            },
            [&](family<multiset_instance>) -> instance {
                return generate_multiset(shape, size, source);
            },
        },
        family_of(program));
}

std::string input_text(const instance& input) {
    text_out out;
    std::visit(overloaded{
                   [&out](const area_instance& i) { write_area_input(out, i); },
                   [&out](const leaf_instance& i) { write_leaf_input(out, i); },
                   [&out](const submatrix_instance& i) { write_submatrix_input(out, i); },
                   [&out](const multiset_instance& i) { write_multiset_input(out, i); },
                   [&out](const error_instance& i) { out.text += i.text; },
               },
               input);
    // out.text is a member of a local, which a plain return would copy; the move hands its buffer
    // over.
    return std::move(out.text);
}

// Goes by the program's family alone, so the result is a family's structure or nothing; no branch
// makes an error_instance.
std::optional<instance> parse_instance(const tool_program& program, std::string_view text) {
    return std::visit(
        overloaded{
            [&](family<area_instance>) { return as_instance(parse_area_input(text)); },
            [&](family<leaf_instance>) {
                return as_instance(parse_leaf_input(text, program.leaf.depth_limit));
            },
            [&](family<submatrix_instance>) { return as_instance(parse_submatrix_input(text)); },
            [&](family<multiset_instance>) { return as_instance(parse_multiset_input(text)); },
        },
        family_of(program));
}

// The visit goes by what the instance holds and not by program.family, so an error_instance gets
// the byte reductions under any program. The program is needed only for the depth limit of the
// leaf family.
reduction_facts reduction_facts_of(const tool_program& program, const instance& input) {
    return std::visit(
        overloaded{
            [](const area_instance& i) { return as_facts(area_reductions(i)); },
            [&](const leaf_instance& i) {
                return as_facts(leaf_reductions(i, program.leaf.depth_limit));
            },
            [](const submatrix_instance& i) { return as_facts(submatrix_reductions(i)); },
            [](const multiset_instance& i) { return as_facts(multiset_reductions(i)); },
            [](const error_instance& i) {
                // A list with a single entry, its count the number of chunks, so that as_facts can
                // treat bytes like a family's structure.
                return as_facts(reduction_list<error_instance>{
                    {chunk_count(i.text.size()), without_bytes, "drop bytes"}});
            },
        },
        input);
}

std::optional<instance> candidate(const instance& input, const reduction_facts& facts,
                                  std::size_t index) {
    // The walk turns the overall index into an entry and an index within it: with counts 4 and 6,
    // index 7 passes the first entry and reaches the second as 3.
    candidate_walk walk{index};
    for (const reduction<instance>& r : facts.list) {
        if (walk.take(r.count)) {
            return r.apply(input, walk.index);
        }
    }
    // Reached when the index is not below the sum of the counts, as with an empty list.
    return std::nullopt;
}

// Only a leaf program with a depth limit can be heavy; for the others the instance is not even
// looked at.
bool heavy_instance(const tool_program& program, const instance& input) {
    if (program.family != input_family::leaf || program.leaf.depth_limit == no_depth_limit) {
        return false;
    }
    // A shrunk error input may store a path up to the limit before it errs.
    const error_instance* text = std::get_if<error_instance>(&input);
    // A leaf program's instance holds either error bytes or a leaf_instance. An instance of
    // another family given with a leaf program would make std::get throw.
    const std::uint64_t bytes = text != nullptr ? leaf_text_heap_bytes(text->text)
                                                : leaf_heap_bytes(std::get<leaf_instance>(input));
    // The bound itself, 512 MiB, does not count as heavy.
    return bytes > heavy_bytes;
}

// Expects index < count. With 100 cases up to size 10, indexes 0 to 9 get size 1 and 90 to 99 get
// size 10. With 5 cases up to size 100 the sizes are 1, 25, 50, 75 and 100. A single case takes
// max_size directly, since count - 1 would divide by zero.
case_plan plan_case(const tool_program& program, std::uint64_t series_seed, std::uint64_t index,
                    std::uint64_t count, std::uint32_t max_size, std::optional<std::size_t> shape) {
    const std::size_t shapes = series_shape_count(program_shapes(program));
    // index * max_size stays far below 2^64: both are bounded by the options.
    const auto size =
        static_cast<std::uint32_t>(count >= max_size ? 1 + index * max_size / count
                                   : count == 1      ? max_size
                                                     : 1 + index * (max_size - 1) / (count - 1));
    // The seed depends on the series seed and the index only, so one case can be planned again
    // without those before it.
    return {shape ? *shape : static_cast<std::size_t>(index % shapes), size,
            nth_random(series_seed, index)};
}
