// Pictures of what a program computed, drawn as SVG from the data its core's
// picture entry point writes (formats in web/README.md). Nothing here
// recomputes an answer: the drawing only lays out what the data says.
//
// draw_picture(program, data) returns {elements: [Node...], note}: the
// elements to show, and a note when the data is more than a picture can show.

const svg_ns = "http://www.w3.org/2000/svg";

// Candidate and class colours; the number is always written on top as well.
const palette = ["#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2", "#edc948", "#b07aa1",
                 "#ff9da7", "#9c755f", "#bab0ac"];
const colour = (index) => index < 0 ? "#ffffff" : palette[index % palette.length];
const accent = "#0b63b6";

export const limits = {areas: 400, edges: 4000, tree_nodes: 511, tree_depth: 40, matrix: 24,
                       queries: 80, operations: 60, shown_values: 20};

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

// Small pictures are drawn larger than their units; CSS keeps any picture
// within the column.
function picture(width, height, label) {
    const scale = width < 400 ? 1.6 : width < 700 ? 1.25 : 1;
    return node("svg", {viewBox: `0 0 ${width} ${height}`, width: width * scale,
                        height: height * scale, role: "img",
                        "aria-label": label, "font-family": "DejaVu Sans, sans-serif",
                        "font-size": 12});
}

function caption(text) {
    const p = document.createElement("p");
    p.className = "caption";
    p.textContent = text;
    return p;
}

function legend(entries) {
    const list = document.createElement("ul");
    list.className = "legend";
    for (const [fill, text] of entries) {
        const item = document.createElement("li");
        const chip = document.createElement("span");
        chip.className = "chip";
        chip.style.background = fill;
        item.append(chip, text);
        list.append(item);
    }
    return list;
}

const too_large = (what) => ({elements: [], note: `No picture: ${what} is more than a picture can show; the text result stands.`});

// --- area_election -------------------------------------------------------

function draw_area_election(data) {
    const n = data.areas;
    if (n > limits.areas || data.edges.length > limits.edges) {
        return too_large(`a graph of ${n} areas and ${data.edges.length} edges`);
    }
    const rounds = Math.max(0, ...data.round);
    const undecided = data.round.some((r) => r < 0);
    const columns = rounds + 1 + (undecided ? 1 : 0);
    const column_of = (area) => data.round[area] < 0 ? columns - 1 : data.round[area];
    const neighbours = Array.from({length: n}, () => []);
    for (const [a, b] of data.edges) {
        neighbours[a].push(b);
        neighbours[b].push(a);
    }
    // Columns by round; within one, areas follow the mean row of their
    // neighbours in earlier columns, which keeps most edges short.
    const row = new Array(n).fill(0);
    const members = Array.from({length: columns}, () => []);
    for (let area = 0; area < n; ++area) {
        members[column_of(area)].push(area);
    }
    for (let c = 0; c < columns; ++c) {
        const key = (area) => {
            const earlier = neighbours[area].filter((m) => column_of(m) < c);
            return earlier.length === 0 ? area
                : earlier.reduce((sum, m) => sum + row[m], 0) / earlier.length;
        };
        const keys = new Map(members[c].map((area) => [area, key(area)]));
        members[c].sort((a, b) => keys.get(a) - keys.get(b) || a - b);
        members[c].forEach((area, index) => { row[area] = index; });
    }
    const tallest = Math.max(...members.map((m) => m.length));
    const dx = 64, dy = 36, radius = 13, top = 44, left = 24;
    const panel_width = left * 2 + (columns - 1) * dx + 2 * radius;
    const height = top + (tallest - 1) * dy + 2 * radius + 16;
    const gap = 24;
    const svg = picture(2 * panel_width + gap, height, "areas coloured by candidate under rule A and rule B");
    const x_of = (area) => left + radius + column_of(area) * dx;
    const y_of = (area) => {
        const m = members[column_of(area)].length;
        return top + radius + (row[area] + (tallest - m) / 2) * dy;
    };
    for (const [panel, rule, label] of [[0, data.rule_a, "rule A"], [1, data.rule_b, "rule B"]]) {
        const g = node("g", {transform: `translate(${panel * (panel_width + gap)},0)`,
                             class: "panel"});
        g.append(node("text", {x: left, y: 14, "font-weight": "bold"}, label));
        for (let c = 0; c < columns; ++c) {
            const heading = undecided && c === columns - 1 ? "no path" : `round ${c}`;
            g.append(node("text", {x: left + radius + c * dx, y: 32, "text-anchor": "middle",
                                   fill: "#5b6570", "font-size": 11}, heading));
        }
        for (const [a, b] of data.edges) {
            g.append(node("line", {x1: x_of(a), y1: y_of(a), x2: x_of(b), y2: y_of(b),
                                   stroke: "#9aa4ad", "stroke-width": 1.2}));
        }
        for (let area = 0; area < n; ++area) {
            const holder = rule[area];
            const hq = data.headquarters.indexOf(area) >= 0;
            const a = node("g", {class: "area", "data-area": area});
            a.append(node("title", {}, `area ${area}: ` +
                (holder < 0 ? "nobody" : `candidate ${holder}`) +
                (data.round[area] < 0 ? ", never decided" : `, round ${data.round[area]}`)));
            a.append(node("circle", {cx: x_of(area), cy: y_of(area), r: radius, fill: colour(holder),
                                     stroke: hq ? "#1d232b" : "#5b6570",
                                     "stroke-width": hq ? 3 : 1}));
            a.append(node("text", {x: x_of(area), y: y_of(area) + 4, "text-anchor": "middle",
                                   fill: holder < 0 ? "#1d232b" : "#fff", "font-size": 11},
                          String(area)));
            g.append(a);
        }
        svg.append(g);
    }
    return {elements: [svg, legend(data.headquarters.map(
                (hq, i) => [colour(i), `candidate ${i} (headquarters ${hq})`]).concat(
                data.rule_a.includes(-1) || data.rule_b.includes(-1)
                    ? [[colour(-1), "nobody"]] : [])),
            caption("Columns are the rounds in which the areas were decided; a thick ring " +
                    "marks a headquarters.")],
        note: null};
}

