// Browser test of the playground: serves the built site on 127.0.0.1, drives
// headless Chromium through puppeteer-core and checks, for every program,
// that the page gives the bytes and the status of the console program.
//
//   node tests/web/browser_test.mjs --site build/web/site --bin build/release/bin
//        --examples examples --fixtures tests/web/fixtures --screenshots build/web/screenshots
//        [--modules web/node_modules]
//
// Chromium is CHROMIUM=path or `chromium` on PATH; puppeteer-core comes from
// the --modules folder (./setup.sh --web installs both).
import {spawnSync} from "node:child_process";
import {createHash} from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import {createRequire} from "node:module";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";

import {ready_text} from "../../web/site/js/inputs.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const suite_root = path.resolve(here, "../..");
const web_dir = path.join(suite_root, "web");

// Inputs just past what a picture shows, by the folder whose grammar they
// follow: a valid input the program answers, for which the entry point
// writes {"too_large": ...}. `limits` are the picture's, from the page. The
// path of areas and the chain of labels come from the page's own makers.
const too_large_inputs = {
    area_election: (limits) => ready_text({make: "long_path", args: [limits.areas + 1]}),
    leaf_word: (limits) => ready_text({make: "deep_chain", args: [limits.depth + 1]}),
    submatrix_classes: (limits) => {
        const n = limits.side + 1;
        return `${n} 1\n${`${Array(n).fill(1).join(" ")}\n`.repeat(n)}0 0 ${n - 1} ${n - 1}\n`;
    },
    multiset_merge: (limits) => `${limits.multisets + 1} 4 1\n${"1 1\n".repeat(limits.multisets + 1)}0 1\n`,
};

function parse_arguments(argv) {
    const options = {};
    for (let i = 0; i < argv.length; i += 2) {
        options[argv[i].replace(/^--/, "")] = argv[i + 1];
    }
    for (const key of ["site", "bin", "examples", "fixtures", "screenshots"]) {
        if (!options[key]) {
            throw new Error(`missing --${key}`);
        }
        options[key] = path.resolve(options[key]);
    }
    options.modules = path.resolve(options.modules ?? path.join(web_dir, "node_modules"));
    return options;
}

// --- a static server for the site, on the loopback address only -----------

const types = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
               ".css": "text/css; charset=utf-8", ".wasm": "application/wasm",
               ".json": "application/json", ".in": "text/plain; charset=utf-8",
               ".out": "text/plain; charset=utf-8", ".png": "image/png",
               ".svg": "image/svg+xml"};

function serve(root) {
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, "http://127.0.0.1");
        const file = path.join(root, decodeURIComponent(url.pathname === "/" ? "/index.html"
                                                                                 : url.pathname));
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) ||
            !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {"content-type": types[path.extname(file)] ??
                                                 "application/octet-stream"});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => {
        server.listen(0, "127.0.0.1", () => resolve(server));
    });
}

function find_chromium() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
        for (const name of ["chromium", "chromium-browser"]) {
            const candidate = path.join(dir, name);
            if (fs.existsSync(candidate)) {
                return candidate;
            }
        }
    }
    throw new Error("no chromium on PATH and CHROMIUM not set: run ./setup.sh --web");
}

// --- checks ----------------------------------------------------------------

let passed = 0;
let failed = 0;

function check(ok, what, detail = "") {
    if (ok) {
        ++passed;
        console.log(`ok    ${what}`);
    } else {
        ++failed;
        console.log(`FAIL  ${what}${detail ? `\n      ${detail}` : ""}`);
    }
    return ok;
}

const digest = (bytes) => createHash("sha256").update(bytes).digest("hex");
const shown = (bytes) => JSON.stringify(Buffer.from(bytes).toString("latin1").slice(0, 300));

function run_console(bin, program, input) {
    const result = spawnSync(path.join(bin, program), {input, maxBuffer: 1 << 30});
    if (result.error) {
        throw result.error;
    }
    return {status: result.status, out: result.stdout, err: result.stderr};
}

// Types text into the input box as a person would (the page hears an input
// event), or, with `ending`, also chooses its line ending.
async function type_input(page, text, ending = null) {
    await page.$eval("#input", (box, t) => {
        box.value = t;
        box.dispatchEvent(new Event("input", {bubbles: true}));
    }, text);
    if (ending !== null) {
        await page.click(`#ending-${ending}`);
    }
}

// Runs what the page holds and waits for the result. Returns what the
// worker gave (digests and, for small outputs, the bytes), the input it ran
// on and the texts the page shows.
async function run_on_page(page, ready_index = null, timeout = 120000, text = null) {
    if (ready_index !== null) {
        await page.select("#ready", String(ready_index));
    }
    if (text !== null) {
        await type_input(page, text);
    }
    // Once the input chosen is in the box.
    await page.waitForFunction(() => !document.getElementById("run").disabled &&
                                     window.playground.choosing === 0);
    const before = await page.evaluate(() => window.playground.runs);
    await page.click("#run");
    await page.waitForFunction((n) => window.playground.runs > n, {timeout}, before);
    return page.evaluate(async () => {
        const hex = async (bytes) => Array.from(
            new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)),
            (b) => b.toString(16).padStart(2, "0")).join("");
        const small = (bytes) => bytes.length <= 1 << 20 ? Array.from(bytes) : null;
        const last = window.playground.last;
        const text = (id) => document.getElementById(id).textContent;
        return {
            input: window.playground.last_input.length <= 1 << 26
                ? Array.from(window.playground.last_input) : null,
            status: last.status,
            out: {length: last.out.length, total: last.out_total, sha: await hex(last.out),
                  bytes: small(last.out)},
            err: {length: last.err.length, total: last.err_total, sha: await hex(last.err),
                  bytes: small(last.err)},
            shown_out: text("stdout-text"), shown_err: text("stderr-text"),
            shown_status: text("status"), out_note: document.getElementById("stdout-note").hidden
                ? null : text("stdout-note"),
            picture_note: text("picture-note"),
        };
    });
}

function compare_stream(label, page_stream, expected) {
    const same = page_stream.total === expected.length && page_stream.length === expected.length &&
                 page_stream.sha === digest(expected);
    return check(same, label, same ? "" : `page ${page_stream.total} bytes ` +
                 `${page_stream.bytes ? shown(page_stream.bytes) : ""}, console ${expected.length} ` +
                 `bytes ${shown(expected)}`);
}

