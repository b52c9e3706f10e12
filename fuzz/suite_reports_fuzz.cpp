// suite_grade --summary's reader of the JSON reports on the fuzzer's bytes.
// Whatever they are, a read ends with a document or with a message naming a
// byte of the text (or the one past its end), and a document's strings and
// nesting are what the text holds. A broken rule traps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/json_read.hpp"

namespace {

void check(bool rule) {
    if (!rule) {
        __builtin_trap();
    }
}

// The depth of a document, counting arrays and objects.
int depth_of(const json_value& value) {
    int deepest = 0;
    for (const json_value& item : value.items) {
        deepest = std::max(deepest, depth_of(item));
    }
    const bool nested =
        value.type == json_value::kind::array || value.type == json_value::kind::object;
    return deepest + (nested ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json_value value;
    std::string error;
    if (!parse_json(text, value, error)) {
        const std::size_t at = error.rfind(" at byte ");
        check(at != std::string::npos);
        const std::size_t byte = std::stoul(error.substr(at + 9));
        check(byte >= 1 && byte <= size + 1);
        return 0;
    }
    check(error.empty());
    check(depth_of(value) <= 65);
    check(value.type != json_value::kind::object || value.names.size() == value.items.size());
    if (value.type == json_value::kind::string) {
        // A string's bytes come from the text: without escapes, as they stand.
        if (text.find('\\') == std::string_view::npos) {
            check(text.find(value.text) != std::string_view::npos);
        }
    }
    return 0;
}
