#include "tools/leaf_input.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "leaf_word/heap_tree.hpp"
#include "leaf_word/leaf_task.hpp"
#include "tools/chunks.hpp"

namespace {

enum leaf_shape : std::size_t {
    shape_random,
    shape_full,
    shape_chain,
    shape_listed,
    shape_repeated,
    shape_deep,
    shape_noise,
    shape_mixed,
};

constexpr std::array<shape_info, 9> shapes{{
    {"random", "a random tree down to the depth, its lines in random order"},
    {"full", "every node down to the depth (at most 12), in random order"},
    {"chain", "one path down to the depth, its lines in random order"},
    {"listed", "a random tree listed depth-first, a node before its subtree"},
    {"repeated", "a random tree with lines given again, some with a new label"},
    {"deep", "a long path near depth 30, far past it for leaf_word_linked"},
    {"noise", "ignored bytes at line ends: CR, tab, digits, bytes above z"},
    {"mixed", "second labels, rows going on, empty lines, bytes before"},
    {errors_shape_name, "each breaks one rule of DIAGNOSTICS: exit status 1"},
}};

// The deepest the `full` shape goes: it has 2^(depth + 1) - 1 lines.
constexpr std::uint32_t full_depth_limit = 12;

// Ignored bytes for the noise shape: the line-ending and blank bytes a real
// file has, and bytes a signed char reads as negative (255 among them).
constexpr char noise_text[] = "\r\r\t\t  09AZ{~\x80\xc3\xe9\xff\xff";
constexpr std::string_view noise_bytes{noise_text, sizeof noise_text - 1};

// A label or a path letter, as the programs read bytes (leaf_task.hpp);
// the other bytes of a line are ignored.
bool is_read(char c) {
    return kind_of(c) == char_kind::label || is_path_letter(kind_of(c));
}

// A tree under construction: the paths in the order they were added.
struct node_set {
    std::vector<std::string> paths;
    std::unordered_set<std::string> present;
};

void add_node(node_set& tree, const std::string& path) {
    if (tree.present.insert(path).second) {
        tree.paths.push_back(path);
    }
}

// The root and random children of random nodes above the depth, about two
// nodes per level.
node_set random_tree(std::uint32_t depth, random_source& source) {
    node_set tree;
    add_node(tree, "");
    const std::uint32_t wanted = 1 + depth + random_below(source, depth + 2);
    for (std::uint32_t attempt = 0; attempt < 4 * wanted && tree.paths.size() < wanted; ++attempt) {
        const auto parent =
            tree.paths[random_below(source, static_cast<std::uint32_t>(tree.paths.size()))];
        if (parent.size() < depth) {
            add_node(tree, parent + (random_bit(source) ? 'R' : 'L'));
        }
    }
    return tree;
}

node_set chain(std::uint32_t depth, random_source& source) {
    node_set tree;
    std::string path;
    add_node(tree, path);
    for (std::uint32_t i = 0; i < depth; ++i) {
        path += random_bit(source) ? 'R' : 'L';
        add_node(tree, path);
    }
    return tree;
}

// Labels from a-c half of the time, so equal letters and equal words are
// common, and from a-z otherwise.
std::vector<leaf_line> labelled(const std::vector<std::string>& paths, random_source& source) {
    const std::uint32_t letters = random_bit(source) ? 3 : 26;
    std::vector<leaf_line> lines;
    for (const std::string& path : paths) {
        lines.push_back({static_cast<char>('a' + random_below(source, letters)), path, {}});
    }
    return lines;
}

void by_depth(std::vector<leaf_line>& lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const leaf_line& a, const leaf_line& b) {
        return a.path.size() < b.path.size();
    });
}

// The path letters of a line's rows (or of what it forgets).
std::size_t letters_in(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return is_path_letter(kind_of(c)); }));
}

// The deepest node the input stores, the rows after the lines included.
std::size_t deepest(const leaf_instance& input) {
    std::size_t depth = 0;
    for (const leaf_line& line : input.lines) {
        depth = std::max(depth, line.path.size() + letters_in(line.more));
    }
    return depth;
}