// Byte for byte against the console program, and against the expected file.
function compare_run(label, result, console_run, expected_out) {
    compare_stream(`${label}: stdout`, result.out, console_run.out);
    compare_stream(`${label}: stderr`, result.err, console_run.err);
    check(result.status === console_run.status,
          `${label}: status ${result.status}`, `console status ${console_run.status}`);
    check(result.shown_status === String(console_run.status), `${label}: status shown`);
    if (console_run.out.length <= 1 << 20) {
        check(result.shown_out === console_run.out.toString("utf8"), `${label}: stdout shown`);
        check(result.shown_err === console_run.err.toString("utf8"), `${label}: stderr shown`);
    }
    if (expected_out !== null) {
        compare_stream(`${label}: stdout against the expected file`, result.out, expected_out);
    }
}

// An element per thing the data names.
function element_counts(folder, data) {
    switch (folder) {
    case "area_election":
        // Each area of the first panel takes the focus, to tell its tallies.
        return {".area": 2 * data.areas, ".panel": 2, ".area[tabindex]": data.areas,
                ".area title": 2 * data.areas};
    case "submatrix_classes":
        return {"svg .cell": data.n * data.n, "svg .query": data.queries.length,
                "svg .query-label": data.queries.length,
                ".classes .class": (data.classes ?? []).length,
                ".classes .largest": data.max_class_count === undefined ? 0
                    : (data.classes ?? []).filter((c) =>
                        c.queries.length === data.max_class_count).length};
    case "multiset_merge":
        return {".operation": data.operations.length,
                ".operation s": data.operations.filter((op) => op.dropped?.length > 0).length};
    default:
        return {".tree-node": data.nodes.length,
                ".tree-node.leaf": data.nodes.filter((n) => n.leaf).length,
                ".word-edge": (data.word_path ?? "").length,
                ".edge-side": Math.max(0, data.nodes.length - 1),
                ".tree-node .position": data.nodes.filter((n) => n.position !== undefined).length};
    }
}

let registry = null;  // the site's registry.json: the programs, as the build registered them
const folder_of = (program) => registry.programs.find((p) => p.name === program).folder;

// The chooser holds the example (0), then the registry's ready inputs of the
// program in order. Whether a ready input is an error case or a costly one
// is read from its "error" and "costly" fields; its name is for people.
function costly_index(program) {
    const index = registry.programs.find((p) => p.name === program).inputs
        .findIndex((input) => input.costly === true);
    if (index < 0) {
        throw new Error(`${program} has no costly ready input`);
    }
    return index + 1;
}

async function check_counts(page, program, label, data) {
    for (const [selector, count] of Object.entries(element_counts(folder_of(program), data))) {
        const found = await page.$$eval(`#picture ${selector}`, (list) => list.length);
        check(found === count, `${label}: ${count} ${selector} elements`, `found ${found}`);
    }
}

async function check_picture(page, program, label, data, fixture) {
    const source = fixture === null ? "Picture drawn from data the browser test built, not " +
                                      "from this run."
        : `Picture drawn from hand-written data (tests/web/fixtures/${fixture}), not from ` +
          "this run.";
    const note = await page.evaluate((p, d, s) => window.playground.draw_picture(p, d, s).note,
                                     program, data, source);
    check(note === null, `${label}: drawn without a note`, String(note));
    await check_counts(page, program, label, data);
}

// What the page keeps of the last run's picture: the entry point's text, as
// written, and what the page parsed of it.
async function run_picture(page) {
    return page.evaluate(() => {
        const kept = document.getElementById("picture-data");
        return {text: kept.textContent, source: kept.dataset.source ?? "",
                parsed: window.playground.last_picture,
                note: document.getElementById("picture-note").textContent};
    });
}

// The picture the core's data gave for the last run: one JSON object and a
// newline, drawn without a note, with an element per area, node, cell,
// query, class or operation that the data names, and offered for download
// as SVG and as the same JSON.
async function check_run_picture(page, program, label) {
    const {text, source, parsed, note} = await run_picture(page);
    const one_line = text.endsWith("}\n") && text.indexOf("\n") === text.length - 1;
    if (!check(source === "core" && one_line, `${label}: the core's picture data, one line`,
               `${source} ${JSON.stringify(text.slice(0, 200))} ${note}`)) {
        return;
    }
    let data = null;
    try {
        data = JSON.parse(text);
    } catch (error) {
        check(false, `${label}: the picture data parses`, error.message);
        return;
    }
    check(JSON.stringify(parsed) === JSON.stringify(data), `${label}: the page drew that data`);
    if ("too_large" in data) {
        check(false, `${label}: a picture, not too large`, text.slice(0, 200));
        return;
    }
    check(!note.startsWith("No picture"), `${label}: picture drawn without a note`, note);
    await check_counts(page, program, label, data);
    await check_facts_shown(page, program, label, data);
    const downloads = await page.evaluate(async () => {
        const get = async (id) => {
            const link = document.getElementById(id);
            return link.hidden ? null : await (await fetch(link.href)).text();
        };
        const svg = await get("download-svg");
        const parsed = svg === null ? null
            : new DOMParser().parseFromString(svg, "image/svg+xml").documentElement;
        return {json: await get("download-json"), svg_root: parsed?.localName ?? null,
                svg_error: parsed?.querySelector("parsererror")?.textContent ?? null};
    });
    check(downloads.json === text, `${label}: its data downloads as the core wrote it`);
    check(downloads.svg_root === "svg" && downloads.svg_error === null,
          `${label}: the picture downloads as SVG`, JSON.stringify(downloads).slice(0, 300));
}

