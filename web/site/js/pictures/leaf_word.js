// The picture of leaf_word, leaf_word_trace and leaf_word_linked: the
// labelled tree, its edges marked L and R, the leaves in green squares and
// the path of the largest word in blue; for the heap builds each node's heap
// position, the number the trace prints for it, under the node, and the
// trace's lines that name a position linked to its node.
//
// With the core's stores and replacements the steps replay the run: the
// lines storing labels build the tree, then the search replaces the largest
// word, leaf by leaf.
import {accent, caption, fail, html, integer, is_object, list, muted, node, optional, picture,
        show_element} from "./common.js";

const path_of = (value, what) => {
    if (typeof value !== "string" || !/^[LR]*$/.test(value)) {
        fail(`${what} is not a path of L and R`);
    }
    return value;
};

// The optional stores and replacements, checked.
function steps_of(data) {
    const stores = optional(() => list(data.stores, "stores").map((s, i) => {
        if (!is_object(s) || typeof s.label !== "string") {
            fail(`stores[${i}] has no label`);
        }
        return {path: path_of(s.path, `stores[${i}].path`), label: s.label};
    })) ?? [];
    const replacements = optional(() => list(data.replacements, "replacements").map((r, i) => {
        if (!is_object(r) || typeof r.word !== "string") {
            fail(`replacements[${i}] has no word`);
        }
        return {path: path_of(r.path, `replacements[${i}].path`), word: r.word};
    })) ?? [];
    return {stores, replacements};
}