std::size_t row_count(const std::string& more) {
    return static_cast<std::size_t>(std::count(more.begin(), more.end(), '\n'));
}

// The rows of `more` but those of `span` (indices of rows).
std::string without_rows(const std::string& more, index_span span) {
    std::string kept;
    std::size_t row = 0;
    std::size_t begin = 0;
    while (begin < more.size()) {
        const std::size_t end = more.find('\n', begin) + 1;
        if (row < span.begin || row >= span.end) {
            kept.append(more, begin, end - begin);
        }
        begin = end;
        ++row;
    }
    return kept;
}

// Rows going on below a node at depth `depth`, at most `limit` deep: one
// letter each, now and then an empty one.
std::string random_rows(std::size_t depth, std::uint32_t limit, std::uint32_t most,
                        random_source& source) {
    std::string rows;
    for (std::uint32_t i = random_below(source, most + 1); i != 0; --i) {
        if (random_below(source, 4) == 0) {
            rows += '\n';
        } else if (depth < limit) {
            rows += random_bit(source) ? "R\n" : "L\n";
            ++depth;
        }
    }
    return rows;
}

bool starts_with(const std::string& path, const std::string& prefix) {
    return path.size() >= prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

// Removes levels first .. last (depths, 1 <= first <= last) of the tree: the
// lines at those depths go, and the nodes below them move up to hang where
// the first removed level began. Every ancestor of a moved node is a moved or
// an untouched node, so the tree stays sound.
leaf_instance without_levels(const leaf_instance& input, std::size_t first, std::size_t last) {
    leaf_instance smaller{{}, input.final_newline};
    for (const leaf_line& line : input.lines) {
        if (line.path.size() < first) {
            smaller.lines.push_back(line);
        } else if (line.path.size() > last) {
            leaf_line moved = line;
            moved.path = line.path.substr(0, first - 1) + line.path.substr(last);
            smaller.lines.push_back(std::move(moved));
        }
    }
    return smaller;
}

// Contracts the node at `path` into its parent: its own lines go, and its
// subtree moves up one level into its place.
leaf_instance contracted(const leaf_instance& input, const std::string& path) {
    leaf_instance smaller{{}, input.final_newline};
    for (const leaf_line& line : input.lines) {
        if (line.path == path) {
            continue;
        }
        leaf_line kept = line;
        if (starts_with(line.path, path)) {
            kept.path.erase(path.size() - 1, 1);
        }
        smaller.lines.push_back(std::move(kept));
    }
    return smaller;
}

// Without a final newline an empty last row is no row at all: the text ends
// with the newline before it, as an input whose last line has its newline.
void settle_end(leaf_instance& input) {
    if (input.final_newline || input.lines.empty()) {
        return;
    }
    std::string& more = input.lines.back().more;
    if (!more.empty() && (more.size() == 1 || more[more.size() - 2] == '\n')) {
        more.pop_back();
        input.final_newline = true;
    }
}

// The mixed shape: lines given again with a new label, lines that start with
// a label and path they forget, rows going on below a line, ignored bytes at
// line ends and before the first label.
void mix_rules(leaf_instance& input, std::uint32_t depth, random_source& source) {
    const auto distinct = static_cast<std::uint32_t>(input.lines.size());
    for (std::uint32_t again = random_below(source, distinct + 1); again != 0; --again) {
        leaf_line line = input.lines[random_below(source, distinct)];
        line.label = static_cast<char>('a' + random_below(source, 26));
        input.lines.push_back(line);
    }
    for (leaf_line& line : input.lines) {
        if (random_below(source, 3) == 0) {
            line.forgotten = static_cast<char>('a' + random_below(source, 26));
            if (random_bit(source)) {
                line.forgotten += ' ';
            }
            for (std::uint32_t letters = random_below(source, 3); letters != 0; --letters) {
                line.forgotten += random_bit(source) ? 'R' : 'L';
            }
        }
        if (random_below(source, 3) == 0) {
            line.more = random_rows(line.path.size(), depth, 3, source);
        }
        if (random_below(source, 4) == 0) {
            line.tail = noise_bytes[random_below(source, 4)];  // \r and \t
        }
    }
    if (random_below(source, 3) == 0) {
        constexpr std::array<const char*, 4> leads{"\n", "L\n", "\r\nRL\n", "LR"};
        input.lead = leads[random_below(source, leads.size())];
    }
}

}  // namespace

