// The picture of leaf_word, leaf_word_trace and leaf_word_linked: the
// labelled tree, its edges marked L and R, the leaves in green squares and
// the path of the largest word in blue.
import {accent, caption, fail, html, is_object, limit, list, muted, node, picture,
        too_large} from "./common.js";

export function draw(data, limits) {
    const nodes = list(data.nodes, "nodes");
    const most_nodes = limit(limits, "nodes");
    const most_depth = limit(limits, "depth");
    if (nodes.length > most_nodes) {
        return too_large(`more than ${most_nodes} labelled nodes`);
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
    if (depth > most_depth) {
        return too_large(`deeper than ${most_depth} levels`);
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
    const radius = 13, dx = 20, dy = 56, margin = 20, frame = 3;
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
        const side = n.path.at(-1);
        const g = node("g", {class: lit ? "word-edge" : "edge", "data-path": n.path});
        g.append(node("line", {x1: px(parent), y1: py(parent), x2: px(n.path), y2: py(n.path),
                               stroke: lit ? accent : "#9aa4ad", "stroke-width": lit ? 4 : 1.5}));
        // The letter of the edge, beside its middle on the outer side.
        const mx = (px(parent) + px(n.path)) / 2, my = (py(parent) + py(n.path)) / 2;
        g.append(node("text", {x: mx + (side === "L" ? -7 : 7), y: my + 4,
                               "text-anchor": side === "L" ? "end" : "start", "font-size": 11,
                               fill: lit ? accent : muted, "font-weight": lit ? "bold" : "normal",
                               class: "edge-side"}, side));
        svg.append(g);
    }
    for (const n of nodes) {
        if (!x.has(n.path)) {
            continue;
        }
        const lit = on_word(n.path);
        const g = node("g", {class: n.leaf ? "tree-node leaf" : "tree-node",
                             "data-path": n.path || "root"});
        g.append(node("title", {}, `${n.path || "root"}: ${n.label}${n.leaf ? " (leaf)" : ""}` +
                                   (lit ? ", on the path of the word" : "")));
        if (n.leaf) {
            g.append(node("rect", {x: px(n.path) - radius - frame, y: py(n.path) - radius - frame,
                                   width: 2 * (radius + frame), height: 2 * (radius + frame), rx: 4,
                                   fill: "none", stroke: "#2f7d32", "stroke-width": 2.5}));
        }
        g.append(node("circle", {cx: px(n.path), cy: py(n.path), r: radius,
                                 fill: lit ? accent : "#f4f6f8", stroke: lit ? accent : muted,
                                 "stroke-width": 1.5}));
        g.append(node("text", {x: px(n.path), y: py(n.path) + 5, "text-anchor": "middle",
                               "font-size": 14, "font-weight": "bold",
                               fill: lit ? "#fff" : "#1d232b"}, n.label));
        svg.append(g);
    }
    const box = html("div", "scroll");
    box.append(svg);
    const elements = [box];
    if (x.size < nodes.length) {
        elements.push(caption(`${nodes.length - x.size} of the nodes have no labelled parent ` +
                              "in the data and are not drawn."));
    }
    elements.push(caption(
        (word === null || word_path === null ? "The data names no word. "
            : `Largest word "${word}", read from the leaf at ${word_path || "the root"} up to ` +
              "the root (blue). ") + "Green squares mark the leaves; L and R name the edges."));
    // A tree wider than its box scrolls to the word's leaf.
    const focus = word_path !== null && x.has(word_path) ? px(word_path) / width : null;
    return {elements, note: null, focus};
}
