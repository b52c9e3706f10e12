// The six programs and the ready inputs the page offers for each: the
// example (examples/<program>.in), the edge cases their manual pages show,
// and large or costly inputs built here (the costly ones give the Stop button
// something to stop).

const deep_path = (depth) => "L".repeat(depth);

// A path of labelled nodes down to `depth`, the deepest first: each later
// line labels an ancestor whose leaf check then walks the whole heap below
// it, so the work (and the trace) doubles with every level.
function deep_chain(depth) {
    const lines = [`z ${deep_path(depth)}`];
    for (let d = 0; d < depth; ++d) {
        lines.push(`${String.fromCharCode(97 + (d % 25))}${d === 0 ? "" : " " + deep_path(d)}`);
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

const leaf_word_inputs = [
    {name: "unlabelled ancestor (error)", text: "a\nc LL\n", error: true},
    {name: "a label later on the line restarts it", text: "a\nb Lc R\n"},
    {name: "last newline missing", text: "m\nz R\ny L"},
];

const heap_leaf_word_inputs = [
    ...leaf_word_inputs,
    {name: "path deeper than 30 (error)", text: `a\nb ${deep_path(31)}\n`, error: true},
];

export const programs = [
    {
        name: "area_election",
        summary: "Elections spreading round by round over a graph of areas, under rules A and B.",
        inputs: [
            {name: "areas with no path to a headquarters", text: "4\n0 1\n-1 -1\n1\n0\n"},
            {name: "a headquarters given twice (error)", text: "3\n0 1\n1 2\n-1 -1\n2\n0 0\n",
             error: true},
            {name: "a ring of six, three candidates",
             text: "6\n0 1\n1 2\n2 3\n3 4\n4 5\n5 0\n-1 -1\n3\n0 2 4\n"},
            {name: "costly: a path of 200 000 areas", make: () => long_path(200000), costly: true},
        ],
    },
    {
        name: "leaf_word",
        summary: "The largest word read from a leaf up to the root of a lettered binary tree.",
        inputs: [
            ...heap_leaf_word_inputs,
            {name: "costly: a labelled path of depth 27, deepest first",
             make: () => deep_chain(27), costly: true},
        ],
    },
    {
        name: "leaf_word_trace",
        summary: "leaf_word with a step-by-step trace before the answer.",
        inputs: [
            ...heap_leaf_word_inputs,
            {name: "costly: a labelled path of depth 25, deepest first (a trace of gigabytes)",
             make: () => deep_chain(25), costly: true},
        ],
    },
    {
        name: "leaf_word_linked",
        summary: "leaf_word over a linked tree: no depth limit but memory.",
        inputs: [
            ...leaf_word_inputs,
            {name: "a path of depth 1000", text: `a\nb ${deep_path(1000)}\n`},
            {name: "large: a labelled path of depth 3000, deepest first",
             make: () => deep_chain(3000)},
            {name: "large: a path of depth 5 000 000 under an unlabelled node (error)",
             make: () => `a\nb ${deep_path(5000000)}\n`, error: true},
        ],
    },
    {
        name: "submatrix_classes",
        summary: "Rectangle sums of a square matrix, grouped into classes of equal sums.",
        inputs: [
            {name: "no queries", text: "2 0\n1 2\n3 4\n"},
            {name: "a corner outside the matrix (error)", text: "2 1\n1 2\n3 4\n0 0 2 2\n",
             error: true},
            {name: "negative values", text: "3 3\n-1 2 -3\n4 -5 6\n-7 8 -9\n0 0 2 2\n0 0 0 0\n1 1 1 1\n"},
            {name: "large: 2000 x 2000 values, 200 000 queries",
             make: () => big_matrix(2000, 200000)},
        ],
    },
    {
        name: "multiset_merge",
        summary: "Parity-driven, size-capped merges of multisets of unsigned integers.",
        inputs: [
            {name: "an empty result", text: "1 4 1\n0\n0 0\n"},
            {name: "an index out of range (error)", text: "2 4 1\n1 5\n1 6\n0 2\n", error: true},
            {name: "costly: 100 000 values under a cap of 100 000, 20 000 merges",
             make: () => big_merge(100000, 20000), costly: true},
        ],
    },
];

export function find_program(name) {
    return programs.find((program) => program.name === name);
}