// --- leaf_word, leaf_word_trace, leaf_word_linked -------------------------

function draw_leaf_word(data) {
    if (data.nodes.length > limits.tree_nodes) {
        return too_large(`a tree of ${data.nodes.length} nodes`);
    }
    const depth = Math.max(0, ...data.nodes.map((n) => n.path.length));
    if (depth > limits.tree_depth) {
        return too_large(`a tree of depth ${depth}`);
    }
    const by_path = new Map(data.nodes.map((n) => [n.path, n]));
    // In-order slots: every node has a column of its own, left subtree
    // before it and right subtree after, so nothing overlaps.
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
    const min_x = Math.min(...x.values());
    const dx = 34, dy = 52, radius = 13, margin = 24;
    const width = margin * 2 + (Math.max(...x.values()) - min_x) * dx + 2 * radius;
    const height = margin * 2 + depth * dy + 2 * radius;
    const svg = picture(width, height, `tree with the largest word ${data.word} highlighted`);
    const px = (path) => margin + radius + (x.get(path) - min_x) * dx;
    const py = (path) => margin + radius + path.length * dy;
    const on_word = (path) => data.word_path.startsWith(path);
    for (const n of data.nodes) {
        if (n.path === "" || !x.has(n.path)) {
            continue;
        }
        const parent = n.path.slice(0, -1);
        const lit = on_word(n.path);
        svg.append(node("line", {x1: px(parent), y1: py(parent), x2: px(n.path), y2: py(n.path),
                                 stroke: lit ? accent : "#9aa4ad", "stroke-width": lit ? 4 : 1.5,
                                 class: lit ? "word-edge" : "edge"}));
    }
    for (const n of data.nodes) {
        if (!x.has(n.path)) {
            continue;
        }
        const lit = on_word(n.path);
        const g = node("g", {class: n.leaf ? "tree-node leaf" : "tree-node",
                             "data-path": n.path || "root"});
        g.append(node("title", {}, `${n.path || "root"}: ${n.label}${n.leaf ? " (leaf)" : ""}`));
        if (n.leaf) {
            g.append(node("rect", {x: px(n.path) - radius - 3, y: py(n.path) - radius - 3,
                                   width: 2 * radius + 6, height: 2 * radius + 6, rx: 4,
                                   fill: "none", stroke: "#59a14f", "stroke-width": 2}));
        }
        g.append(node("circle", {cx: px(n.path), cy: py(n.path), r: radius,
                                 fill: lit ? accent : "#f4f6f8", stroke: lit ? accent : "#5b6570",
                                 "stroke-width": 1.5}));
        g.append(node("text", {x: px(n.path), y: py(n.path) + 5, "text-anchor": "middle",
                               "font-size": 14, "font-weight": "bold",
                               fill: lit ? "#fff" : "#1d232b"}, n.label));
        svg.append(g);
    }
    return {elements: [svg, caption(
        `Largest word "${data.word}", read from the leaf at ${data.word_path || "the root"} up to ` +
        "the root (blue). Green squares mark the leaves.")], note: null};
}

// --- submatrix_classes ----------------------------------------------------

