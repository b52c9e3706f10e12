// The picture of submatrix_classes: the matrix with every query's rectangle
// outlined in its class's colour and labelled with its number, and beside it
// the classes of equal sums, the largest marked, and the result the core
// gives (classes, how many are largest, mean); choosing a class (click, or
// Enter) shows only its rectangles. The steps replay the grouping: the
// queries in ascending sum, each entering its class.
import {caption, colour, decimal, fail, html, integer, integers, is_object, list, muted,
        node, optional, picture, show_element} from "./common.js";

export function draw(data) {
    const n = integer(data.n, "n", 0);
    const queries = list(data.queries, "queries");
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
    const max_class_count = optional(() => integer(data.max_class_count, "max_class_count", 0));
    const max_repeat = optional(() => integer(data.max_repeat, "max_repeat", 0));
    const mean = optional(() => decimal(data.mean, "mean"));

    // Each cell holds its value low in the middle and, above it, the labels
    // of the queries whose rectangle starts there, side by side and in rows
    // as they fit, so that no label covers a value or another label; the
    // outlines run up to 10 px inside a cell's edges, and both the labels
    // and the value keep clear of that band. Cells are wide enough for two labels and for the longest value at
    // the smallest text size, and tall enough for the most rows of labels
    // any cell needs.
    const longest = Math.max(1, ...matrix.flat().map((v) => String(v ?? "?").length));
    const cell_width = Math.max(64, 24 + 7 * longest), margin = 24;
    const label_width = (index) => 7 * (String(index).length + 1) + 4;
    const label_at = new Array(queries.length);
    const next_place = new Map();  // cell -> {x, row} of its next label
    let label_rows = 1;
    queries.forEach((q, index) => {
        const key = q.top * n + q.left;
        const place = next_place.get(key) ?? {x: 0, row: 0};
        const width = label_width(index);
        if (place.x > 0 && place.x + width > cell_width - 24) {
            place.x = 0;
            ++place.row;
        }
        label_at[index] = {x: place.x, row: place.row};
        place.x += width + 3;
        next_place.set(key, place);
        label_rows = Math.max(label_rows, place.row + 1);
    });
    const cell_height = 34 + 12 * label_rows;
    const svg = picture(margin * 2 + n * cell_width, margin * 2 + n * cell_height,
                        "the matrix with the query rectangles outlined in their class's colour");
    for (let r = 0; r < n; ++r) {
        svg.append(node("text", {x: margin - 4, y: margin + r * cell_height + cell_height / 2 + 4,
                                 "text-anchor": "end", fill: muted, "font-size": 11}, String(r)));
        svg.append(node("text", {x: margin + r * cell_width + cell_width / 2, y: margin - 6,
                                 "text-anchor": "middle", fill: muted, "font-size": 11},
                        String(r)));
        for (let c = 0; c < n; ++c) {
            const value = String(matrix[r][c] ?? "?");
            const g = node("g", {class: "cell"});
            g.append(node("rect", {x: margin + c * cell_width, y: margin + r * cell_height,
                                   width: cell_width, height: cell_height, fill: "#f4f6f8",
                                   stroke: "#c9d0d6"}));
            g.append(node("text", {x: margin + c * cell_width + cell_width / 2,
                                   y: margin + (r + 1) * cell_height - 11, "text-anchor": "middle",
                                   "font-size": 11}, value));
            svg.append(g);
        }
    }
    const rectangles = queries.map((q, index) => {
        // A small inset per query keeps equal rectangles apart.
        const inset = 2 + (index % 5) * 2;
        const sum = optional(() => decimal(q.sum, "sum")) ?? "?";
        const stroke = class_of[index] < 0 ? "#1d232b" : colour(class_of[index]);
        const x = margin + q.left * cell_width, y = margin + q.top * cell_height;
        const g = node("g", {class: "query", "data-query": index, "data-class": class_of[index]});
        g.append(node("title", {}, `query q${index}: rows ${q.top} to ${q.bottom}, ` +
                                   `columns ${q.left} to ${q.right}, sum ${sum}`));
        g.append(node("rect", {x: x + inset, y: y + inset,
                               width: Math.max(4, (q.right - q.left + 1) * cell_width - 2 * inset),
                               height: Math.max(4, (q.bottom - q.top + 1) * cell_height - 2 * inset),
                               fill: "none", stroke, "stroke-width": 2.5}));
        g.append(node("text", {x: x + 12 + label_at[index].x, y: y + 23 + 12 * label_at[index].row,
                               "font-size": 11, "font-weight": "bold", fill: stroke,
                               stroke: "#fff", "stroke-width": 3, "paint-order": "stroke",
                               class: "query-label"}, `q${index}`));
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
        if (max_class_count !== null && c.queries.length === max_class_count) {
            item.classList.add("largest");
            item.append(html("span", "badge", "largest"));
        }
        groups.append(item);
        return button;
    });
    const side = html("div", "beside");
    const heading = html("h3", "", classes.length === 0 ? "No classes in the data"
        : `${classes.length} ${classes.length === 1 ? "class" : "classes"} of equal sums`);
    side.append(heading);
    if (max_class_count !== null && max_repeat !== null && mean !== null) {
        const result = html("p", "result-line");
        result.append(html("strong", "", `${classes.length} ${max_repeat} ${mean}`),
                      ` — the result: ${classes.length} ` +
                      `${classes.length === 1 ? "class" : "classes"}; ${max_repeat} of them the ` +
                      `largest, of ${max_class_count} ` +
                      `${max_class_count === 1 ? "query" : "queries"}; the mean of all sums ` +
                      `${mean}.`);
        side.append(result);
    }
    side.append(groups);

    // The grouping, step by step: the queries in ascending sum, as the
    // classes list them, each shown once it has entered its class; the last
    // step is the whole picture.
    const order = classes.flatMap((c) => c.queries);
    const steps = order.length === 0 || order.length !== queries.length ? 0 : order.length + 1;
    const items = [...groups.children];
    function paint(step) {
        const whole = step >= steps - 1;
        const entered = new Set(whole ? order : order.slice(0, step + 1));
        rectangles.forEach((g, q) => {
            show_element(g, entered.has(q));
            g.classList.toggle("current", !whole && q === order[step]);
        });
        classes.forEach((c, index) => {
            const now = c.queries.filter((q) => entered.has(q)).length;
            show_element(items[index], now > 0);
            items[index].querySelector(".class-count").textContent = `× ${now}`;
        });
    }
    const step_label = (step) => step >= steps - 1 ? "all queries in their classes"
        : `q${order[step]} (sum ${classes[class_of[order[step]]].sum}) enters its class`;
    const box = html("div", "scroll");
    box.append(svg);
    const both = html("div", "side-by-side");
    both.append(box, side);
    return {elements: [both, caption(
        "Each query's rectangle, labelled q0 for the first in the input, is outlined in the " +
        "colour of its class; colours repeat after ten classes. Choose a class to show only " +
        "its rectangles.")], note: null,
            steps: steps > 1 ? {count: steps, label: step_label, show: paint} : null};
}
