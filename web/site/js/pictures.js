// Pictures of what a program computed, drawn as SVG from the data its core's
// picture entry point writes (formats in web/README.md). Nothing here
// recomputes an answer: the drawing lays out what the data says (the merge
// picture only adds up each result's values for its sum column).
//
// draw_picture(program, data) returns {elements: [Node...], note, focus}:
// the elements to show, a note instead when the data is too large for a
// picture or not as expected, and where a wide picture should be scrolled to
// (a fraction of its width; null or missing for its start). It never throws:
// unknown fields are ignored, a missing optional field only leaves its part
// out of the drawing.

const svg_ns = "http://www.w3.org/2000/svg";

// Candidate and class colours, ten that stay apart, and the number is
// written on top as well.
const palette = ["#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2", "#edc948", "#b07aa1",
                 "#ff9da7", "#9c755f", "#bab0ac"];
// Light fills need dark text.
const dark_text = new Set(["#edc948", "#ff9da7", "#bab0ac", "#76b7b2", "#ffffff"]);
const colour = (index) => index < 0 ? "#ffffff" : palette[index % palette.length];
const text_on = (fill) => dark_text.has(fill) ? "#1d232b" : "#ffffff";
const accent = "#0b63b6";
const mono = "DejaVu Sans Mono, monospace";

// The most each picture shows; the cores write {"too_large": "<why>"} past
// these, and the page checks them as well.
export const limits = {areas: 400, edge_pairs: 2000, tree_nodes: 511, tree_depth: 12,
                       matrix: 24, queries: 300, multisets: 50, multiset_values: 50,
                       operations: 100};

// --- checking the data ------------------------------------------------------

class malformed extends Error {}

function fail(message) {
    throw new malformed(message);
}

const is_object = (value) => value !== null && typeof value === "object" && !Array.isArray(value);

function integer(value, what, low = -Infinity, high = Infinity) {
    if (!Number.isInteger(value) || value < low || value > high) {
        fail(`${what} is ${JSON.stringify(value)}, not a whole number` +
             (low > -Infinity ? ` from ${low}` : "") + (high < Infinity ? ` to ${high}` : ""));
    }
    return value;
}

function list(value, what, length = null) {
    if (!Array.isArray(value)) {
        fail(`${what} is not a list`);
    }
    if (length !== null && value.length !== length) {
        fail(`${what} has ${value.length} entries, not ${length}`);
    }
    return value;
}

function integers(value, what, low, high, length = null) {
    list(value, what, length).forEach((v, i) => integer(v, `${what}[${i}]`, low, high));
    return value;
}

// A 64-bit sum written as a decimal string; a plain number is taken too.
function decimal(value, what) {
    if (typeof value === "string" && /^-?[0-9]+$/.test(value)) {
        return value;
    }
    if (Number.isSafeInteger(value)) {
        return String(value);
    }
    fail(`${what} is ${JSON.stringify(value)}, not a decimal number`);
}

// An optional field: present and valid, or null.
function optional(check) {
    try {
        return check();
    } catch (error) {
        if (error instanceof malformed) {
            return null;
        }
        throw error;
    }
}

// --- drawing helpers --------------------------------------------------------

function node(name, attributes = {}, text = null) {
    const element = document.createElementNS(svg_ns, name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, String(value));
    }
    if (text !== null) {
        element.textContent = text;
    }
    return element;
}

// Small pictures are drawn larger than their units. One wider than a laptop's
// page keeps its size and scrolls (class "wide"), so its text stays readable.
function picture(width, height, label) {
    const scale = width < 400 ? 1.6 : width < 700 ? 1.25 : 1;
    const svg = node("svg", {viewBox: `0 0 ${width} ${height}`, width: width * scale,
                             height: height * scale, role: "img", "aria-label": label,
                             "font-family": "DejaVu Sans, sans-serif", "font-size": 12});
    if (width > 1400) {
        svg.classList.add("wide");
    }
    return svg;
}

