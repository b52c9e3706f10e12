// The ready inputs that are built here rather than kept as text: large or
// costly ones (the costly ones give the Stop button something to stop). A
// ready input of web/inputs/<program>.json names one of these by "make",
// with its "args".

const path_of = (depth) => "L".repeat(depth);

// A path of labelled nodes down to `depth`, the deepest first: each later
// line labels an ancestor whose leaf check then walks the whole heap below
// it, so the work (and the trace) doubles with every level.
function deep_chain(depth) {
    const lines = [`z ${path_of(depth)}`];
    for (let d = 0; d < depth; ++d) {
        lines.push(`${String.fromCharCode(97 + (d % 25))}${d === 0 ? "" : " " + path_of(d)}`);
    }
    return lines.join("\n") + "\n";
}

// The root and one node `depth` letters below it, the nodes between unlabelled.
const path_below = (depth) => `a\nb ${path_of(depth)}\n`;

// Every node of a path `depth` letters down labelled, the root first.
function labelled_path(depth) {
    const lines = [];
    for (let d = 0; d <= depth; ++d) {
        lines.push(`${String.fromCharCode(97 + (d % 26))}${d === 0 ? "" : " " + path_of(d)}`);
    }
    return lines.join("\n") + "\n";
}

// A path of n areas with the one headquarters at an end: a round per area.
function long_path(n) {
    const lines = [String(n)];
    for (let i = 0; i + 1 < n; ++i) {
        lines.push(`${i} ${i + 1}`);
    }
    lines.push("-1 -1", "1", "0", "");
    return lines.join("\n");
}

// A grid of rows x columns areas with a few diagonals, and four candidates
// near the corners.
function grid_areas(rows, columns) {
    const id = (r, c) => r * columns + c;
    const lines = [String(rows * columns)];
    for (let r = 0; r < rows; ++r) {
        for (let c = 0; c < columns; ++c) {
            if (c + 1 < columns) {
                lines.push(`${id(r, c)} ${id(r, c + 1)}`);
            }
            if (r + 1 < rows) {
                lines.push(`${id(r, c)} ${id(r + 1, c)}`);
            }
            if (r + 1 < rows && c + 1 < columns && (r * 7 + c * 3) % 5 === 0) {
                lines.push(`${id(r, c)} ${id(r + 1, c + 1)}`);
            }
        }
    }
    const far_r = rows - 2, far_c = columns - 2;
    lines.push("-1 -1", "4", `${id(1, 1)} ${id(1, far_c)} ${id(far_r, 1)} ${id(far_r, far_c)}`, "");
    return lines.join("\n");
}

// An n x n matrix of small values and k queries spread over it.
function big_matrix(n, k) {
    const lines = [`${n} ${k}`];
    for (let row = 0; row < n; ++row) {
        const values = [];
        for (let column = 0; column < n; ++column) {
            values.push((row * 31 + column * 17) % 10);
        }
        lines.push(values.join(" "));
    }
    for (let i = 0; i < k; ++i) {
        const top = (i * 7) % n;
        const left = (i * 13) % n;
        lines.push(`${top} ${left} ${top + ((i * 3) % (n - top))} ${left + ((i * 5) % (n - left))}`);
    }
    return lines.join("\n") + "\n";
}

// Two large multisets merged back and forth under a large cap.
function big_merge(values, operations) {
    const lines = [`2 ${values} ${operations}`];
    for (let j = 0; j < 2; ++j) {
        const items = [];
        for (let i = 0; i < values; ++i) {
            items.push((i * 7919 + j * 104729) % 1000003);
        }
        lines.push(`${values} ${items.join(" ")}`);
    }
    for (let i = 0; i < operations; ++i) {
        lines.push(i % 2 === 0 ? "0 1" : "1 0");
    }
    return lines.join("\n") + "\n";
}

const makers = {deep_chain, path_below, labelled_path, long_path, grid_areas, big_matrix, big_merge};

// The text of a ready input: its own, or what its maker builds.
export function ready_text(input) {
    if (typeof input.text === "string") {
        return input.text;
    }
    const make = makers[input.make];
    if (make === undefined) {
        throw new Error(`no input maker "${input.make}"`);
    }
    return make(...(input.args ?? []));
}
