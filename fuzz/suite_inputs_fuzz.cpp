// The fuzzer's bytes read back as an input of every program, as suite_check
// --inputs reads a file before it shrinks it. Whatever they are, what a
// parser accepts is written out again and read back to the same structure,
// and so is each of the shrinker's first reductions of it: every input the
// shrinker hands a program stays inside the grammar the parser checks. A
// broken rule traps.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
        const std::size_t count = candidate_count(*parsed);
        for (std::size_t i = 0; i < count && i < reductions_tried; ++i) {
            if (const std::optional<instance> smaller = candidate(program, *parsed, i)) {
                check_reads_back(program, *smaller);
            }
        }
    }
    return 0;
}