// What the picture tells of the core's facts: an area's tallies when it
// takes the focus, the result line and the answer as the program printed
// them, the trace's positions linked to their nodes.
async function check_facts_shown(page, program, label, data) {
    const out = await page.evaluate(() => new TextDecoder().decode(window.playground.last.out));
    const folder = folder_of(program);
    if (folder === "area_election" && (data.elections ?? []).length > 0) {
        const area = data.elections[0].area;
        await page.$eval(`#picture .panel .area[data-area="${area}"][tabindex]`, (g) => g.focus());
        const details = await page.$eval("#picture .details", (e) => e.textContent);
        check(details.includes("Rule A tally") && details.includes("Rule B tally") &&
              details.includes(`candidate ${data.elections[0].winner_a}`),
              `${label}: area ${area} in focus tells its tallies and winners`, details);
    } else if (folder === "submatrix_classes" && data.mean !== undefined) {
        const result = await page.$eval("#picture .result-line strong", (e) => e.textContent);
        check(out.endsWith(result), `${label}: the result line shown is the program's`,
              `${JSON.stringify(result)} ${JSON.stringify(out.slice(-40))}`);
    } else if (folder === "multiset_merge" && data.sum !== undefined) {
        const answer = await page.$eval("#picture .answer code", (e) => e.textContent);
        check(`${answer}\n` === out, `${label}: the answer shown is the program's`,
              `${JSON.stringify(answer)} ${JSON.stringify(out)}`);
    } else if (program === "leaf_word_trace" && data.nodes.some((n) => n.position)) {
        const link = await page.$("#stdout-text .trace-link");
        if (check(link !== null, `${label}: the trace's positions are linked`)) {
            const position = await link.evaluate((e) => e.dataset.position);
            await link.hover();
            const pointed = await page.$$eval("#picture .tree-node.pointed", (list) =>
                list.map((g) => g.dataset.position));
            check(pointed.length === 1 && pointed[0] === position,
                  `${label}: a trace line's position marks its node`, JSON.stringify(pointed));
        }
    }
}

// An input past the picture's limits: the text result as on the console, and
// the note with the core's reason instead of a picture.
async function check_too_large(page, options, program) {
    const label = `${program.name} too large for a picture`;
    const limits = await page.evaluate((p) => window.playground.limits[p], program.name);
    const input = too_large_inputs[program.folder](limits);
    const result = await run_on_page(page, null, 120000, input);
    compare_run(label, result, run_console(options.bin, program.name, Buffer.from(input)), null);
    const {text, source, note} = await run_picture(page);
    let why = null;
    try {
        why = JSON.parse(text).too_large;
    } catch {
        // checked below
    }
    check(source === "core" && typeof why === "string" && why.length > 0,
          `${label}: the core writes {"too_large": "<why>"}`, text.slice(0, 200));
    check(note.startsWith("No picture") && why !== null && note.includes(why),
          `${label}: the note gives the reason`, note);
    const drawn = await page.$$eval("#picture *", (list) => list.length);
    check(drawn === 0, `${label}: nothing drawn`, `${drawn} elements`);
}

async function ready_inputs(page) {
    return page.$$eval("#ready option", (options) => options.map((o) => o.textContent));
}

// Data at the limits of each picture (the page's, which come from the
// cores), built here: the drawing must still give an element per thing named.
function data_at_limits(folder, limits) {
    switch (folder) {
    case "area_election": {
        const n = limits.areas;
        const edges = Array.from({length: n - 1}, (_, i) => [i, i + 1]);
        for (let i = 0; edges.length < limits.edge_pairs; ++i) {
            edges.push([i % n, (i * 7 + 3) % n]);
        }
        const round = Array.from({length: n}, (_, i) => Math.min(i, n - 1 - i) % 40);
        return {areas: n, edges, headquarters: [0, n - 1, 40],
                rule_a: round.map((_, i) => i % 3), rule_b: round.map((_, i) => (i + 1) % 3),
                round};
    }
    case "submatrix_classes": {
        const n = limits.side;
        const queries = Array.from({length: limits.queries}, (_, i) => {
            const top = (i * 7) % n, left = (i * 13) % n;
            return {top, left, bottom: top + (i % (n - top)), right: left + (i % (n - left)),
                    sum: String(i % 40)};
        });
        const classes = Array.from({length: 40}, (_, s) => ({
            sum: String(s), queries: queries.flatMap((q, i) => q.sum === String(s) ? [i] : [])}));
        return {n, matrix: Array.from({length: n}, (_, r) => Array.from(
                    {length: n}, (_, c) => (r * 31 + c * 17) % 1000 - 500)),
                queries, classes};
    }
    case "multiset_merge":
        return {size_limit: limits.values,
                multisets: Array.from({length: limits.multisets}, (_, m) => Array.from(
                    {length: limits.values}, (_, v) => 4294967295 - m * limits.values - v)),
                operations: Array.from({length: limits.operations}, (_, i) => ({
                    first: i % limits.multisets, second: (i + 1) % limits.multisets,
                    parity: i % 2 ? "odd" : "even",
                    chosen: i % 2 ? (i + 1) % limits.multisets : i % limits.multisets,
                    result: Array.from({length: limits.values}, (_, v) => 4294967295 - v)}))};
    default: {
        // Every node of the fullest tree a picture shows, the word down the right.
        const levels = Math.min(limits.depth, Math.floor(Math.log2(limits.nodes + 1)) - 1);
        const nodes = [];
        for (let depth = 0; depth <= levels; ++depth) {
            for (let i = 0; i < 1 << depth; ++i) {
                const path = i.toString(2).padStart(depth, "0").slice(0, depth)
                    .replaceAll("0", "L").replaceAll("1", "R");
                nodes.push({path, label: String.fromCharCode(97 + (i + depth) % 26),
                            leaf: depth === levels});
            }
        }
        return {nodes, word: "abcdefghijklm".slice(0, levels + 1), word_path: "R".repeat(levels)};
    }
    }
}