function html(name, class_name, text = null) {
    const element = document.createElement(name);
    if (class_name) {
        element.className = class_name;
    }
    if (text !== null) {
        element.textContent = text;
    }
    return element;
}

const caption = (text) => html("p", "caption", text);

function legend(entries) {
    const items = html("ul", "legend");
    for (const [fill, text] of entries) {
        const item = html("li", "");
        const chip = html("span", "chip");
        chip.style.background = fill;
        item.append(chip, text);
        items.append(item);
    }
    return items;
}

const too_large = (why) => ({
    elements: [],
    note: `No picture for this input (${why}): more than a picture can show; the text ` +
          "result stands.",
});

// --- area_election ----------------------------------------------------------

function draw_area_election(data) {
    const n = integer(data.areas, "areas", 0);
    const edges = list(data.edges, "edges");
    if (n > limits.areas) {
        return too_large(`more than ${limits.areas} areas`);
    }
    if (edges.length > limits.edge_pairs) {
        return too_large(`more than ${limits.edge_pairs} edge pairs`);
    }
    edges.forEach((edge, i) => integers(edge, `edges[${i}]`, 0, n - 1, 2));
    const rules = [integers(data.rule_a, "rule_a", -1, Infinity, n),
                   integers(data.rule_b, "rule_b", -1, Infinity, n)];
    const headquarters = optional(() => integers(data.headquarters, "headquarters", 0, n - 1)) ?? [];
    const round = optional(() => integers(data.round, "round", -1, Infinity, n));
    const candidates = Math.max(headquarters.length, ...rules.flat().map((c) => c + 1));
    const is_hq = new Set(headquarters);

    // Columns by round, "no path" last; within one, areas follow the mean row
    // of their neighbours in earlier columns, which keeps most edges short.
    // Without rounds every area shares one layer.
    const rounds = round === null ? 0 : Math.max(0, ...round);
    const undecided = round !== null && round.some((r) => r < 0);
    const layers = rounds + 1 + (undecided ? 1 : 0);
    const layer_of = (area) => round === null ? 0 : round[area] < 0 ? layers - 1 : round[area];
    const neighbours = Array.from({length: n}, () => []);
    for (const [a, b] of edges) {
        neighbours[a].push(b);
        neighbours[b].push(a);
    }
    const order = new Array(n).fill(0);
    const members = Array.from({length: layers}, () => []);
    for (let area = 0; area < n; ++area) {
        members[layer_of(area)].push(area);
    }
    for (let l = 0; l < layers; ++l) {
        const key = (area) => {
            const earlier = neighbours[area].filter((m) => layer_of(m) < l);
            return earlier.length === 0 ? area
                : earlier.reduce((sum, m) => sum + order[m], 0) / earlier.length;
        };
        const keys = new Map(members[l].map((area) => [area, key(area)]));
        members[l].sort((a, b) => keys.get(a) - keys.get(b) || a - b);
        members[l].forEach((area, index) => { order[area] = index; });
    }

    // A few layers of a few areas: one column per layer. Otherwise the layers
    // follow each other in reading order on a grid, each starting a new row
    // once it is long enough to need one, and every area names its round.
    const tallest = Math.max(1, ...members.map((m) => m.length));
    const columns_layout = layers <= 14 && tallest <= 16;
    const position = new Array(n);
    let panel_width, panel_height;
    const radius = columns_layout ? 13 : 11;
    const top = 44, left = 16;
    if (columns_layout) {
        const dx = 64, dy = 36;
        for (let l = 0; l < layers; ++l) {
            members[l].forEach((area, index) => {
                position[area] = {x: left + radius + l * dx,
                                  y: top + radius + (index + (tallest - members[l].length) / 2) * dy};
            });
        }
        panel_width = left * 2 + (layers - 1) * dx + 2 * radius;
        panel_height = top + (tallest - 1) * dy + 2 * radius + 16;
    } else {
        // At most 20 to a row keeps both panels side by side on a laptop.
        const dx = 30, dy = 38;
        const per_row = Math.max(8, Math.min(20, Math.ceil(Math.sqrt(n * 1.3))));
        let slot = 0;
        for (let l = 0; l < layers; ++l) {
            if (members[l].length > per_row / 2 && slot % per_row !== 0) {
                slot += per_row - slot % per_row;
            }
            for (const area of members[l]) {
                const row = Math.floor(slot / per_row);
                // Rows run left to right and back, so a layer that wraps stays together.
                const column = row % 2 === 0 ? slot % per_row : per_row - 1 - slot % per_row;
                position[area] = {x: left + radius + column * dx, y: top + radius + row * dy};
                ++slot;
            }
        }
        const rows = Math.max(1, Math.ceil(slot / per_row));
        panel_width = left * 2 + (per_row - 1) * dx + 2 * radius;
        panel_height = top + (rows - 1) * dy + 2 * radius + 20;
    }

    const gap = 28;
    const svg = picture(2 * panel_width + gap, panel_height,
                        "areas coloured by candidate, rule A on the left and rule B on the right");
    const round_text = (area) => round === null ? "" : round[area] < 0 ? "no path"
                                                                       : `round ${round[area]}`;
    for (const [panel, rule, label] of [[0, rules[0], "rule A"], [1, rules[1], "rule B"]]) {
        const g = node("g", {transform: `translate(${panel * (panel_width + gap)},0)`,
                             class: "panel", "data-rule": label});
        if (panel === 1) {
            g.append(node("line", {x1: -gap / 2, y1: 4, x2: -gap / 2, y2: panel_height - 4,
                                   stroke: "#c9d0d6", "stroke-width": 1}));
        }
        g.append(node("text", {x: left, y: 16, "font-weight": "bold", "font-size": 14}, label));
        if (columns_layout && round !== null) {
            for (let l = 0; l < layers; ++l) {
                const heading = undecided && l === layers - 1 ? "no path" : `round ${l}`;
                g.append(node("text", {x: left + radius + l * 64, y: 34, "text-anchor": "middle",
                                       fill: "#5b6570", "font-size": 11}, heading));
            }
        }
        for (const [a, b] of edges) {
            g.append(node("line", {x1: position[a].x, y1: position[a].y, x2: position[b].x,
                                   y2: position[b].y, stroke: "#9aa4ad",
                                   "stroke-width": columns_layout ? 1.2 : 0.8}));
        }
        for (let area = 0; area < n; ++area) {
            const holder = rule[area];
            const fill = colour(holder);
            const {x, y} = position[area];
            const a = node("g", {class: "area", "data-area": area, "data-candidate": holder});
            a.append(node("title", {}, `area ${area}: ` +
                (holder < 0 ? "nobody" : `candidate ${holder}`) +
                (round === null ? "" : `, ${round[area] < 0 ? "never decided" : round_text(area)}`) +
                (is_hq.has(area) ? ", a headquarters" : "")));
            a.append(node("circle", {cx: x, cy: y, r: radius, fill,
                                     stroke: is_hq.has(area) ? "#1d232b" : "#5b6570",
                                     "stroke-width": is_hq.has(area) ? 3 : 1}));
            a.append(node("text", {x, y: y + 4, "text-anchor": "middle", fill: text_on(fill),
                                   "font-size": area >= 100 ? 9 : 11}, String(area)));
            if (!columns_layout && round !== null) {
                a.append(node("text", {x, y: y + radius + 10, "text-anchor": "middle",
                                       fill: "#5b6570", "font-size": 8},
                              round[area] < 0 ? "–" : `r${round[area]}`));
            }
            g.append(a);
        }
        svg.append(g);
    }
    const entries = [];
    for (let c = 0; c < candidates; ++c) {
        entries.push([colour(c), c < headquarters.length
            ? `candidate ${c} (headquarters ${headquarters[c]})` : `candidate ${c}`]);
    }
    if (rules.flat().includes(-1)) {
        entries.push([colour(-1), "nobody"]);
    }
    const layout_text = round === null ? "The data names no rounds. "
        : columns_layout ? "Columns are the rounds in which the areas were decided. "
        : "Areas follow each other by the round that decided them (r under each). ";
    return {elements: [svg, legend(entries), caption(
        layout_text + "A thick ring marks a headquarters" +
        (candidates > palette.length ? "; colours repeat after ten candidates." : "."))],
            note: null};
}