const shape_list leaf_shapes{shapes};

leaf_instance generate_leaf(std::size_t shape, std::uint32_t size, const leaf_rules& rules,
                            random_source& source) {
    const std::uint32_t depth = std::min(size, rules.depth_limit);
    leaf_instance input;
    switch (static_cast<leaf_shape>(shape)) {
        case shape_random:
        case shape_listed:
        case shape_repeated:
        case shape_noise:
        case shape_mixed:
            input.lines = labelled(random_tree(depth, source).paths, source);
            break;
        case shape_full: {
            std::vector<std::string> paths{""};
            for (std::size_t i = 0; i < paths.size(); ++i) {
                if (paths[i].size() < std::min(depth, full_depth_limit)) {
                    paths.push_back(paths[i] + 'L');
                    paths.push_back(paths[i] + 'R');
                }
            }
            input.lines = labelled(paths, source);
            break;
        }
        case shape_chain:
            input.lines = labelled(chain(depth, source).paths, source);
            break;
        case shape_deep: {
            // Lines by depth, so the heap-indexed builds grow one level per
            // line and never scan a subtree: a path near the limit costs them
            // its arrays only.
            // Past deep_far_from the lines go down deep_first levels only, and
            // the rest of the chain is rows, so the input grows linearly.
            const bool far_deep = rules.deep_far_from != 0 && size > rules.deep_far_from;
            const std::uint64_t wanted =
                far_deep ? rules.deep_first
                         : std::uint64_t{rules.deep_first} + std::uint64_t{rules.deep_step} * size;
            const auto deep =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, rules.depth_limit));
            node_set tree = chain(deep, source);
            for (std::uint32_t side = random_below(source, 4); side != 0; --side) {
                const std::string& on_path = tree.paths[random_below(source, deep)];
                add_node(tree, on_path + (random_bit(source) ? 'R' : 'L'));
            }
            input.lines = labelled(tree.paths, source);
            by_depth(input.lines);
            input.final_newline = random_below(source, 4) != 0;
            if (far_deep) {
                // The chain goes on from its deepest line, a row a level.
                const std::uint64_t far = size - rules.deep_far_from;
                const std::uint64_t levels =
                    std::uint64_t{rules.deep_step} * size + far * far * rules.deep_far_step;
                std::string& rows = input.lines.back().more;
                rows.reserve(2 * levels);
                for (std::uint64_t level = levels; level != 0; --level) {
                    rows += random_bit(source) ? "R\n" : "L\n";
                }
            }
            return input;
        }
    }
    if (shape == shape_listed) {
        std::sort(input.lines.begin(), input.lines.end(),
                  [](const leaf_line& a, const leaf_line& b) { return a.path < b.path; });
    } else {
        if (shape == shape_repeated) {
            const auto distinct = static_cast<std::uint32_t>(input.lines.size());
            for (std::uint32_t again = 1 + random_below(source, distinct + 1); again != 0;
                 --again) {
                leaf_line line = input.lines[random_below(source, distinct)];
                if (random_bit(source)) {
                    line.label = static_cast<char>('a' + random_below(source, 26));
                }
                input.lines.push_back(line);
            }
        }
        if (shape == shape_mixed) {
            mix_rules(input, depth, source);
        }
        if (shape == shape_noise) {
            for (leaf_line& line : input.lines) {
                for (std::uint32_t bytes = random_below(source, 4); bytes != 0; --bytes) {
                    line.tail += noise_bytes[random_below(
                        source, static_cast<std::uint32_t>(noise_bytes.size()))];
                }
            }
        }
        shuffle(input.lines, source);
    }
    input.final_newline = random_below(source, 4) != 0;
    settle_end(input);
    return input;
}

