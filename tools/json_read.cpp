/*
 * A recursive descent parser that turns one JSON text into a tree of json_value. read_value
 * chooses the kind by the first byte that is not blank and, for arrays and objects, comes back to
 * itself through read_list. The readers share one position in the text; a reader that fails leaves
 * its message in the json_reader and returns false, which its callers pass straight up to
 * parse_json. An object keeps its names and its values in two vectors in step, and member searches
 * them.
 */
#include "tools/json_read.hpp"

#include <cstdlib>

namespace {

// Each level of nesting takes stack, so the depth is bounded. The outermost value has depth 0; a
// value at depth 64 is still read and one at 65 is refused. The message in read_value repeats the
// number and must change with it.
constexpr int deepest = 64;

struct json_reader {
    std::string_view text;
    std::size_t at = 0;
    std::string error{};
};

// Keeps the first message only, so a later call cannot hide the cause. Bytes are counted from 1: a
// failure at offset 0 reads "at byte 1". The result is false throughout, so that a reader can fail
// and return in one statement.
bool fail(json_reader& reader, const char* what) {
    if (reader.error.empty()) {
        reader.error = std::string(what) + " at byte " + std::to_string(reader.at + 1);
    }
    return false;
}

// The four blanks JSON allows; std::isspace would take others too, such as the form feed.
void skip_blanks(json_reader& reader) {
    while (reader.at < reader.text.size() &&
           (reader.text[reader.at] == ' ' || reader.text[reader.at] == '\t' ||
            reader.text[reader.at] == '\n' || reader.text[reader.at] == '\r')) {
        ++reader.at;
    }
}

bool take_word(json_reader& reader, std::string_view word) {
    // substr stops at the end of the text, so a cut-off "tru" compares unequal and nothing is read
    // past the end. What follows the word is left to the next reader: in "nullx" the x is refused
    // there.
    if (reader.text.substr(reader.at, word.size()) != word) {
        return fail(reader, "not a JSON value");
    }
    reader.at += word.size();
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads exactly four digits, the highest first: 00e9 gives 0, 0, 14 and then 14 * 16 + 9 = 233. On
// failure the position stays at the byte that is no digit, which the message then names.
bool read_hex4(json_reader& reader, unsigned& code) {
    code = 0;
    for (int i = 0; i < 4; ++i) {
        if (reader.at >= reader.text.size() || hex_digit(reader.text[reader.at]) < 0) {
            return fail(reader, "a bad \\u escape");
        }
        code = code * 16 + static_cast<unsigned>(hex_digit(reader.text[reader.at++]));
    }
    return true;
}

void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// Called with the position on the opening quote and returns with it just past the closing one.
// Text is appended to out, so out must come in empty; after a failure it holds the part read so
// far.
bool read_string(json_reader& reader, std::string& out) {
    ++reader.at;  // the opening quote
    for (;;) {
        if (reader.at >= reader.text.size()) {
            return fail(reader, "an unterminated string");
        }
        const char c = reader.text[reader.at++];
        if (c == '"') {
            return true;
        }
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as control bytes.
        if (static_cast<unsigned char>(c) < 0x20) {
            --reader.at;  // the message names the byte itself
            return fail(reader, "a control byte in a string");
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (reader.at >= reader.text.size()) {
            return fail(reader, "an unterminated string");
        }
        const char e = reader.text[reader.at++];
        switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = 0;
                if (!read_hex4(reader, code)) {
                    return false;
                }
                // Codes above 0xffff are written in JSON as two escapes, a high half and a low
                // half, so the second is read before anything is appended.
                if (code >= 0xd800 && code < 0xdc00 && reader.text.substr(reader.at, 2) == "\\u") {
                    reader.at += 2;
                    unsigned low = 0;
                    if (!read_hex4(reader, low)) {
                        return false;
                    }
                    if (low >= 0xdc00 && low < 0xe000) {
                        // Each half carries ten bits: d83d and de00 give 0x10000 + (0x3d << 10) +
                        // 0x200 = 0x1f600.
                        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                    } else {
                        append_utf8(out, code);
                        code = low;
                    }
                }
                append_utf8(out, code);
                break;
            }
            default:
                // Back onto the byte after the backslash, so that the message names it.
                --reader.at;
                return fail(reader, "a bad escape in a string");
        }
    }
}

// Finds the extent of the number byte by byte before converting, because strtod alone would also
// accept forms such as "inf" or hexadecimal. -12.5e3 passes the sign, 12, .5 and e3, and gives
// -12500.
bool read_number(json_reader& reader, double& number) {
    const std::size_t start = reader.at;
    // Moves past a run of digits and tells whether there was at least one, so "-", "1." and "1e"
    // are refused.
    const auto digits = [&reader]() {
        const std::size_t from = reader.at;
        while (reader.at < reader.text.size() && reader.text[reader.at] >= '0' &&
               reader.text[reader.at] <= '9') {
            ++reader.at;
        }
        return reader.at > from;
    };
    if (reader.at < reader.text.size() && reader.text[reader.at] == '-') {
        ++reader.at;
    }
    if (!digits()) {
        return fail(reader, "not a JSON value");
    }
    if (reader.at < reader.text.size() && reader.text[reader.at] == '.') {
        ++reader.at;
        if (!digits()) {
            return fail(reader, "a bad number");
        }
    }
    if (reader.at < reader.text.size() &&
        (reader.text[reader.at] == 'e' || reader.text[reader.at] == 'E')) {
        ++reader.at;
        if (reader.at < reader.text.size() &&
            (reader.text[reader.at] == '+' || reader.text[reader.at] == '-')) {
            ++reader.at;
        }
        if (!digits()) {
            return fail(reader, "a bad number");
        }
    }
    // strtod needs a terminating zero, which a view into the text does not provide, hence the
    // copy.
    const std::string token(reader.text.substr(start, reader.at - start));
    number = std::strtod(token.c_str(), nullptr);
    return true;
}

// Takes c when it is the next byte.
bool take(json_reader& reader, char c) {
    if (reader.at < reader.text.size() && reader.text[reader.at] == c) {
        ++reader.at;
        return true;
    }
    return false;
}

// The items of an array or the members of an object, the reader at its
// opening bracket: each read by read_item, a comma between two, up to close.
template <typename item_reader>
bool read_list(json_reader& reader, char close, const char* unclosed, item_reader read_item) {
    ++reader.at;
    skip_blanks(reader);
    // The closing bracket may come in place of an item only here. After a comma the loop demands
    // another item, so [] is accepted and [1,] fails in read_item.
    if (take(reader, close)) {
        return true;
    }
    for (;;) {
        skip_blanks(reader);
        if (!read_item()) {
            return false;
        }
        skip_blanks(reader);
        if (take(reader, ',')) {
            continue;
        }
        if (take(reader, close)) {
            return true;
        }
        return fail(reader, unclosed);
    }
}

// Expects a fresh value, as parse_json and the two item readers below supply: the text, items and
// names are appended to what is there, and the branch for false does not set the flag.
bool read_value(json_reader& reader, json_value& value, int depth) {
    skip_blanks(reader);
    if (reader.at >= reader.text.size()) {
        return fail(reader, "the document ends early");
    }
    if (depth > deepest) {
        return fail(reader, "nesting deeper than 64");
    }
    const char c = reader.text[reader.at];
    switch (c) {
        case 'n':
            value.type = json_value::kind::null;
            return take_word(reader, "null");
        case 't':
            value.type = json_value::kind::boolean;
            value.boolean = true;
            return take_word(reader, "true");
        case 'f':
            value.type = json_value::kind::boolean;
            return take_word(reader, "false");
        case '"':
            value.type = json_value::kind::string;
            return read_string(reader, value.text);
        case '[':
            value.type = json_value::kind::array;
            return read_list(reader, ']', "no , or ] after an item", [&]() {
                // The item is made first and filled in place. Reading it grows only its own
                // vectors, not value.items, so the reference from back() stays valid through the
                // recursion.
                value.items.emplace_back();
                return read_value(reader, value.items.back(), depth + 1);
            });
        case '{':
            value.type = json_value::kind::object;
            return read_list(reader, '}', "no , or } after a member", [&]() {
                if (reader.at >= reader.text.size() || reader.text[reader.at] != '"') {
                    return fail(reader, "no member name");
                }
                std::string name;
                if (!read_string(reader, name)) {
                    return false;
                }
                skip_blanks(reader);
                if (!take(reader, ':')) {
                    return fail(reader, "no : after a member name");
                }
                // Name and item are added together and only once the colon is found, so names[i]
                // belongs to items[i] even if reading the value then fails.
                value.names.push_back(std::move(name));
                value.items.emplace_back();
                return read_value(reader, value.items.back(), depth + 1);
            });
        default:
            // A byte that starts no other kind lands here too, and read_number refuses it unless
            // it is a digit or a minus sign before one.
            value.type = json_value::kind::number;
            return read_number(reader, value.number);
    }
}

}  // namespace

// Searches in document order, so the first of duplicate names wins. A null result means either no
// such name or not an object. The pointer leads into items and holds only as long as that vector
// is unchanged.
const json_value* json_value::member(std::string_view name) const {
    if (type != kind::object) {
        return nullptr;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return &items[i];
        }
    }
    return nullptr;
}

bool parse_json(std::string_view text, json_value& value, std::string& error) {
    json_reader reader{text};
    // Clears what an earlier parse left, since the readers append. After a failure value holds the
    // part read up to there; error is written only on failure.
    value = json_value{};
    if (!read_value(reader, value, 0)) {
        error = reader.error;
        return false;
    }
    skip_blanks(reader);
    // Blanks may follow the document and nothing else: "1 2" is refused at byte 3.
    if (reader.at != text.size()) {
        fail(reader, "more after the document");
        error = reader.error;
        return false;
    }
    return true;
}