// --- leaf_word, leaf_word_trace, leaf_word_linked ---------------------------

function draw_leaf_word(data) {
    const nodes = list(data.nodes, "nodes");
    if (nodes.length > limits.tree_nodes) {
        return too_large(`more than ${limits.tree_nodes} labelled nodes`);
    }
    nodes.forEach((n, i) => {
        if (!is_object(n) || typeof n.path !== "string" || !/^[LR]*$/.test(n.path)) {
            fail(`nodes[${i}] has no path of L and R`);
        }
        if (typeof n.label !== "string" || typeof n.leaf !== "boolean") {
            fail(`nodes[${i}] has no label or no leaf flag`);
        }
    });
    const depth = Math.max(0, ...nodes.map((n) => n.path.length));
    if (depth > limits.tree_depth) {
        return too_large(`deeper than ${limits.tree_depth} levels`);
    }
    const word = typeof data.word === "string" ? data.word : null;
    const word_path = typeof data.word_path === "string" && /^[LR]*$/.test(data.word_path)
        ? data.word_path : null;
    const by_path = new Map(nodes.map((n) => [n.path, n]));
    // In-order slots: every node has a column of its own, left subtree
    // before it and right subtree after. Two nodes of one level have their
    // common ancestor's slot between them, so a slot of half a node's width
    // keeps them apart. A node whose parent is not in the data is left out.
    const x = new Map();
    let slot = 0;
    const place = (path) => {
        if (by_path.has(path + "L")) {
            place(path + "L");
        }
        x.set(path, slot++);
        if (by_path.has(path + "R")) {
            place(path + "R");
        }
    };
    if (by_path.has("")) {
        place("");
    }
    const dense = x.size > 48;
    const radius = dense ? 10 : 13, dx = dense ? 13 : 20, dy = dense ? 46 : 52, margin = 20;
    const frame = dense ? 2 : 3;  // the leaf's square, around its circle
    const width = margin * 2 + Math.max(0, x.size - 1) * dx + 2 * radius;
    const height = margin * 2 + depth * dy + 2 * radius;
    const svg = picture(width, height, word === null ? "the labelled tree"
                                                     : `tree with the largest word ${word} highlighted`);
    const px = (path) => margin + radius + x.get(path) * dx;
    const py = (path) => margin + radius + path.length * dy;
    const on_word = (path) => word_path !== null && word_path.startsWith(path);
    for (const n of nodes) {
        if (n.path === "" || !x.has(n.path)) {
            continue;
        }
        const parent = n.path.slice(0, -1);
        const lit = on_word(n.path);
        svg.append(node("line", {x1: px(parent), y1: py(parent), x2: px(n.path), y2: py(n.path),
                                 stroke: lit ? accent : "#9aa4ad", "stroke-width": lit ? 4 : 1.5,
                                 class: lit ? "word-edge" : "edge"}));
    }
    for (const n of nodes) {
        if (!x.has(n.path)) {
            continue;
        }
        const label = n.label;
        const leaf = n.leaf;
        const lit = on_word(n.path);
        const g = node("g", {class: leaf ? "tree-node leaf" : "tree-node",
                             "data-path": n.path || "root"});
        g.append(node("title", {}, `${n.path || "root"}: ${label}${leaf ? " (leaf)" : ""}` +
                                   (lit ? ", on the path of the word" : "")));
        if (leaf) {
            g.append(node("rect", {x: px(n.path) - radius - frame, y: py(n.path) - radius - frame,
                                   width: 2 * (radius + frame), height: 2 * (radius + frame), rx: 4,
                                   fill: "none", stroke: "#2f7d32", "stroke-width": 2.5}));
        }
        g.append(node("circle", {cx: px(n.path), cy: py(n.path), r: radius,
                                 fill: lit ? accent : "#f4f6f8", stroke: lit ? accent : "#5b6570",
                                 "stroke-width": 1.5}));
        g.append(node("text", {x: px(n.path), y: py(n.path) + 5, "text-anchor": "middle",
                               "font-size": dense ? 12 : 14, "font-weight": "bold",
                               fill: lit ? "#fff" : "#1d232b"}, label));
        svg.append(g);
    }
    const elements = [svg];
    if (x.size < nodes.length) {
        elements.push(caption(`${nodes.length - x.size} of the nodes have no labelled parent ` +
                              "in the data and are not drawn."));
    }
    elements.push(caption(
        (word === null || word_path === null ? "The data names no word. "
            : `Largest word "${word}", read from the leaf at ${word_path || "the root"} up to ` +
              "the root (blue). ") + "Green squares mark the leaves."));
    // A tree wider than the page scrolls to the word's leaf.
    const focus = word_path !== null && x.has(word_path) ? px(word_path) / width : null;
    return {elements, note: null, focus};
}