std::string generate_leaf_error(std::uint32_t size, const leaf_rules& rules,
                                random_source& source) {
    const std::uint32_t depth = std::max<std::uint32_t>(1, std::min(size, rules.depth_limit));
    const bool limited = rules.depth_limit != no_depth_limit;
    leaf_instance input;
    input.final_newline = random_below(source, 4) != 0;
    const std::uint32_t kind = random_below(source, limited ? 4 : 3);
    switch (kind) {
        case 0: {
            // No label: nothing, or bytes that are none (path letters, newlines).
            constexpr std::array<const char*, 4> texts{"", "\n", "L\nR\n", "LR 1\r\n\tX"};
            return texts[random_below(source, texts.size())];
        }
        case 1:
        case 2: {
            // A random tree whose root (case 1) or an inner node (case 2)
            // lost its lines, while a node below it keeps a label.
            input.lines = labelled(random_tree(depth, source).paths, source);
            if (input.lines.size() == 1) {
                input.lines.push_back({input.lines[0].label, "L", {}});
            }
            std::vector<std::string> below;
            for (const leaf_line& line : input.lines) {
                if (!line.path.empty()) {
                    below.push_back(line.path);
                }
            }
            const std::string& deeper =
                below[random_below(source, static_cast<std::uint32_t>(below.size()))];
            const std::string gone =
                kind == 2 && deeper.size() > 1
                    ? deeper.substr(
                          0,
                          1 + random_below(source, static_cast<std::uint32_t>(deeper.size() - 1)))
                    : std::string();
            std::erase_if(input.lines,
                          [&gone](const leaf_line& line) { return line.path == gone; });
            shuffle(input.lines, source);
            text_out out;
            write_leaf_input(out, input);
            return std::move(out.text);
        }
        default: {
            // A path past the depth limit: a line of it, or a row of letters
            // after the last line of a short chain; the run stops at the
            // letter past the limit, so nothing deep is stored.
            const std::uint32_t stored = random_below(source, 6);
            input.lines = labelled(chain(stored, source).paths, source);
            const std::uint32_t past = 1 + random_below(source, 3);
            std::string letters;
            for (std::uint32_t i = stored; i < rules.depth_limit + past; ++i) {
                letters += random_bit(source) ? 'R' : 'L';
            }
            if (random_bit(source)) {
                input.lines.push_back(
                    {input.lines.back().label, input.lines.back().path + letters, {}});
            } else {
                input.lines.back().more = letters + '\n';
            }
            text_out out;
            write_leaf_input(out, input);
            return std::move(out.text);
        }
    }
}

void write_leaf_input(text_out& out, const leaf_instance& input) {
    for (const char c : input.lead) {
        put_char(out, c);
    }
    for (std::size_t i = 0; i < input.lines.size(); ++i) {
        const leaf_line& line = input.lines[i];
        for (const char c : line.forgotten) {
            put_char(out, c);
        }
        put_char(out, line.label);
        if (!line.path.empty()) {
            put_char(out, ' ');
            put_text(out, line.path.c_str());
        }
        for (const char c : line.tail) {
            put_char(out, c);
        }
        const bool last = i + 1 == input.lines.size();
        if (!last || input.final_newline || !line.more.empty()) {
            put_char(out, '\n');
        }
        // The last row's newline is the input's last one.
        const std::size_t rows = last && !input.final_newline && !line.more.empty()
                                     ? line.more.size() - 1
                                     : line.more.size();
        for (std::size_t at = 0; at < rows; ++at) {
            put_char(out, line.more[at]);
        }
    }
}

bool leaf_sound(const leaf_instance& input, std::uint32_t depth_limit) {
    if (input.lines.empty()) {
        return false;
    }
    std::unordered_set<std::string> labelled_paths;
    for (const leaf_line& line : input.lines) {
        if (line.path.size() + letters_in(line.more) > depth_limit ||
            letters_in(line.forgotten) > depth_limit) {
            return false;
        }
        labelled_paths.insert(line.path);
    }
    for (const std::string& path : labelled_paths) {
        // The parent suffices: it is labelled, so its own parent is checked too.
        if (!path.empty() && labelled_paths.count(path.substr(0, path.size() - 1)) == 0) {
            return false;
        }
    }
    return true;
}