// Data the page must survive: fields it does not know are ignored, optional
// fields may be missing, and data not as expected gives a note, never a
// script error or half a picture.
function data_variants(folder, base) {
    const copy = () => JSON.parse(JSON.stringify(base));
    const without = (...fields) => {
        const data = copy();
        fields.forEach((f) => delete data[f]);
        return data;
    };
    const extra = {...copy(), added_later: {any: [1, "two"]}};
    const drawn = [["with a field it does not know", extra]];
    const broken = [];
    switch (folder) {
    case "area_election":
        drawn.push(["without headquarters and rounds", without("headquarters", "round")]);
        broken.push(["rule_a too short", {...copy(), rule_a: base.rule_a.slice(1)}],
                    ["an edge to an area past n", {...copy(), edges: [[0, base.areas]]}],
                    ["no areas", without("areas")]);
        break;
    case "submatrix_classes":
        drawn.push(["without classes", without("classes")]);
        broken.push(["a corner outside the matrix",
                     {...copy(), queries: [{top: 0, left: 0, bottom: base.n, right: 0, sum: "1"}]}],
                    ["a row short",
                     {...copy(), matrix: [base.matrix[0].slice(1), ...base.matrix.slice(1)]}]);
        break;
    case "multiset_merge":
        drawn.push(["without multisets and size_limit", without("multisets", "size_limit")]);
        broken.push(["a result that is not a list",
                     {...copy(), operations: [{...base.operations[0], result: "1 2"}]}],
                    ["a parity neither even nor odd",
                     {...copy(), operations: [{...base.operations[0], parity: "unknown"}]}],
                    ["no operations", without("operations")]);
        break;
    default:
        drawn.push(["without word and word_path", without("word", "word_path")]);
        broken.push(["nodes not a list", {...copy(), nodes: {path: ""}}],
                    ["a path of other letters",
                     {...copy(), nodes: [{path: "X", label: "a", leaf: true}]}],
                    ["a node without its leaf flag", {...copy(), nodes: [{path: "", label: "a"}]}]);
    }
    broken.push(["null", null], ["a list", []], ["too_large: true", {too_large: true}],
                ["too_large with a reason", {too_large: "more than it shows"}]);
    return {drawn, broken};
}

async function check_tolerance(page, program, base) {
    const {drawn, broken} = data_variants(program.folder, base);
    program = program.name;
    for (const [what, data] of drawn) {
        const label = `${program} picture data ${what}`;
        const note = await page.evaluate((p, d) => window.playground.draw_picture(p, d).note,
                                         program, data);
        check(note === null, `${label}: drawn`, String(note));
        const [selector, count] = Object.entries(element_counts(folder_of(program), base))[0];
        const found = await page.$$eval(`#picture ${selector}`, (list) => list.length);
        check(found === count, `${label}: ${count} ${selector} elements`, `found ${found}`);
    }
    for (const [what, data] of broken) {
        const label = `${program} picture data ${what}`;
        const note = await page.evaluate((p, d) => window.playground.draw_picture(p, d).note,
                                         program, data);
        const shown = await page.$eval("#picture-note", (e) => e.textContent);
        const left = await page.$$eval("#picture *", (list) => list.length);
        check(typeof note === "string" && note.startsWith("No picture") && shown === note &&
              left === 0, `${label}: a note, nothing drawn`, `${note} / ${left} elements`);
    }
}

async function open_page(page, base, query) {
    await page.goto(`${base}/${query}`);
    await page.waitForFunction(() => window.playground?.limits !== undefined &&
                                     !document.getElementById("run").disabled,
                               {timeout: 60000});
    await page.evaluate(() => window.playground.loaded);
}

// The step control replays the run: from the first step, the arrow key
// walks to the last, which is the whole picture again, exactly as drawn.
// Returns the number of steps (0 for a picture without).
async function check_steps(page, label, screenshot = null) {
    const count = await page.evaluate(() => document.getElementById("steps").hidden ? 0
        : Number(/of (\d+)/.exec(document.getElementById("step-label").textContent)[1]));
    if (count < 2) {
        return count;
    }
    const whole = await page.$eval("#picture", (e) => e.innerHTML);
    await page.click("#step-first");
    const first = await page.$eval("#picture", (e) => e.innerHTML);
    for (let i = 1; i < count; ++i) {
        if (screenshot !== null && i === Math.floor(count / 2)) {
            await page.screenshot({path: screenshot, fullPage: true});
        }
        await page.keyboard.press("ArrowRight");
    }
    const end = await page.evaluate(() => ({
        html: document.getElementById("picture").innerHTML,
        label: document.getElementById("step-label").textContent,
        last: document.getElementById("step-last").disabled}));
    check(first !== whole, `${label}: the first of ${count} steps is not the whole picture`);
    check(end.html === whole && end.last && end.label.startsWith(`step ${count} of ${count}`),
          `${label}: stepping to the end gives the whole picture, as first drawn`, end.label);
    return count;
}

async function test_program(page, base, options, program) {
    const name = program.name;
    await open_page(page, base, `?program=${name}`);
    const names = await ready_inputs(page);
    const expected_file = path.join(options.examples, `${name}.out`);
    const expected_out = fs.readFileSync(expected_file);
    const ready = [{name: "example"}, ...program.inputs];
    check(names.length === ready.length &&
          names.every((n, i) => i === 0 ? n.startsWith("example") : n === ready[i].name),
          `${name}: the chooser holds the example and the registry's ready inputs, in order`,
          JSON.stringify(names));

    // Every ready input but the costly ones, the example first.
    for (let index = 0; index < names.length; ++index) {
        if (ready[index].costly === true) {
            continue;
        }
        const label = `${name} ${names[index]}`;
        const result = await run_on_page(page, index);
        const input = Buffer.from(result.input);
        if (index === 0) {
            check(input.equals(fs.readFileSync(path.join(options.examples, `${name}.in`))),
                  `${label}: the input box holds the example`);
        }
        compare_run(label, result, run_console(options.bin, name, input),
                    index === 0 ? expected_out : null);
        if (ready[index].error === true) {
            const err = Buffer.from(result.err.bytes ?? []).toString("utf8");
            check(result.status === 1 && new RegExp(`^${name}: [^\\n]+\\n$`).test(err),
                  `${label}: one error line and status 1`, JSON.stringify(err));
        }
        if (result.status !== 0) {
            check(result.picture_note.startsWith("No picture"),
                  `${label}: no picture, says so`, result.picture_note);
            continue;
        }
        // A ready input may be past the picture's limits (a path 1000 deep).
        const {parsed} = await run_picture(page);
        if (parsed !== null && typeof parsed.too_large === "string") {
            check(index !== 0 && result.picture_note.startsWith("No picture") &&
                  result.picture_note.includes(parsed.too_large),
                  `${label}: too large for a picture, says so`, result.picture_note);
        } else {
            await check_run_picture(page, name, label);
        }
    }
    await check_too_large(page, options, program);

    // The drawing code on hand-written data of the example and any others,
    // on data at the picture's limits and on data it must survive.
    const fixtures = fs.readdirSync(options.fixtures)
        .filter((f) => f === `${name}.json` || f.startsWith(`${name}-`))
        .sort((a, b) => a.length - b.length || a.localeCompare(b));
    const fixture_data = new Map(fixtures.map((f) => [f, JSON.parse(
        fs.readFileSync(path.join(options.fixtures, f), "utf8"))]));
    for (const [fixture, data] of fixture_data) {
        await check_picture(page, name, `${name} picture of ${fixture}`, data, fixture);
    }
    const limits = await page.evaluate((p) => window.playground.limits[p], name);
    await check_picture(page, name, `${name} picture at its limits`,
                        data_at_limits(program.folder, limits), null);
    await page.screenshot({path: path.join(options.screenshots, `${name}-limits.png`),
                           fullPage: true});
    await check_tolerance(page, program, fixture_data.get(`${name}.json`));

    // The screenshot shows the example's own picture.
    await run_on_page(page, 0);
    await check_steps(page, `${name} example`);
    const shot = path.join(options.screenshots, `${name}.png`);
    await page.screenshot({path: shot, fullPage: true});
    console.log(`      screenshot ${shot}`);
}