function draw_submatrix_classes(data) {
    if (data.n > limits.matrix || data.queries.length > limits.queries) {
        return too_large(`a ${data.n} x ${data.n} matrix with ${data.queries.length} queries`);
    }
    const class_of = new Array(data.queries.length).fill(-1);
    data.classes.forEach((c, index) => c.queries.forEach((q) => { class_of[q] = index; }));
    const cell = 34, margin = 24;
    const grid = data.n * cell;
    const list_x = margin * 2 + grid;
    const list_height = 22 * data.classes.length + 24;
    const width = list_x + 260;
    const height = Math.max(margin * 2 + grid + 16, list_height + margin);
    const svg = picture(width, height, "matrix with the query rectangles and the classes of equal sums");
    for (let r = 0; r < data.n; ++r) {
        for (let c = 0; c < data.n; ++c) {
            const g = node("g", {class: "cell"});
            g.append(node("rect", {x: margin + c * cell, y: margin + r * cell, width: cell,
                                   height: cell, fill: "#f4f6f8", stroke: "#c9d0d6"}));
            g.append(node("text", {x: margin + c * cell + cell / 2, y: margin + r * cell + cell / 2 + 4,
                                   "text-anchor": "middle", "font-size": 11},
                          String(data.matrix[r][c])));
            svg.append(g);
        }
    }
    data.queries.forEach((q, index) => {
        // A small inset per query keeps equal rectangles apart.
        const inset = 2 + (index % 5) * 2;
        const g = node("g", {class: "query", "data-query": index + 1});
        g.append(node("title", {}, `query ${index + 1}: rows ${q.top}..${q.bottom}, ` +
                                   `columns ${q.left}..${q.right}, sum ${q.sum}`));
        g.append(node("rect", {x: margin + q.left * cell + inset, y: margin + q.top * cell + inset,
                               width: Math.max(4, (q.right - q.left + 1) * cell - 2 * inset),
                               height: Math.max(4, (q.bottom - q.top + 1) * cell - 2 * inset),
                               fill: "none", stroke: colour(class_of[index]), "stroke-width": 2.5}));
        svg.append(g);
    });
    svg.append(node("text", {x: list_x, y: margin, "font-weight": "bold"}, "classes of equal sums"));
    data.classes.forEach((c, index) => {
        const y = margin + 20 + index * 22;
        const g = node("g", {class: "class", "data-sum": c.sum});
        g.append(node("rect", {x: list_x, y: y - 11, width: 14, height: 14, fill: colour(index)}));
        const queries = c.queries.map((q) => `q${q + 1}`).join(" ");
        g.append(node("text", {x: list_x + 20, y},
                      `sum ${c.sum}  ×${c.queries.length}  ${queries}`));
        svg.append(g);
    });
    return {elements: [svg, caption(
        "Each query's rectangle is outlined in the colour of its class; queries are numbered " +
        "from 1 in input order.")], note: null};
}

// --- multiset_merge -------------------------------------------------------

function values_text(values) {
    const shown = values.slice(0, limits.shown_values).join(" ");
    return values.length > limits.shown_values
        ? `{${shown} … ${values.length - limits.shown_values} more}` : `{${shown}}`;
}

function draw_multiset_merge(data) {
    if (data.operations.length > limits.operations) {
        return too_large(`${data.operations.length} operations`);
    }
    const row = 26, margin = 16, header = 30 + 20 * data.multisets.length;
    const width = 760;
    const height = header + row * (data.operations.length + 1) + margin;
    const svg = picture(width, height, "the merges, one row per operation");
    svg.append(node("text", {x: margin, y: margin + 4, "font-weight": "bold"},
                    `multisets (the cap keeps the ${data.size_limit} smallest values)`));
    data.multisets.forEach((values, index) => {
        svg.append(node("text", {x: margin, y: margin + 24 + index * 20, "font-family": "DejaVu Sans Mono, monospace"},
                        `M${index} = ${values_text(values)}`));
    });
    const columns = [margin, margin + 50, margin + 150, margin + 290, margin + 620];
    const heading_y = header + 8;
    ["op", "indices", "parity of the sum", "result after the cap", "sum"].forEach((text, i) => {
        svg.append(node("text", {x: columns[i], y: heading_y, "font-weight": "bold"}, text));
    });
    data.operations.forEach((op, index) => {
        const y = heading_y + row * (index + 1);
        const g = node("g", {class: "operation", "data-operation": index + 1});
        const odd = op.parity === "odd";
        g.append(node("rect", {x: margin - 4, y: y - 17, width: width - 2 * margin + 8, height: row - 2,
                               fill: index % 2 === 0 ? "#f4f6f8" : "#fff"}));
        g.append(node("text", {x: columns[0], y}, String(index + 1)));
        const first = node("tspan", {"font-weight": odd ? "normal" : "bold",
                                     fill: odd ? "#9aa4ad" : accent}, `M${op.first}`);
        const second = node("tspan", {"font-weight": odd ? "bold" : "normal",
                                      fill: odd ? accent : "#9aa4ad"}, `M${op.second}`);
        const pair = node("text", {x: columns[1], y});
        pair.append(first, document.createTextNode(", "), second);
        g.append(pair);
        g.append(node("text", {x: columns[2], y}, `${op.parity} → ${odd ? "second" : "first"}`));
        g.append(node("text", {x: columns[3], y, "font-family": "DejaVu Sans Mono, monospace"},
                      values_text(op.result)));
        g.append(node("text", {x: columns[4], y}, op.sum));
        svg.append(g);
    });
    return {elements: [svg, caption(
        `Each row takes the first multiset while the result's sum is even and the second while ` +
        `it is odd (blue). Final result: sum ${data.final.sum}, ${data.final.distinct} distinct.`)],
        note: null};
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
    if (data.too_large) {
        return too_large(data.what ?? "the input");
    }
    try {
        return draw(data);
    } catch (error) {
        return {elements: [], note: `No picture: the picture data is not as expected (${error.message}).`};
    }
}