std::optional<leaf_instance> parse_leaf_input(std::string_view text, std::uint32_t depth_limit) {
    leaf_instance input;
    input.final_newline = !text.empty() && text.back() == '\n';
    std::size_t begin = 0;
    while (begin < text.size() && kind_of(text[begin]) != char_kind::label) {
        ++begin;
    }
    input.lead = std::string(text.substr(0, begin));
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view row = text.substr(begin, end - begin);
        begin = end + 1;
        if (row.empty() || (row.size() == 1 && is_path_letter(kind_of(row[0])))) {
            input.lines.back().more += row;  // a row going on from the line above
            input.lines.back().more += '\n';
            continue;
        }
        if (std::none_of(row.begin(), row.end(), is_read)) {
            continue;  // only ignored bytes: the line stores the same node again
        }
        if (kind_of(row[0]) != char_kind::label) {
            return std::nullopt;
        }
        std::size_t at = row.size();
        while (kind_of(row[at - 1]) != char_kind::label) {
            --at;
        }
        leaf_line line{row[at - 1], {}, {}};
        line.forgotten = std::string(row.substr(0, at - 1));
        if (at + 1 < row.size() && row[at] == ' ' && is_path_letter(kind_of(row[at + 1]))) {
            ++at;
        }
        while (at < row.size() && is_path_letter(kind_of(row[at]))) {
            line.path += row[at++];
        }
        line.tail = std::string(row.substr(at));
        if (std::any_of(line.tail.begin(), line.tail.end(), is_read)) {
            return std::nullopt;
        }
        input.lines.push_back(std::move(line));
    }
    if (!leaf_sound(input, depth_limit)) {
        return std::nullopt;
    }
    settle_end(input);  // rows of ignored bytes after it may have hidden the end
    return input;
}