// --- submatrix_classes ------------------------------------------------------

function draw_submatrix_classes(data) {
    const n = integer(data.n, "n", 0);
    const queries = list(data.queries, "queries");
    if (n > limits.matrix) {
        return too_large(`a matrix larger than ${limits.matrix} x ${limits.matrix}`);
    }
    if (queries.length > limits.queries) {
        return too_large(`more than ${limits.queries} queries`);
    }
    const matrix = list(data.matrix, "matrix", n);
    matrix.forEach((row, r) => list(row, `matrix[${r}]`, n));
    queries.forEach((q, i) => {
        if (!is_object(q)) {
            fail(`queries[${i}] is not an object`);
        }
        integer(q.top, `queries[${i}].top`, 0, n - 1);
        integer(q.left, `queries[${i}].left`, 0, n - 1);
        integer(q.bottom, `queries[${i}].bottom`, q.top, n - 1);
        integer(q.right, `queries[${i}].right`, q.left, n - 1);
    });
    const classes = optional(() => list(data.classes, "classes").map((c, i) => ({
        sum: decimal(c?.sum, `classes[${i}].sum`),
        queries: integers(c.queries, `classes[${i}].queries`, 0, queries.length - 1),
    }))) ?? [];
    const class_of = new Array(queries.length).fill(-1);
    classes.forEach((c, index) => c.queries.forEach((q) => { class_of[q] = index; }));

    const cell = n > 16 ? 30 : 36, margin = 20;
    const grid = n * cell;
    const svg = picture(margin * 2 + grid, margin * 2 + grid,
                        "the matrix with the query rectangles outlined in their class's colour");
    for (let r = 0; r < n; ++r) {
        svg.append(node("text", {x: margin - 4, y: margin + r * cell + cell / 2 + 4,
                                 "text-anchor": "end", fill: "#5b6570", "font-size": 9},
                        String(r)));
        svg.append(node("text", {x: margin + r * cell + cell / 2, y: margin - 5,
                                 "text-anchor": "middle", fill: "#5b6570", "font-size": 9},
                        String(r)));
        for (let c = 0; c < n; ++c) {
            const value = String(matrix[r][c] ?? "?");
            const g = node("g", {class: "cell"});
            g.append(node("rect", {x: margin + c * cell, y: margin + r * cell, width: cell,
                                   height: cell, fill: "#f4f6f8", stroke: "#c9d0d6"}));
            g.append(node("text", {x: margin + c * cell + cell / 2, y: margin + r * cell + cell / 2 + 4,
                                   "text-anchor": "middle",
                                   "font-size": value.length > 4 ? 8 : value.length > 3 ? 9 : 11},
                          value));
            svg.append(g);
        }
    }
    const rectangles = queries.map((q, index) => {
        // A small inset per query keeps equal rectangles apart.
        const inset = 2 + (index % 5) * 2;
        const sum = optional(() => decimal(q.sum, "sum")) ?? "?";
        const g = node("g", {class: "query", "data-query": index,
                             "data-class": class_of[index]});
        g.append(node("title", {}, `query ${index}: rows ${q.top} to ${q.bottom}, ` +
                                   `columns ${q.left} to ${q.right}, sum ${sum}`));
        g.append(node("rect", {x: margin + q.left * cell + inset, y: margin + q.top * cell + inset,
                               width: Math.max(4, (q.right - q.left + 1) * cell - 2 * inset),
                               height: Math.max(4, (q.bottom - q.top + 1) * cell - 2 * inset),
                               fill: "none", stroke: class_of[index] < 0 ? "#1d232b"
                                                                         : colour(class_of[index]),
                               "stroke-width": 2.5}));
        svg.append(g);
        return g;
    });

    // The classes as groups beside the grid; choosing one shows only its
    // rectangles, choosing it again shows all.
    const groups = html("ol", "classes");
    groups.setAttribute("aria-label", "classes of equal sums, ascending");
    let chosen = null;
    const buttons = classes.map((c, index) => {
        const item = html("li", "class");
        item.dataset.sum = c.sum;
        const button = html("button", "class-button");
        button.type = "button";
        button.setAttribute("aria-pressed", "false");
        const chip = html("span", "chip");
        chip.style.background = colour(index);
        button.append(chip, html("span", "class-sum", `sum ${c.sum}`),
                      html("span", "class-count", `× ${c.queries.length}`));
        button.setAttribute("aria-label", `class of sum ${c.sum}, ${c.queries.length} ` +
                            `${c.queries.length === 1 ? "query" : "queries"}: show only its rectangles`);
        button.addEventListener("click", () => {
            chosen = chosen === index ? null : index;
            buttons.forEach((b, i) => b.setAttribute("aria-pressed", String(i === chosen)));
            rectangles.forEach((g, q) => {
                g.style.opacity = chosen === null || class_of[q] === chosen ? "1" : "0.08";
            });
        });
        const members = html("span", "class-queries", c.queries.map((q) => `q${q}`).join(" "));
        item.append(button, members);
        groups.append(item);
        return button;
    });
    const side = html("div", "beside");
    const heading = html("h3", "", classes.length === 0 ? "No classes in the data"
                                                          : `${classes.length} classes of equal sums`);
    side.append(heading, groups);
    const both = html("div", "side-by-side");
    both.append(svg, side);
    return {elements: [both, caption(
        "Each query's rectangle (q0 is the first in the input) is outlined in the colour of its " +
        "class; colours repeat after ten classes. Choose a class to show only its rectangles.")],
            note: null};
}