// A costly run keeps going until Stop ends it; the page works again after.
async function test_stop(page, base, options, program) {
    await open_page(page, base, `?program=${program}`);
    const names = await ready_inputs(page);
    const index = costly_index(program);
    await page.select("#ready", String(index));
    const runs = await page.evaluate(() => window.playground.runs);
    await page.click("#run");
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const still_running = await page.evaluate(
        (n) => window.playground.runs === n && !document.getElementById("stop").disabled, runs);
    check(still_running, `${program} ${names[index]}: still running after 2 s`);
    await page.click("#stop");
    const state = await page.$eval("#state", (e) => e.textContent);
    check(state.startsWith("Stopped"), `${program}: Stop ends the run`, state);
    const result = await run_on_page(page, 0);
    compare_run(`${program} example after Stop`, result,
                run_console(options.bin, program, Buffer.from(result.input)), null);
}

// Choosing another program or input while a run goes on stops it: its
// answer never shows beside the input now on the page.
async function test_switch_during_run(page, base, options) {
    await open_page(page, base, "?program=area_election");
    const costly = costly_index("area_election");
    const other = registry.programs.find((p) => p.name !== "area_election").name;
    for (const change of ["program", "input", "edit"]) {
        const label = `a change of ${change} during a long run`;
        await page.select("#program", "area_election");
        await page.select("#ready", String(costly));
        await page.waitForFunction(() => !document.getElementById("run").disabled);
        const shown_before = await page.evaluate(() => window.playground.shown_programs.length);
        await page.click("#run");
        await new Promise((resolve) => setTimeout(resolve, 500));
        if (change === "program") {
            await page.select("#program", other);
        } else if (change === "input") {
            await page.select("#ready", "0");
        } else {
            await type_input(page, "2\n0 1\n-1 -1\n1\n1\n");
        }
        const after = await page.evaluate((n) => ({
            stop: document.getElementById("stop").disabled,
            state: document.getElementById("state").textContent,
            out: document.getElementById("stdout-text").textContent,
            status: document.getElementById("status").textContent,
            shown: window.playground.shown_programs.slice(n),
        }), shown_before);
        check(after.stop && after.state.startsWith("Stopped") && after.out === "" &&
              after.status === "–" && after.shown.length === 0,
              `${label}: the run is stopped and nothing of it shows`, JSON.stringify(after));
        // The page answers for what it now holds.
        const result = await run_on_page(page);
        const program = await page.$eval("#program", (e) => e.value);
        compare_run(`${label}: the next run`, result,
                    run_console(options.bin, program, Buffer.from(result.input)), null);
    }
}

// Bytes: typed text with CR LF line endings is what the program gets, and
// gives the console's answer; a link restores program and input.
async function test_line_endings_and_link(page, base, options, browser) {
    const program = "area_election";
    await open_page(page, base, `?program=${program}`);
    const crlf = Buffer.from("3\r\n0 1\r\n1 2\r\n-1 -1\r\n2\r\n0 2\r\n");
    await type_input(page, crlf.toString().replaceAll("\r\n", "\n"), "crlf");
    const result = await run_on_page(page);
    const label = `${program} typed with CR LF line endings`;
    check(Buffer.from(result.input).equals(crlf), `${label}: the program gets CR LF`,
          shown(result.input));
    compare_run(label, result, run_console(options.bin, program, crlf), null);
    check(result.status === 1, `${label}: an error, as on the console`, String(result.status));
    const view = await page.evaluate(() => ({
        marks: document.querySelectorAll("#input-view .mark.cr").length,
        chooser: document.getElementById("ready").selectedOptions[0].textContent,
    }));
    check(view.marks === 6 && view.chooser === "edited",
          `${label}: the input view marks each CR, the chooser says edited`, JSON.stringify(view));

    await page.waitForFunction(() => window.playground.address?.hash?.includes(":"));
    const link = await page.evaluate(() => location.href);
    const other = await browser.newPage();
    try {
        await open_page(other, base, link.slice(link.indexOf("#")));
        const restored = await other.evaluate(() => ({
            program: document.getElementById("program").value,
            chooser: document.getElementById("ready").value,
            ending: document.querySelector("input[name=input-ending]:checked").value,
            input: Array.from(window.playground.input_bytes()),
        }));
        check(restored.program === program && restored.chooser === "link" &&
              restored.ending === "crlf" && Buffer.from(restored.input).equals(crlf),
              "a link restores program and input", JSON.stringify(restored));
    } finally {
        await other.close();
    }

    // An input too long for a link says so, and the address keeps the program.
    await page.select("#ready", String(costly_index(program)));
    await page.waitForFunction(() => window.playground.address?.fits === false);
    const note = await page.$eval("#link-note", (e) => e.textContent);
    const hash = await page.evaluate(() => location.hash);
    check(note.startsWith("This input is too long for a link") && hash === `#${program}`,
          "an input too long for a link: a note, and the program alone in the address",
          `${note} ${hash}`);
}