namespace {

// What the reductions of one tree share, worked out once for all of them
// rather than for each: the distinct paths but the root's, in the order of
// the lines; how many lines name each path (the root's too); the deepest
// path; the lines that have rows after them; whether the tree is sound, and
// the depth limit.
struct tree_facts {
    struct text_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::vector<std::string> non_root;
    std::unordered_map<std::string, std::size_t, text_hash, std::equal_to<>> lines_at;
    std::size_t deepest;
    std::vector<std::size_t> with_rows;
    bool sound;
    std::uint32_t depth_limit;
};

tree_facts tree_facts_of(const leaf_instance& input, std::uint32_t depth_limit) {
    tree_facts facts{{}, {}, 0, {}, leaf_sound(input, depth_limit), depth_limit};
    for (std::size_t i = 0; i < input.lines.size(); ++i) {
        const leaf_line& line = input.lines[i];
        if (++facts.lines_at[line.path] == 1 && !line.path.empty()) {
            facts.non_root.push_back(line.path);
        }
        facts.deepest = std::max(facts.deepest, line.path.size());
        if (!line.more.empty()) {
            facts.with_rows.push_back(i);
        }
    }
    return facts;
}

// Whether a sound tree stays sound once the lines of `span` go: some line is
// left, and no path all of whose lines go has a child left. (The paths left
// are within the depth limit, and the parent of any other is left.) This
// looks at the span's lines only, where leaf_sound of the smaller tree would
// read it whole.
bool sound_without(const leaf_instance& input, const tree_facts& facts, index_span span) {
    if (span.end - span.begin == input.lines.size()) {
        return false;
    }
    std::unordered_map<std::string_view, std::size_t> going;  // the span's lines of each path
    for (std::size_t i = span.begin; i < span.end; ++i) {
        ++going[input.lines[i].path];
    }
    const auto left = [&](std::string_view path) {
        const auto all = facts.lines_at.find(path);
        if (all == facts.lines_at.end()) {
            return std::size_t{0};
        }
        const auto gone = going.find(path);
        return all->second - (gone == going.end() ? 0 : gone->second);
    };
    std::string child;
    for (const auto& [path, count] : going) {
        if (left(path) != 0) {
            continue;
        }
        child.assign(path);
        child += 'L';
        if (left(child) != 0) {
            return false;
        }
        child.back() = 'R';
        if (left(child) != 0) {
            return false;
        }
    }
    return true;
}

// The reductions of a tree, each at `index` of its places.

std::optional<leaf_instance> without_lines(const leaf_instance& input, const tree_facts& facts,
                                           std::size_t index) {
    const index_span span = chunk_at(input.lines.size(), index);
    // An unsound tree (the shrinker has only sound ones) is checked whole.
    if (facts.sound && !sound_without(input, facts, span)) {
        return std::nullopt;
    }
    leaf_instance smaller{without_span(input.lines, span), input.final_newline};
    if (!facts.sound && !leaf_sound(smaller, facts.depth_limit)) {
        return std::nullopt;
    }
    return smaller;
}

std::optional<leaf_instance> without_subtree(const leaf_instance& input, const tree_facts& facts,
                                             std::size_t index) {
    const std::string& root = facts.non_root[index];
    leaf_instance smaller{{}, input.final_newline};
    for (const leaf_line& line : input.lines) {
        if (!starts_with(line.path, root)) {
            smaller.lines.push_back(line);
        }
    }
    return smaller;
}

std::optional<leaf_instance> without_level_chunk(const leaf_instance& input,
                                                 const tree_facts& facts, std::size_t index) {
    const index_span levels = chunk_at(facts.deepest, index);
    return without_levels(input, levels.begin + 1, levels.end);
}

std::optional<leaf_instance> node_contracted(const leaf_instance& input, const tree_facts& facts,
                                             std::size_t index) {
    return contracted(input, facts.non_root[index]);
}

// Labels to 'a' and tails cleared a chunk of lines at a time, so that an
// input whose every run is slow takes few runs to get there; nothing when
// every line of the chunk is that way already.
std::optional<leaf_instance> labels_to_a(const leaf_instance& input, const tree_facts&,
                                         std::size_t index) {
    const index_span span = chunk_at(input.lines.size(), index);
    std::optional<leaf_instance> simpler;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        if (input.lines[i].label != 'a') {
            if (!simpler) {
                simpler = input;
            }
            simpler->lines[i].label = 'a';
        }
    }
    return simpler;
}

// The chunk's lines without their ignored bytes, or without what they
// forget.
enum class line_part { tail, forgotten };

std::optional<leaf_instance> cleared(const leaf_instance& input, std::size_t index,
                                     line_part part) {
    const index_span span = chunk_at(input.lines.size(), index);
    std::optional<leaf_instance> simpler;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        const leaf_line& line = input.lines[i];
        if ((part == line_part::tail ? line.tail : line.forgotten).empty()) {
            continue;
        }
        if (!simpler) {
            simpler = input;
        }
        leaf_line& changed = simpler->lines[i];
        (part == line_part::tail ? changed.tail : changed.forgotten).clear();
    }
    return simpler;
}

std::optional<leaf_instance> tails_cleared(const leaf_instance& input, const tree_facts&,
                                           std::size_t index) {
    return cleared(input, index, line_part::tail);
}

std::optional<leaf_instance> forgotten_cleared(const leaf_instance& input, const tree_facts&,
                                               std::size_t index) {
    return cleared(input, index, line_part::forgotten);
}

// One ignored byte of a line that has more than one, counting through them
// all.
std::optional<leaf_instance> without_tail_byte(const leaf_instance& input, const tree_facts&,
                                               std::size_t index) {
    candidate_walk walk{index};
    for (std::size_t i = 0; i < input.lines.size(); ++i) {
        const std::string& tail = input.lines[i].tail;
        if (tail.size() > 1 && walk.take(tail.size())) {
            leaf_instance simpler = input;
            simpler.lines[i].tail.erase(walk.index, 1);
            return simpler;
        }
    }
    return std::nullopt;
}