export function draw(data) {
    const nodes = list(data.nodes, "nodes");
    nodes.forEach((n, i) => {
        if (!is_object(n) || typeof n.path !== "string" || !/^[LR]*$/.test(n.path)) {
            fail(`nodes[${i}] has no path of L and R`);
        }
        if (typeof n.label !== "string" || typeof n.leaf !== "boolean") {
            fail(`nodes[${i}] has no label or no leaf flag`);
        }
    });
    const depth = Math.max(0, ...nodes.map((n) => n.path.length));
    const positions = nodes.every((n) => n.position !== undefined)
        ? optional(() => nodes.map((n, i) => integer(n.position, `nodes[${i}].position`, 1)))
        : null;
    const word = typeof data.word === "string" ? data.word : null;
    const word_path = typeof data.word_path === "string" && /^[LR]*$/.test(data.word_path)
        ? data.word_path : null;
    const {stores, replacements} = steps_of(data);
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
    // A position (at most 4 digits down to depth 12: 28 units at 11 px) sits
    // under its node, between its two child edges; an edge's L or R sits
    // half a level down, at least 1.5 slots from any node of the level above
    // that is not the edge's own end, and 18 units to the side of its own.
    const radius = 13, dx = 22, dy = 60, margin = 32, frame = 3, position_drop = 12;
    const width = margin * 2 + Math.max(0, x.size - 1) * dx + 2 * radius;
    const height = margin * 2 + depth * dy + 2 * radius;
    const svg = picture(width, height, word === null ? "the labelled tree"
                                                     : `tree with the largest word ${word} highlighted`);
    const px = (path) => margin + radius + x.get(path) * dx;
    const py = (path) => margin + radius + path.length * dy;
    const edges = new Map();  // path -> {g, line, letter}
    for (const n of nodes) {
        if (n.path === "" || !x.has(n.path)) {
            continue;
        }
        const parent = n.path.slice(0, -1);
        const side = n.path.at(-1);
        const g = node("g", {class: "edge", "data-path": n.path});
        const line = node("line", {x1: px(parent), y1: py(parent), x2: px(n.path), y2: py(n.path)});
        // The letter of the edge, beside its middle on the outer side.
        const mx = (px(parent) + px(n.path)) / 2, my = (py(parent) + py(n.path)) / 2;
        const letter = node("text", {x: mx + (side === "L" ? -7 : 7), y: my + 4,
                                     "text-anchor": side === "L" ? "end" : "start",
                                     "font-size": 11, class: "edge-side"}, side);
        g.append(line, letter);
        svg.append(g);
        edges.set(n.path, {g, line, letter});
    }
    const drawn = new Map();  // path -> {g, circle, label, box}
    nodes.forEach((n, index) => {
        if (!x.has(n.path)) {
            return;
        }
        const g = node("g", {class: n.leaf ? "tree-node leaf" : "tree-node",
                             "data-path": n.path || "root"});
        const position = positions === null ? null : positions[index];
        if (position !== null) {
            g.dataset.position = String(position);
        }
        g.append(node("title", {}, `${n.path || "root"}` +
                                   (position === null ? "" : ` (position ${position})`) +
                                   `: ${n.label}${n.leaf ? " (leaf)" : ""}`));
        const box = n.leaf ? node("rect", {
            x: px(n.path) - radius - frame, y: py(n.path) - radius - frame,
            width: 2 * (radius + frame), height: 2 * (radius + frame), rx: 4, fill: "none",
            stroke: "#2f7d32", "stroke-width": 2.5}) : null;
        const circle = node("circle", {cx: px(n.path), cy: py(n.path), r: radius,
                                       "stroke-width": 1.5});
        const label = node("text", {x: px(n.path), y: py(n.path) + 5, "text-anchor": "middle",
                                    "font-size": 14, "font-weight": "bold"}, n.label);
        g.append(...(box === null ? [] : [box]), circle, label);
        if (position !== null) {
            // Under the node, centred, on a white halo over the edges to its
            // children. Two nodes of one level are two slots apart, wider
            // than any position a picture shows; the next level's nodes and
            // the L and R of the edges between are clear of it (see below).
            g.append(node("text", {x: px(n.path), y: py(n.path) + radius + frame + position_drop,
                                   "font-size": 11, fill: muted, "text-anchor": "middle",
                                   stroke: "#fff", "stroke-width": 3, "paint-order": "stroke",
                                   class: "position"}, String(position)));
        }
        svg.append(g);
        drawn.set(n.path, {g, circle, label, box, node: n});
    });

    // The tree as it stands after `step`: while the stores go on, only the
    // nodes stored so far with the labels they have then, and no leaves yet;
    // during the search the leaves and the path of the largest word so far;
    // the last step is the whole run, as the picture first shows it.
    const count = stores.length + replacements.length;
    const steps = count === 0 ? 0 : count + 1;
    function paint(step) {
        const whole = step >= steps - 1;
        const building = !whole && step < stores.length;
        const labels = new Map();
        if (building) {
            for (const store of stores.slice(0, step + 1)) {
                labels.set(store.path, store.label);
            }
        }
        const lit_path = whole ? word_path : building ? null
            : replacements[step - stores.length].path;
        const lit = (path) => lit_path !== null && lit_path.startsWith(path);
        const current = building ? stores[step].path : lit_path;
        for (const [path, {g, circle, label, box, node: n}] of drawn) {
            const shown = !building || labels.has(path);
            show_element(g, shown);
            label.textContent = building && labels.has(path) ? labels.get(path) : n.label;
            const on = lit(path);
            circle.setAttribute("fill", on ? accent : "#f4f6f8");
            circle.setAttribute("stroke", on ? accent : !whole && path === current ? "#1d232b" : muted);
            circle.setAttribute("stroke-width", !whole && path === current ? 3.5 : 1.5);
            label.setAttribute("fill", on ? "#fff" : "#1d232b");
            if (box !== null) {
                show_element(box, !building);
            }
        }
        for (const [path, {g, line, letter}] of edges) {
            show_element(g, !building || labels.has(path));
            const on = lit(path);
            g.setAttribute("class", on ? "word-edge" : "edge");
            line.setAttribute("stroke", on ? accent : "#9aa4ad");
            line.setAttribute("stroke-width", on ? 4 : 1.5);
            letter.setAttribute("fill", on ? accent : muted);
            letter.setAttribute("font-weight", on ? "bold" : "normal");
        }
    }
    paint(steps - 1);

    const box = html("div", "scroll");
    box.append(svg);
    const elements = [box];
    if (x.size < nodes.length) {
        elements.push(caption(`${nodes.length - x.size} of the nodes have no labelled parent ` +
                              "in the data and are not drawn."));
    }
    const told = (word === null || word_path === null ? "The data names no word. "
        : `Largest word "${word}", read from the leaf at ${word_path || "the root"} up to ` +
          "the root (blue). ") + "Green squares mark the leaves; L and R name the edges" +
        (positions === null ? "."
            : ", the grey number under a node its heap position, which the trace prints.");
    elements.push(caption(told));
    // The key of the downloaded picture, which has no caption beside it.
    const key = {entries: [{fill: "#fff", stroke: "#2f7d32", text: "a leaf"},
                           {fill: accent, stroke: accent, text: "the path of the largest word"}],
                 lines: [told]};
    const step_label = (step) => step >= steps - 1 ? "the whole run"
        : step < stores.length
            ? `line storing "${stores[step].label}" at ${stores[step].path || "the root"}`
            : `the search: "${replacements[step - stores.length].word}" is the largest word so far`;

    // Links every position the output names (tree[4], Position: 4, ...) to
    // its node: hovering or focusing one marks the node.
    const by_position = new Map();
    for (const {g} of drawn.values()) {
        if (g.dataset.position !== undefined) {
            by_position.set(g.dataset.position, g);
        }
    }
    function link_output(view) {
        if (by_position.size === 0 || view.textContent.length > 256 * 1024) {
            return;
        }
        const pattern = /(?:tree\[|if_leaf\[|Position: |position = )(\d+)/g;
        const walker = document.createTreeWalker(view, NodeFilter.SHOW_TEXT);
        const texts = [];
        while (walker.nextNode()) {
            texts.push(walker.currentNode);
        }
        for (const text of texts) {
            const value = text.textContent;
            const parts = [];
            let last = 0;
            for (const match of value.matchAll(pattern)) {
                const g = by_position.get(match[1]);
                if (g === undefined) {
                    continue;
                }
                parts.push(value.slice(last, match.index));
                const link = html("span", "trace-link", match[0]);
                link.tabIndex = 0;
                link.dataset.position = match[1];
                const mark = (on) => g.classList.toggle("pointed", on);
                link.addEventListener("mouseenter", () => mark(true));
                link.addEventListener("mouseleave", () => mark(false));
                link.addEventListener("focus", () => mark(true));
                link.addEventListener("blur", () => mark(false));
                parts.push(link);
                last = match.index + match[0].length;
            }
            if (parts.length > 0) {
                parts.push(value.slice(last));
                text.replaceWith(...parts);
            }
        }
    }
    // A tree wider than its box scrolls to the word's leaf.
    const focus = word_path !== null && x.has(word_path) ? px(word_path) / width : null;
    return {elements, note: null, focus, link_output, key,
            steps: steps > 1 ? {count: steps, label: step_label, show: paint} : null};
}
