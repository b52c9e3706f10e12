// The fuzzer's bytes read back as an input of every program, as suite_check
// --inputs reads a file before it shrinks it. Whatever they are, what a
// parser accepts is written out again and read back to the same structure,
// and so is each of the shrinker's first reductions of it: every input the
// shrinker hands a program stays inside the grammar the parser checks, and a
// tree's lines are dropped exactly where leaf_sound keeps the tree sound. A
// broken rule traps.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/chunks.hpp"
#include "tools/instance.hpp"

namespace {

constexpr std::size_t reductions_tried = 200;

void check(bool rule) {
    if (!rule) {
        __builtin_trap();
    }
}

void check_reads_back(const tool_program& program, const instance& input) {
    const std::optional<instance> again = parse_instance(program, input_text(input));
    check(again.has_value() && *again == input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const tool_program& program : tool_programs()) {
        const std::optional<instance> parsed = parse_instance(program, text);
        if (!parsed) {
            continue;
        }
        check_reads_back(program, *parsed);
        const reduction_facts facts = reduction_facts_of(program, *parsed);
        for (std::size_t i = 0; i < facts.count && i < reductions_tried; ++i) {
            const std::optional<instance> smaller = candidate(*parsed, facts, i);
            if (smaller) {
                check_reads_back(program, *smaller);
            }
            // The first reductions of a tree drop lines, where the tree stays
            // sound: the shrinker's quick test agrees with leaf_sound.
            const leaf_instance* tree = std::get_if<leaf_instance>(&*parsed);
            if (tree != nullptr && i < chunk_count(tree->lines.size())) {
                const leaf_instance kept{without_span(tree->lines, chunk_at(tree->lines.size(), i)),
                                         tree->final_newline};
                check(smaller.has_value() == leaf_sound(kept, program.leaf.depth_limit));
            }
        }
    }
    return 0;
}