// A file opened (NUL bytes, no final newline) and a file dropped run exactly
// as they are.
async function test_files(page, base, options) {
    const program = "leaf_word";
    await open_page(page, base, `?program=${program}`);
    const bytes = Buffer.from("m\nz R\0\ny\0 L");
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "playground-file-")), "nul.in");
    fs.writeFileSync(file, bytes);
    const chooser = await page.$("#input-file");
    await chooser.uploadFile(file);
    await page.waitForFunction(() => document.getElementById("ready").value === "file");
    const view = await page.evaluate(() => ({
        readonly: document.getElementById("input").readOnly,
        nul: document.querySelectorAll("#input-view .mark.control").length,
        end: document.querySelector("#input-view .end").textContent,
        chooser: document.getElementById("ready").selectedOptions[0].textContent,
    }));
    check(view.readonly && view.nul === 2 && view.end.includes("no newline") &&
          view.chooser === "file: nul.in",
          "a file with NUL bytes: held as it is, its NULs and missing newline shown",
          JSON.stringify(view));
    const result = await run_on_page(page);
    check(Buffer.from(result.input).equals(bytes), "a file with NUL bytes: the program gets it");
    compare_run("a file with NUL bytes and no final newline", result,
                run_console(options.bin, program, bytes), null);
    fs.rmSync(path.dirname(file), {recursive: true, force: true});

    const dropped = Buffer.from("2 1\n1 2\n3 4\n0 0 1 1");
    await page.select("#program", "submatrix_classes");
    await page.evaluate((data) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(data)], "dropped.in"));
        document.getElementById("input-section").dispatchEvent(
            new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }, Array.from(dropped));
    await page.waitForFunction(() => document.getElementById("ready").value === "file");
    const from_drop = await run_on_page(page);
    check(Buffer.from(from_drop.input).equals(dropped), "a dropped file: the program gets it");
    compare_run("a dropped file", from_drop, run_console(options.bin, "submatrix_classes", dropped),
                null);
}

// A byte order mark (EF BB BF) at the start of the input is bytes like any
// other: text that starts with one keeps it in the box, and bytes the box
// cannot hold (a byte that is not UTF-8) keep it when edited as text, which
// turns that byte into U+FFFD.
async function test_byte_order_mark(page, base, options) {
    const program = "leaf_word";
    await open_page(page, base, `?program=${program}`);
    const mark = Buffer.from([0xef, 0xbb, 0xbf]);
    const held = async (bytes, name) => {
        await page.evaluate((data, n) => window.playground.set_input(new Uint8Array(data), n),
                            Array.from(bytes), name);
        return Buffer.from(await page.evaluate(() => Array.from(window.playground.input_bytes())));
    };
    const text = Buffer.concat([mark, Buffer.from("m\nz R\n")]);
    const typed = await held(text, "mark.in");
    check(typed.equals(text), "text starting with a byte order mark: the box keeps the mark",
          shown(typed));
    const not_text = Buffer.concat([mark, Buffer.from("m\nz R"), Buffer.from([0xff, 0x0a])]);
    const whole = await held(not_text, "mark-ff.in");
    const exact = await page.$eval("#input-exact", (e) => !e.hidden);
    check(whole.equals(not_text) && exact,
          "bytes starting with a byte order mark and holding a byte that is not UTF-8: held " +
          "as they are", `${exact} ${shown(whole)}`);
    await page.click("#input-exact button");
    const after = Buffer.from(await page.evaluate(() => Array.from(window.playground.input_bytes())));
    const expected = Buffer.concat([mark, Buffer.from("m\nz R\ufffd\n")]);
    check(after.equals(expected),
          "those bytes edited as text: the mark is kept, the byte that is not UTF-8 is U+FFFD",
          shown(after));
    const result = await run_on_page(page);
    check(Buffer.from(result.input).equals(expected),
          "the input edited as text, with its mark: the program gets it");
    compare_run("an input starting with a byte order mark", result,
                run_console(options.bin, program, expected), null);
}

// Edits are kept per program, the chooser says so, and an edit clears the
// result that belonged to the input before it.
async function test_edits(page, base) {
    await open_page(page, base, "?program=leaf_word");
    await run_on_page(page, 0);
    await type_input(page, "q\nr L\n");
    const after_edit = await page.evaluate(() => ({
        chooser: document.getElementById("ready").value,
        out: document.getElementById("stdout-text").textContent,
        note: document.getElementById("result-note").textContent,
    }));
    check(after_edit.chooser === "edited" && after_edit.out === "" &&
          after_edit.note.includes("changed"),
          "an edit: the chooser says edited, the old result is gone", JSON.stringify(after_edit));
    await page.select("#program", "area_election");
    await page.waitForFunction(() => document.getElementById("ready").value === "0");
    await page.select("#program", "leaf_word");
    await page.waitForFunction(() => document.getElementById("ready").value === "edited");
    const input = await page.evaluate(() => new TextDecoder().decode(window.playground.input_bytes()));
    check(input === "q\nr L\n", "an edit is kept when another program is chosen and back",
          JSON.stringify(input));
}

// The expected output: equal gives a byte-exact yes, different names the
// first line that differs with its line end made visible.
async function test_grade(page, base, options) {
    await open_page(page, base, "?program=leaf_word");
    await page.click("#grade summary");
    const set_expected = (text) => page.$eval("#expected", (box, t) => {
        box.value = t;
        box.dispatchEvent(new Event("input", {bubbles: true}));
    }, text);
    await set_expected(fs.readFileSync(path.join(options.examples, "leaf_word.out"), "utf8"));
    await run_on_page(page, 0);
    const verdict = () => page.evaluate(() => {
        const v = document.getElementById("verdict");
        return {kind: v.className, text: v.querySelector("p")?.textContent ?? v.textContent,
                lines: [...v.querySelectorAll(".verdict-line pre")].map((p) => p.textContent),
                ends: [...v.querySelectorAll(".verdict-line .end")].map((e) => e.textContent)};
    });
    const same = await verdict();
    check(same.kind === "same" && same.text.includes("byte for byte"),
          "the expected output, equal: the verdict says so", JSON.stringify(same));
    await set_expected("dba\n");
    const differs = await verdict();
    check(differs.kind === "differs" && differs.text.includes("line 1") &&
          differs.ends[0] === "↵" && differs.ends[1].includes("no newline"),
          "the expected output with a final newline the answer lacks: line 1, both ends shown",
          JSON.stringify(differs));
    await page.select("#program", "area_election");
    await page.waitForFunction(() => document.getElementById("ready").value === "0");
    await set_expected("3 3\n1 2\n2 2\n");
    await run_on_page(page);
    const line_2 = await verdict();
    check(line_2.kind === "differs" && line_2.text.includes("line 3") &&
          line_2.lines[0].startsWith("2 2") && line_2.lines[1].startsWith("2 1"),
          "the expected output differing in a line: that line, expected and output",
          JSON.stringify(line_2));
}