// --- multiset_merge ---------------------------------------------------------

// The values as "{v1 v2 ...}" in at most `room` characters: as many as fit,
// then how many more there are.
function values_text(values, room) {
    let shown = "";
    let count = 0;
    for (const value of values) {
        const next = shown === "" ? String(value) : `${shown} ${value}`;
        const left = values.length - count - 1;
        if (next.length + 2 + (left > 0 ? ` … ${left} more`.length : 0) > room) {
            break;
        }
        shown = next;
        ++count;
    }
    return count < values.length ? `{${shown} … ${values.length - count} more}` : `{${shown}}`;
}

function draw_multiset_merge(data) {
    const operations = list(data.operations, "operations");
    if (operations.length > limits.operations) {
        return too_large(`more than ${limits.operations} operations`);
    }
    const multisets = optional(() => list(data.multisets, "multisets").map(
        (m, i) => integers(m, `multisets[${i}]`, 0))) ?? null;
    if (multisets !== null && multisets.length > limits.multisets) {
        return too_large(`more than ${limits.multisets} multisets`);
    }
    const size_limit = optional(() => integer(data.size_limit, "size_limit", 0));
    operations.forEach((op, i) => {
        if (!is_object(op)) {
            fail(`operations[${i}] is not an object`);
        }
        integer(op.first, `operations[${i}].first`, 0);
        integer(op.second, `operations[${i}].second`, 0);
        integer(op.chosen, `operations[${i}].chosen`, 0);
        if (op.parity !== "even" && op.parity !== "odd") {
            fail(`operations[${i}].parity is ${JSON.stringify(op.parity)}, not "even" or "odd"`);
        }
        integers(op.result, `operations[${i}].result`, 0);
    });
    const row = 26, margin = 16;
    const header = multisets === null ? 0 : 30 + 20 * multisets.length;
    const width = 840;
    const height = header + row * (operations.length + 1) + margin;
    const svg = picture(width, height, "the merges, one row per operation");
    if (multisets !== null) {
        svg.append(node("text", {x: margin, y: margin + 4, "font-weight": "bold"},
                        "multisets, as read" + (size_limit === null ? ""
                            : ` (the cap keeps the ${size_limit} smallest values)`)));
        multisets.forEach((values, index) => {
            svg.append(node("text", {x: margin, y: margin + 24 + index * 20, "font-family": mono},
                            `M${index} = ${values_text(values, 104)}`));
        });
    }
    const columns = [margin, margin + 44, margin + 136, margin + 290, margin + 650];
    const heading_y = header + 18;
    ["op", "merged", "parity before", "result after the cap", "sum after"].forEach((text, i) => {
        svg.append(node("text", {x: columns[i], y: heading_y, "font-weight": "bold"}, text));
    });
    // The running sum, 64-bit safe: the sums of the results the data lists.
    const sum_of = (values) => values.reduce((sum, v) => sum + BigInt(v), 0n);
    operations.forEach((op, index) => {
        const y = heading_y + row * (index + 1);
        const g = node("g", {class: "operation", "data-operation": index});
        g.append(node("rect", {x: margin - 4, y: y - 17, width: width - 2 * margin + 8,
                               height: row - 2, fill: index % 2 === 0 ? "#f4f6f8" : "#fff"}));
        g.append(node("text", {x: columns[0], y}, String(index)));
        const chosen = op.chosen;
        const part = (which) => node("tspan", {
            "font-weight": which === chosen ? "bold" : "normal",
            fill: which === chosen ? accent : "#6b747d",
            "text-decoration": which === chosen ? "underline" : "none"}, `M${which}`);
        const pair = node("text", {x: columns[1], y});
        pair.append(part(op.first), document.createTextNode(" "), part(op.second));
        g.append(pair);
        g.append(node("text", {x: columns[2], y}, `${op.parity} → M${chosen}`));
        g.append(node("text", {x: columns[3], y, "font-family": mono}, values_text(op.result, 48)));
        g.append(node("text", {x: columns[4], y, "font-family": mono},
                      sum_of(op.result).toString()));
        svg.append(g);
    });
    return {elements: [svg, caption(
        "Each row merges the chosen multiset (blue, underlined) into the result: the first of " +
        "the two while the result's sum is even, the second while it is odd. The sum after one " +
        "row is the sum the next row's parity is of.")], note: null};
}

const drawers = {
    area_election: draw_area_election,
    leaf_word: draw_leaf_word,
    leaf_word_trace: draw_leaf_word,
    leaf_word_linked: draw_leaf_word,
    submatrix_classes: draw_submatrix_classes,
    multiset_merge: draw_multiset_merge,
};

export function draw_picture(program, data) {
    const draw = drawers[program];
    if (draw === undefined) {
        return {elements: [], note: `No picture for ${program}.`};
    }
    if (!is_object(data)) {
        return {elements: [], note: "No picture: the picture data is not a JSON object."};
    }
    if ("too_large" in data) {
        return too_large(typeof data.too_large === "string" && data.too_large !== ""
                             ? data.too_large : "the input");
    }
    try {
        return draw(data);
    } catch (error) {
        return {elements: [],
                note: `No picture: the picture data is not as expected (${error.message}).`};
    }
}