// The chunks of the rows after each line that has some, in turn.
std::optional<leaf_instance> without_more_rows(const leaf_instance& input, const tree_facts& facts,
                                               std::size_t index) {
    candidate_walk walk{index};
    for (const std::size_t at : facts.with_rows) {
        const std::string& more = input.lines[at].more;
        const std::size_t rows = row_count(more);
        if (walk.take(chunk_count(rows))) {
            leaf_instance simpler = input;
            simpler.lines[at].more = without_rows(more, chunk_at(rows, walk.index));
            return simpler;
        }
    }
    return std::nullopt;
}

std::optional<leaf_instance> without_lead(const leaf_instance& input, const tree_facts&,
                                          std::size_t) {
    leaf_instance simpler = input;
    simpler.lead.clear();
    return simpler;
}

std::optional<leaf_instance> with_final_newline(const leaf_instance& input, const tree_facts&,
                                                std::size_t) {
    leaf_instance simpler = input;
    simpler.final_newline = true;
    return simpler;
}

}  // namespace

reduction_list<leaf_instance> leaf_reductions(const leaf_instance& input,
                                              std::uint32_t depth_limit) {
    const auto facts = std::make_shared<const tree_facts>(tree_facts_of(input, depth_limit));
    // Every reduction sees the facts, and settles the end of what it made.
    using reduce_fn =
        std::optional<leaf_instance> (*)(const leaf_instance&, const tree_facts&, std::size_t);
    const auto on_facts = [&facts](reduce_fn reduce) {
        return [facts, reduce](const leaf_instance& tree, std::size_t index) {
            std::optional<leaf_instance> smaller = reduce(tree, *facts, index);
            if (smaller) {
                settle_end(*smaller);
            }
            return smaller;
        };
    };
    std::size_t split_tails = 0;  // the ignored bytes of lines that have more than one
    for (const leaf_line& line : input.lines) {
        split_tails += line.tail.size() > 1 ? line.tail.size() : 0;
    }
    std::size_t row_chunks = 0;
    for (const std::size_t at : facts->with_rows) {
        row_chunks += chunk_count(row_count(input.lines[at].more));
    }
    const std::size_t line_chunks = chunk_count(input.lines.size());
    return {
        {line_chunks, on_facts(without_lines), "drop lines"},
        {facts->non_root.size(), on_facts(without_subtree), "drop a subtree"},
        {chunk_count(facts->deepest), on_facts(without_level_chunk), "cut levels"},
        {facts->non_root.size(), on_facts(node_contracted), "contract a node into its parent"},
        {line_chunks, on_facts(labels_to_a), "set labels to a"},
        {line_chunks, on_facts(tails_cleared), "drop the ignored bytes of lines"},
        {split_tails, on_facts(without_tail_byte), "drop an ignored byte"},
        {row_chunks, on_facts(without_more_rows), "drop rows after a line"},
        {line_chunks, on_facts(forgotten_cleared), "drop forgotten labels"},
        {input.lead.empty() ? 0U : 1U, on_facts(without_lead), "drop the lead"},
        {input.final_newline ? 0U : 1U, on_facts(with_final_newline), "end with a newline"},
    };
}

std::size_t leaf_depth(const leaf_instance& input) {
    return deepest(input);
}

std::size_t leaf_text_lines(const leaf_instance& input) {
    std::size_t lines = input.lines.size();
    for (const leaf_line& line : input.lines) {
        lines += row_count(line.more);
    }
    return lines;
}

std::uint64_t leaf_heap_bytes(const leaf_instance& input) {
    return heap_tree_bytes(deepest(input));
}

std::uint64_t leaf_text_heap_bytes(std::string_view text) {
    bool labelled = false;
    std::size_t path = 0;
    std::size_t stored = 0;
    for (const char c : text) {
        const char_kind kind = kind_of(c);
        if (kind == char_kind::label) {
            labelled = true;
            path = 0;
        } else if (labelled && is_path_letter(kind) && ++path > heap_max_depth) {
            return heap_tree_bytes(stored);
        } else if (labelled && kind == char_kind::newline) {
            stored = std::max(stored, path);
        }
    }
    return heap_tree_bytes(std::max(stored, path));
}