// On a 100-area graph no drawn edge comes within a node's radius of a node
// it does not join, on the SVG's own geometry.
async function test_edge_geometry(page, base, options) {
    await open_page(page, base, "?program=area_election");
    const names = await ready_inputs(page);
    await run_on_page(page, names.findIndex((n) => n.startsWith("a grid of 100 areas")));
    const steps = await check_steps(page, "area_election on 100 areas",
                                    path.join(options.screenshots, "area_election-stepped.png"));
    check(steps > 2, `area_election on 100 areas: ${steps} steps, a round each`);
    const found = await page.evaluate(() => {
        let edges = 0, loops = 0;
        const close = [];
        for (const panel of document.querySelectorAll("#picture .panel")) {
            const nodes = [...panel.querySelectorAll(".area circle")].map((c) => ({
                area: Number(c.parentNode.dataset.area), x: c.cx.baseVal.value,
                y: c.cy.baseVal.value, r: c.r.baseVal.value}));
            for (const path of panel.querySelectorAll("path.edge")) {
                const a = Number(path.dataset.a), b = Number(path.dataset.b);
                edges += 1;
                loops += a === b ? 1 : 0;
                const length = path.getTotalLength();
                for (let at = 0; at <= length; at += 1) {
                    const p = path.getPointAtLength(at);
                    for (const n of nodes) {
                        if (n.area !== a && n.area !== b && Math.hypot(p.x - n.x, p.y - n.y) < n.r) {
                            close.push(`${a}-${b} near ${n.area}`);
                        }
                    }
                }
            }
        }
        return {edges, loops, close: [...new Set(close)]};
    });
    check(found.edges >= 2 * 180 && found.close.length === 0,
          `area_election on 100 areas: ${found.edges} drawn edges, none within a node's ` +
          "radius of a node it does not join", found.close.slice(0, 10).join(", "));
}

// At 375 px the controls reflow into the page's width, and every text of a
// picture is at least 11 CSS px: a large picture scrolls instead of shrinking.
async function test_narrow(page, base, options) {
    await page.setViewport({width: 375, height: 800});
    try {
        for (const program of registry.programs) {
            await open_page(page, base, `?program=${program.name}`);
            const names = await ready_inputs(page);
            const grid = names.findIndex((n) => n.startsWith("a grid of 100 areas"));
            await run_on_page(page, grid >= 0 ? grid : 0);
            const sizes = await page.evaluate(() => {
                const px = [...document.querySelectorAll("#picture text")].map((t) =>
                    parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a);
                const html = [...document.querySelectorAll("#picture *")].filter((e) =>
                    !(e instanceof SVGElement) && e.childNodes.length > 0 &&
                    [...e.childNodes].some((c) => c.nodeType === 3 && c.textContent.trim()))
                    .map((e) => parseFloat(getComputedStyle(e).fontSize));
                return {smallest: Math.min(...px, ...html), texts: px.length + html.length,
                        page_width: document.documentElement.scrollWidth};
            });
            check(sizes.texts > 0 && sizes.smallest >= 11 && sizes.page_width <= 375,
                  `${program.name} at 375 px: no picture text under 11 px, nothing wider than ` +
                  "the page", JSON.stringify(sizes));
            if (grid >= 0) {
                await page.screenshot({path: path.join(options.screenshots, "narrow-375.png"),
                                       fullPage: true});
            }
        }
    } finally {
        await page.setViewport({width: 1400, height: 1000});
    }
}

// An input the module's memory cannot hold gives "out of memory", and the
// page goes on working.
async function test_out_of_memory(page, base, options) {
    await open_page(page, base, "?program=leaf_word");
    await page.evaluate(() => window.playground.set_input(new Uint8Array(2 ** 31), "huge.in"));
    const result = await run_on_page(page);
    const err = Buffer.from(result.err.bytes ?? []).toString("utf8");
    check(result.status === 1 && err === "leaf_word: out of memory\n",
          "an input of 2 GiB: out of memory, status 1", `${result.status} ${JSON.stringify(err)}`);
    // An input the page hands to the worker while the module's memory is
    // full: its malloc fails, and the result is the same. The test fills the
    // memory from inside the worker, and frees it after.
    const worker = page.workers().find((w) => w.url().endsWith("/worker.js"));
    const held = await worker.evaluate(async () => {
        const m = await module_ready;  // worker.js's own binding: its module
        self.held_by_test = [];
        for (let size = 2 ** 30; size >= 2 ** 10; size /= 2) {
            for (let pointer; (pointer = m._malloc(size)) !== 0;) {
                self.held_by_test.push(pointer);
            }
        }
        return self.held_by_test.length;
    });
    await page.evaluate(() => window.playground.set_input(new Uint8Array(2 ** 20), "mib.in"));
    const placed = await run_on_page(page);
    await worker.evaluate(async () => {
        const m = await module_ready;
        self.held_by_test.forEach((pointer) => m._free(pointer));
    });
    const placed_err = Buffer.from(placed.err.bytes ?? []).toString("utf8");
    check(held > 0 && placed.status === 1 && placed_err === "leaf_word: out of memory\n" &&
          placed.out.total === 0 &&
          placed.picture_note === "No picture: the run ended with an error.",
          "an input of 1 MiB while the module's memory is full: out of memory, status 1",
          `${held} blocks held; ${placed.status} ${JSON.stringify(placed_err)} ` +
          placed.picture_note);
    const example = await run_on_page(page, 0);
    compare_run("the example after an input of 2 GiB", example,
                run_console(options.bin, "leaf_word", Buffer.from(example.input)), null);
}

// An output past the view's limit is cut in the view and offered whole.
async function test_long_output(page, base, options) {
    const program = "leaf_word_trace";
    await open_page(page, base, `?program=${program}`);
    const input = `a ${"L".repeat(17)}\nb\n`;
    await type_input(page, input);
    const before = await page.evaluate(() => window.playground.runs);
    await page.click("#run");
    await page.waitForFunction((n) => window.playground.runs > n, {timeout: 120000}, before);
    const result = await page.evaluate(async () => {
        const last = window.playground.last;
        const sha = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", last.out)),
                               (b) => b.toString(16).padStart(2, "0")).join("");
        return {length: last.out.length, total: last.out_total, sha,
                shown: document.getElementById("stdout-text").textContent.length,
                note: document.getElementById("stdout-note").textContent,
                link: document.querySelector("#stdout-note a")?.download ?? null};
    });
    const expected = run_console(options.bin, program, Buffer.from(input)).out;
    check(result.length === expected.length && result.sha === digest(expected),
          `${program} long trace (${expected.length} bytes): whole output kept`);
    check(result.shown === 2 * 1024 * 1024 && result.note.startsWith("The output is") &&
          result.link === `${program}.out`, `${program} long trace: view cut, download offered`,
          JSON.stringify(result));
}

// The page works from the keyboard: Tab reaches the controls in reading
// order with a visible focus ring, every control has a name, Ctrl+Enter runs,
// and a class of the matrix picture is chosen with Enter.
async function test_keyboard(page, base, options) {
    const program = "submatrix_classes";
    await open_page(page, base, `?program=${program}`);
    await page.evaluate(() => document.activeElement?.blur());
    const order = [];
    const expected_order = "program ready input ending-lf open-file input-view run";
    for (let i = 0; i < expected_order.split(" ").length; ++i) {
        await page.keyboard.press("Tab");
        order.push(await page.evaluate(() => document.activeElement?.id ?? ""));
    }
    check(order.join(" ") === expected_order, "keyboard: Tab order", order.join(" "));
    const ring = await page.$eval("#run", (run) => getComputedStyle(run).outlineStyle);
    check(ring !== "none", "keyboard: the focused button shows a focus ring", ring);
    const unnamed = await page.$$eval("button, select, textarea, a[href], [tabindex]", (list) =>
        list.filter((e) => !(e.labels?.length > 0 || e.getAttribute("aria-label") ||
                             e.getAttribute("aria-labelledby") || e.textContent.trim()))
            .map((e) => e.id || e.tagName));
    check(unnamed.length === 0, "keyboard: every control has a name", unnamed.join(" "));

    await page.focus("#input");
    const before = await page.evaluate(() => window.playground.runs);
    await page.keyboard.down("Control");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Control");
    await page.waitForFunction((n) => window.playground.runs > n, {timeout: 60000}, before);
    const out = await page.evaluate(() => new TextDecoder().decode(window.playground.last.out));
    const input = fs.readFileSync(path.join(options.examples, `${program}.in`));
    check(out === run_console(options.bin, program, input).out.toString("utf8"),
          "keyboard: Ctrl+Enter runs the example");
    await page.focus("#picture .class-button");
    await page.keyboard.press("Enter");
    const pressed = await page.$$eval("#picture .class-button", (list) =>
        list.map((b) => b.getAttribute("aria-pressed")));
    const faded = await page.$$eval("#picture .query", (list) =>
        list.filter((g) => g.style.opacity !== "" && g.style.opacity !== "1").length);
    check(pressed[0] === "true" && pressed.slice(1).every((p) => p === "false") && faded > 0,
          "keyboard: Enter on a class shows only its rectangles", `${pressed} ${faded} faded`);
}

async function main() {
    const options = parse_arguments(process.argv.slice(2));
    const puppeteer = createRequire(import.meta.url)(path.join(options.modules, "puppeteer-core"));
    registry = JSON.parse(fs.readFileSync(path.join(options.site, "registry.json"), "utf8"));
    fs.mkdirSync(options.screenshots, {recursive: true});
    const server = await serve(options.site);
    const base = `http://127.0.0.1:${server.address().port}`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "playground-chromium-"));
    const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync", `--user-data-dir=${profile}`, "--window-size=1400,1000"];
    if (process.getuid?.() === 0) {
        args.push("--no-sandbox");  // Chromium's sandbox refuses to run as root
    }
    const browser = await puppeteer.launch({executablePath: find_chromium(), headless: true,
                                            args, defaultViewport: {width: 1400, height: 1000}});
    // Every request the pages make must succeed (the icon included); one the
    // page itself cancels, such as a stopped worker's, is not a failure.
    const failed_requests = [];
    const icon_served = [];
    const watch = (page) => {
        page.on("pageerror", (error) => check(false, "no script error on the page", error.message));
        page.on("response", (response) => {
            if (response.status() >= 400) {
                failed_requests.push(`${response.status()} ${response.url()}`);
            } else if (response.url().endsWith("/icon.svg")) {
                icon_served.push(response.url());
            }
        });
        page.on("requestfailed", (request) => {
            if (request.failure()?.errorText !== "net::ERR_ABORTED") {
                failed_requests.push(`${request.failure()?.errorText} ${request.url()}`);
            }
        });
    };
    browser.on("targetcreated", async (target) => {
        const page = await target.page();
        if (page !== null) {
            watch(page);
        }
    });
    try {
        const page = await browser.newPage();
        for (const program of registry.programs) {
            await test_program(page, base, options, program);
        }
        await test_stop(page, base, options, "area_election");
        await test_stop(page, base, options, "leaf_word_trace");
        await test_switch_during_run(page, base, options);
        await test_line_endings_and_link(page, base, options, browser);
        await test_files(page, base, options);
        await test_byte_order_mark(page, base, options);
        await test_edits(page, base);
        await test_grade(page, base, options);
        await test_edge_geometry(page, base, options);
        await test_narrow(page, base, options);
        await test_out_of_memory(page, base, options);
        await test_long_output(page, base, options);
        await test_keyboard(page, base, options);
        check(icon_served.length > 0 && failed_requests.length === 0,
              "the page has its icon, and no request failed", failed_requests.join(", "));
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
    console.log(`${passed} passed, ${failed} failed`);
    process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
