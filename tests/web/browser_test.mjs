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
import zlib from "node:zlib";

import {ready_text} from "../../web/site/js/inputs.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const suite_root = path.resolve(here, "../..");
const web_dir = path.join(suite_root, "web");

// Inputs just past what a picture shows, by the folder whose grammar they
// follow: a valid input the program answers, for which the entry point
// writes {"too_large": ...}. `limits` are the picture's, as the programs'
// module gives them from the cores' limit records (the page hands them on
// unchanged and draws by them no more). The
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

// Paths the server answers late, in milliseconds, for the races of a slow network.
const delayed = new Map();

function serve(root) {
    const server = http.createServer(async (request, response) => {
        const url = new URL(request.url, "http://127.0.0.1");
        if (delayed.has(url.pathname)) {
            await new Promise((resolve) => setTimeout(resolve, delayed.get(url.pathname)));
        }
        const file = path.join(root, decodeURIComponent(url.pathname === "/" ? "/index.html"
                                                                                 : url.pathname));
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) ||
            !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {"content-type": types[path.extname(file)] ??
                                                 "application/octet-stream",
                                 "cache-control": "no-store"});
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

let registry = null;  // the page's programs, as the module lists them, with their ready inputs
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

// Data at the limits of each picture (the programs' module's, from the
// cores' limit records), built here: the drawing must still give an element per thing named.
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
        } else {
            // (stderr may still warn, as area_election does of areas never reached)
            check(result.status === 0, `${label}: not declared an error, so status 0`,
                  `${result.status} ${shown(result.err.bytes ?? [])}`);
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

    // A ready input is named by the link, however large, and a link naming
    // it opens it.
    const costly = costly_index(program);
    await page.select("#ready", String(costly));
    await page.waitForFunction((k) => window.playground.address?.hash?.endsWith(`/${k}`), {},
                               costly);
    const named = await page.evaluate(() => location.hash);
    const by_name = await browser.newPage();
    try {
        await open_page(by_name, base, named);
        const opened = await by_name.evaluate(() => ({
            program: document.getElementById("program").value,
            chooser: document.getElementById("ready").value,
            note: document.getElementById("link-note").textContent}));
        check(named === `#${program}/${costly}` && opened.program === program &&
              opened.chooser === String(costly) && !opened.note.includes("could not"),
              "a ready input: the link names it, and opens it", `${named} ${JSON.stringify(opened)}`);
    } finally {
        await by_name.close();
    }

    // An input too long for a link says so, and the address keeps the program.
    const long_text = Array.from({length: 40000}, (_, i) => `${(i * 7919) % 100003} ${i}`)
        .join("\n");
    await type_input(page, long_text);
    await page.waitForFunction(() => window.playground.address?.fits === false);
    const note = await page.$eval("#link-note", (e) => e.textContent);
    const hash = await page.evaluate(() => location.hash);
    check(/^This input is too long for a link \(its link would be \d+ characters long, at most 16384\)/
              .test(note) && !note.includes("compressed") && hash === `#${program}`,
          "an input too long for a link: a note giving the link's length, and the program " +
          "alone in the address", `${note} ${hash}`);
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

// An output past the view's limit is cut in the view and offered whole; one
// past what the page keeps keeps its first 64 MiB and its last 64 KiB, and
// the view and the download show the cut between them, and the answer at the end.
async function test_long_output(page, base, options) {
    const program = "leaf_word_trace";
    await open_page(page, base, `?program=${program}`);
    for (const [what, input, whole] of [
        ["a trace of 20 MB", `a ${"L".repeat(17)}\nb\n`, true],
        ["the depth-20 trace of 170 MB", ready_text({make: "deep_chain", args: [20]}), false]]) {
        await type_input(page, input);
        const before = await page.evaluate(() => window.playground.runs);
        await page.click("#run");
        await page.waitForFunction((n) => window.playground.runs > n, {timeout: 120000}, before);
        const result = await page.evaluate(async () => {
            const last = window.playground.last;
            const hex = async (bytes) => Array.from(
                new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)),
                (b) => b.toString(16).padStart(2, "0")).join("");
            const link = document.querySelector("#stdout-note a");
            const download = link === null ? null
                : new Uint8Array(await (await fetch(link.href)).arrayBuffer());
            const view = document.getElementById("stdout-text").textContent;
            return {length: last.out.length, total: last.out_total, sha: await hex(last.out),
                    tail: Array.from(last.out_tail), view_length: view.length,
                    view_end: view.slice(-300), cut: document.querySelector("#stdout-text .cut")
                        ?.textContent ?? null,
                    note: document.getElementById("stdout-note").textContent,
                    link: link?.download ?? null, download_length: download?.length ?? null,
                    download_sha: download === null ? null : await hex(download),
                    download_end: download === null ? null
                        : new TextDecoder().decode(download.subarray(-300)),
                    download_cut: download === null ? null : new TextDecoder().decode(
                        download.subarray(last.out.length, last.out.length + 200))};
        });
        const expected = run_console(options.bin, program, Buffer.from(input)).out;
        const last_line = expected.toString("latin1", expected.length - 200).trimEnd()
            .split("\n").at(-1);
        const label = `${program} ${what} (${expected.length} bytes)`;
        if (whole) {
            check(result.length === expected.length && result.sha === digest(expected) &&
                  result.download_sha === digest(expected) && result.link === `${program}.out`,
                  `${label}: kept whole, offered whole`);
        } else {
            const head = expected.subarray(0, 64 << 20);
            const tail = expected.subarray(expected.length - (64 << 10));
            check(result.total === expected.length && result.length === head.length &&
                  result.sha === digest(head) && Buffer.from(result.tail).equals(tail),
                  `${label}: the first 64 MiB and the last 64 KiB kept`,
                  `${result.length} ${result.tail.length} of ${result.total}`);
            check(result.link === `${program}-cut.out` &&
                  result.download_length > head.length + tail.length &&
                  result.download_cut.includes("bytes cut here") &&
                  result.download_end.trimEnd().endsWith(last_line),
                  `${label}: the download has both, the cut marked, and ends in the answer`,
                  JSON.stringify({link: result.link, cut: result.download_cut.slice(0, 80)}));
        }
        check(result.view_length < 3 * 1024 * 1024 && result.cut?.includes("not shown") &&
              result.view_end.trimEnd().endsWith(last_line) && result.note.startsWith("The output is"),
              `${label}: the view shows its start and its end, the answer "${last_line}", the ` +
              "cut marked between", JSON.stringify({cut: result.cut, end: result.view_end.slice(-60),
                                                  note: result.note}));
    }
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

// --- the third round: bytes a reader cannot see, links, races, overlaps ----

// Bytes a reader cannot see or tell from another, each with the mark the
// page draws for it: in the input view, the output view, the expected
// output's view and the verdict, which points to the column and byte.
const invisible_cases = [
    ["a byte order mark", [0xef, 0xbb, 0xbf], "BOM"],
    ["a no-break space", [0xc2, 0xa0], "NBSP"],
    ["a narrow no-break space", [0xe2, 0x80, 0xaf], "NNBSP"],
    ["an ideographic space", [0xe3, 0x80, 0x80], "U+3000"],
    ["an en space", [0xe2, 0x80, 0x82], "U+2002"],
    ["a zero-width space", [0xe2, 0x80, 0x8b], "ZWSP"],
    ["a zero-width joiner", [0xe2, 0x80, 0x8d], "ZWJ"],
    ["a word joiner", [0xe2, 0x81, 0xa0], "WJ"],
    ["a left-to-right mark", [0xe2, 0x80, 0x8e], "LRM"],
    ["a right-to-left override", [0xe2, 0x80, 0xae], "U+202E"],
    ["a soft hyphen", [0xc2, 0xad], "SHY"],
    ["the C1 control U+0085", [0xc2, 0x85], "U+0085"],
    ["the C1 control U+009B", [0xc2, 0x9b], "U+009B"],
    ["a space before the line end", [0x20], "SP"],
];

async function test_invisible_bytes(page, base, options) {
    await open_page(page, base, "?program=leaf_word");
    const marks_in = (selector) => page.$$eval(`${selector} .mark`, (list) =>
        list.map((m) => m.dataset.mark));
    for (const [what, bytes, mark] of invisible_cases) {
        // "db" + the bytes + "a\n": the answer of leaf_word's example is "dba\n".
        const data = [0x64, 0x62, ...bytes, 0x61, 0x0a];
        const trailing = [0x64, 0x62, 0x61, ...bytes, 0x0a];
        const sample = mark === "SP" ? trailing : data;
        await page.evaluate((d) => window.playground.set_input(new Uint8Array(d), "marks.in"),
                            sample);
        const input_marks = await marks_in("#input-view");
        if (mark === "NBSP") {
            // The input view as the issue saw it: a BOM, a no-break space, a zero-width space.
            await page.evaluate(() => window.playground.set_input(new TextEncoder().encode(
                "\ufeffa\nb\u00a0L\nc R \n\u200bd LL\n"), "marks.in"));
            await page.screenshot({path: path.join(options.screenshots, "invisible-bytes.png")});
            await page.evaluate((d) => window.playground.set_input(new Uint8Array(d), "marks.in"),
                                sample);
        }
        await page.evaluate((d) => window.playground.show_output(new Uint8Array(d)), sample);
        const output_marks = await marks_in("#stdout-text");
        const output_text = await page.$eval("#stdout-text", (e) => e.textContent);
        check(input_marks.length === 1 && input_marks[0] === mark && output_marks.length === 1 &&
              output_marks[0] === mark && Buffer.from(output_text).equals(Buffer.from(sample)),
              `${what}: marked ${mark} in the input view and the output view, its bytes kept`,
              `${input_marks} / ${output_marks}`);
    }
    // The expected output holds the character, the output does not.
    await page.click("#grade summary");
    await page.select("#ready", "0");
    await run_on_page(page);
    for (const [what, bytes, mark] of invisible_cases) {
        const expected = mark === "SP" ? [0x64, 0x62, 0x61, ...bytes, 0x0a]
            : [0x64, 0x62, ...bytes, 0x61, 0x0a];
        const column = mark === "SP" ? 4 : 3;
        await page.$eval("#expected", (box, text) => {
            box.value = text;
            box.dispatchEvent(new Event("input", {bubbles: true}));
        }, Buffer.from(expected).toString("utf8"));
        const seen = await page.evaluate(() => {
            const v = document.getElementById("verdict");
            return {view: [...document.querySelectorAll("#expected-view .mark")]
                        .map((m) => m.dataset.mark),
                    text: v.querySelector("p")?.textContent ?? v.textContent,
                    at: v.querySelector(".difference-at")?.textContent ?? "",
                    marked: [...v.querySelectorAll(".verdict-line")].map((line) =>
                        [...line.querySelectorAll(".first-difference .mark")]
                            .map((m) => m.dataset.mark).join(" "))};
        });
        check(seen.view.join(" ") === mark &&
              seen.text.includes(`line 1, column ${column} (byte ${column})`) &&
              seen.marked[0] === mark && seen.at.includes(mark === "SP" ? "a space at the end"
                                                                        : mark),
              `${what} in the expected output: marked in its view and in the verdict, which ` +
              `points to column ${column}`, JSON.stringify(seen));
        if (mark === "NBSP") {
            await page.$eval("#verdict", (v) => v.scrollIntoView());
            await page.screenshot({path: path.join(options.screenshots, "verdict.png")});
        }
    }
}

// A broken link keeps its address and says what is wrong until the user
// changes something; a link whose ":" was percent-encoded still opens.
async function test_broken_links(browser, base, options) {
    const packed = (bytes) => Buffer.from(bytes).toString("base64url");
    const good = zlib.deflateRawSync(Buffer.from("q\nr L\n"));
    const cases = [
        ["#leaf_word:AAAAAAAA", "The link's input for leaf_word could not be read"],
        [`#leaf_word:${packed(good.subarray(0, good.length - 3))}`, "cut or damaged"],
        [`#leaf_word:${packed(Buffer.concat([good, Buffer.from("junk")]))}`, "cut or damaged"],
        ["#leaf_word:abc$def", "\"$\", character 4 of it, is not base64url"],
        [`#no_such_program:${packed(good)}`, "The link names no program \"no_such_program\""],
        ["#no_such_program", "The link names no program \"no_such_program\""],
        [`#Leaf_word:${packed(good)}`, "the names are lower case: leaf_word"],
        ["#leaf_word/99", "The link names ready input \"99\" of leaf_word"],
    ];
    const page = await browser.newPage();
    try {
        for (const [hash, message] of cases) {
            await open_page(page, base, hash);
            await new Promise((resolve) => setTimeout(resolve, 700));
            const seen = await page.evaluate(() => ({
                note: document.getElementById("link-note").textContent,
                problem: document.getElementById("link-note").classList.contains("problem"),
                hash: location.hash}));
            if (hash.startsWith("#no_such_program:")) {
                await page.screenshot({path: path.join(options.screenshots, "broken-link.png")});
            }
            check(seen.note.includes(message) && seen.note.includes("is shown instead") &&
                  seen.problem && seen.hash === hash,
                  `the link ${hash.slice(0, 40)}: "${message}", and the address left as it was`,
                  JSON.stringify(seen));
        }
        await type_input(page, "q\n");
        await page.waitForFunction(() => window.playground.address?.hash !== undefined);
        const after = await page.evaluate(() => ({
            note: document.getElementById("link-note").textContent, hash: location.hash}));
        check(!after.note.includes("could not") && after.hash.startsWith("#leaf_word:"),
              "after a broken link, an edit: the message goes and the address follows",
              JSON.stringify(after));
        await open_page(page, base, `#leaf_word%3A${packed(good)}`);
        const opened = await page.evaluate(() => ({
            chooser: document.getElementById("ready").value,
            input: new TextDecoder().decode(window.playground.input_bytes()),
            note: document.getElementById("link-note").textContent}));
        check(opened.chooser === "link" && opened.input === "q\nr L\n" &&
              !opened.note.includes("could not"),
              "a link whose \":\" is percent-encoded opens its input", JSON.stringify(opened));
    } finally {
        await page.close();
    }
}

// Copy link copies the link of what the page shows, right after an edit and
// while a large input is being compressed, and the address is that link.
async function test_copy_link(browser, base) {
    const page = await browser.newPage();
    await browser.defaultBrowserContext().overridePermissions(
        base, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const bytes_of = (url) => {
        const hash = decodeURIComponent(new URL(url).hash.slice(1));
        return zlib.inflateRawSync(Buffer.from(hash.slice(hash.indexOf(":") + 1), "base64url"));
    };
    try {
        await open_page(page, base, "?program=leaf_word");
        await page.bringToFront();
        await page.waitForFunction(() => window.playground.address !== undefined);
        for (const [what, text] of [["an edit", "q\nr L\n"],
                                    ["a large input", "a\nb L\n".repeat(150000)]]) {
            // The click follows the edit at once, well within the address's 150 ms.
            await page.evaluate((t) => {
                const box = document.getElementById("input");
                box.value = t;
                box.dispatchEvent(new Event("input", {bubbles: true}));
            }, text);
            await page.click("#copy-link");
            await page.waitForFunction(() => window.playground.copied !== undefined ||
                                             /^Copy the address/.test(
                                                 document.getElementById("link-note").textContent));
            const copied = await page.evaluate(() => window.playground.copied);
            const clip = await page.evaluate(() => navigator.clipboard.readText());
            const href = await page.evaluate(() => location.href);
            check(typeof copied === "string" && clip === copied && href === copied &&
                  bytes_of(copied).equals(Buffer.from(text)),
                  `Copy link right after ${what}: the link of what the page shows, in the address`,
                  `${String(copied).slice(0, 100)} ${href.slice(0, 100)}`);
            await page.evaluate(() => { delete window.playground.copied; });
        }
    } finally {
        delayed.clear();
        await page.close();
    }
}

// Run waits for the input chosen: with the example of leaf_word two seconds
// late, Run stays disabled, and the run after it answers for that example.
async function test_slow_input(browser, base, options) {
    const page = await browser.newPage();
    try {
        await open_page(page, base, "?program=area_election");
        delayed.set("/examples/leaf_word.in", 2000);
        await page.select("#program", "leaf_word");
        await page.click("#run");
        await new Promise((resolve) => setTimeout(resolve, 500));
        const waiting = await page.evaluate(() => ({
            disabled: document.getElementById("run").disabled, runs: window.playground.runs ?? 0,
            stop: document.getElementById("stop").disabled}));
        check(waiting.disabled && waiting.runs === 0 && waiting.stop,
              "the input chosen still on its way: Run is disabled and nothing runs",
              JSON.stringify(waiting));
        const result = await run_on_page(page);
        delayed.clear();
        const example = fs.readFileSync(path.join(options.examples, "leaf_word.in"));
        check(Buffer.from(result.input).equals(example), "then Run runs the input chosen");
        compare_run("leaf_word's late example", result,
                    run_console(options.bin, "leaf_word", example), null);
    } finally {
        await page.close();
    }
}

// No text of a picture overlaps another, and none overlaps an area or a
// node other than its own: on the boxes the browser lays out.
async function overlaps_in_picture(page, node_selector, own_label) {
    return page.evaluate((nodes_of, own) => {
        const box = (e) => e.getBoundingClientRect();
        // Closer than a pixel is touching, which reads as one word ("×2round 1").
        const cross = (a, b) => a.left < b.right + 1 && b.left < a.right + 1 &&
                                a.top < b.bottom + 1 && b.top < a.bottom + 1;
        const found = [];
        for (const svg of document.querySelectorAll("#picture svg")) {
            const texts = [...svg.querySelectorAll("text")]
                .filter((t) => t.getAttribute("display") !== "none" && t.textContent !== "");
            const boxes = texts.map(box);
            for (let i = 0; i < texts.length; ++i) {
                for (let j = i + 1; j < texts.length; ++j) {
                    if (cross(boxes[i], boxes[j])) {
                        found.push(`"${texts[i].textContent}" over "${texts[j].textContent}"`);
                    }
                }
            }
            for (const n of svg.querySelectorAll(nodes_of)) {
                const shape = box(n.querySelector(own.shape));
                texts.forEach((t, i) => {
                    const is_own = t.parentNode === n && t.matches(own.label);
                    if (!is_own && cross(boxes[i], shape)) {
                        found.push(`"${t.textContent}" over ${n.dataset.path ?? n.dataset.area}`);
                    }
                });
            }
        }
        return found;
    }, node_selector, own_label);
}

// Random trees: every node labelled, as the heap builds give them, with positions.
function random_tree(seed, size, depth) {
    let state = seed;
    const random = () => (state = (state * 1103515245 + 12345) % 2147483648) / 2147483648;
    const paths = new Set([""]);
    while (paths.size < size) {
        const from = [...paths][Math.floor(random() * paths.size)];
        if (from.length < depth) {
            paths.add(from + (random() < 0.5 ? "L" : "R"));
        }
    }
    const ordered = [...paths].sort((a, b) => a.length - b.length || a.localeCompare(b));
    const position = (p) => [...p].reduce((i, c) => 2 * i + (c === "R" ? 1 : 0), 1);
    return {nodes: ordered.map((p, i) => ({
        path: p, position: position(p), label: String.fromCharCode(97 + (i % 26)),
        leaf: !paths.has(p + "L") && !paths.has(p + "R")}))};
}

async function test_leaf_labels(page, base, options) {
    await open_page(page, base, "?program=leaf_word");
    // A leaf's shape is its green square, drawn before its circle.
    const own = {shape: "rect, circle", label: ":not(.position)"};
    const input = "a\nb L\nc LR\nd LRR\ne R\nf RL\ng RLL\n";
    const result = await run_on_page(page, null, 120000, input);
    compare_run("leaf_word a / b L / c LR / d LRR / e R / f RL / g RLL", result,
                run_console(options.bin, "leaf_word", Buffer.from(input)), null);
    const on_run = await overlaps_in_picture(page, ".tree-node", own);
    check(on_run.length === 0, "leaf_word a / b L / ... / g RLL: no label over another or a node",
          on_run.slice(0, 6).join(", "));
    await page.$eval("#picture", (p) => p.scrollIntoView());
    await page.screenshot({path: path.join(options.screenshots, "leaf-positions.png")});
    for (const [seed, size, depth] of [[1, 102, 12], [2, 60, 7], [3, 200, 10], [4, 30, 12],
                                       [5, 511, 12], [6, 15, 3]]) {
        const data = random_tree(seed, size, depth);
        const note = await page.evaluate((d) => window.playground.draw_picture("leaf_word", d).note,
                                         data);
        const found = await overlaps_in_picture(page, ".tree-node", own);
        check(note === null && found.length === 0,
              `a random tree of ${size} nodes, depth ${depth}: no label over another label or ` +
              "a node", `${note} ${found.length}: ${found.slice(0, 6).join(", ")}`);
    }
}

// Random graphs through the program: repeated pairs, pairs a a (one on a
// column's top area), more candidates than colours.
function random_graph(seed, n, pairs, candidates) {
    let state = seed;
    const random = (k) => Math.floor(((state = (state * 1103515245 + 12345) % 2147483648) /
                                      2147483648) * k);
    const lines = [String(n)];
    for (let i = 0; i < pairs; ++i) {
        const a = random(n), b = random(5) === 0 ? a : random(n);
        lines.push(`${a} ${b}`);
        if (random(6) === 0) {
            lines.push(`${a} ${b}`);
        }
    }
    // the headquarters and their neighbours loop, so loops sit on top areas
    const hq = [];
    while (hq.length < candidates) {
        const area = random(n);
        if (!hq.includes(area)) {
            hq.push(area);
        }
    }
    lines.push(`${hq[0]} ${hq[0]}`, `${hq[0]} ${hq[0]}`, `${hq[1]} ${hq[1]}`);
    lines.push("-1 -1", String(candidates), hq.join(" "), "");
    return lines.join("\n");
}

async function test_area_labels(page, base, options) {
    await open_page(page, base, "?program=area_election");
    const own = {shape: "circle", label: ":not(.holder)"};
    for (const [seed, n, pairs, candidates] of [[1, 40, 60, 3], [2, 120, 200, 12],
                                               [3, 400, 1600, 5], [4, 250, 500, 14],
                                               [5, 60, 150, 2], [6, 300, 900, 11],
                                               [7, 80, 90, 4]]) {
        const input = random_graph(seed, n, pairs, candidates);
        const label = `area_election on a random graph of ${n} areas, ${candidates} candidates`;
        const result = await run_on_page(page, null, 120000, input);
        compare_run(label, result, run_console(options.bin, "area_election", Buffer.from(input)),
                    null);
        if (result.status !== 0) {
            continue;
        }
        const found = await overlaps_in_picture(page, ".area", own);
        check(found.length === 0, `${label}: no text over another text or an area`,
              `${found.length}: ${found.slice(0, 6).join(", ")}`);
        if (candidates > 10) {
            const tags = await page.evaluate(() => {
                const data = window.playground.last_picture;
                const wrong = [];
                document.querySelectorAll("#picture .panel").forEach((panel, i) => {
                    const rule = i === 0 ? data.rule_a : data.rule_b;
                    panel.querySelectorAll(".area").forEach((a) => {
                        const holder = rule[Number(a.dataset.area)];
                        const tag = a.querySelector(".holder")?.textContent ?? "";
                        if (tag !== (holder < 0 ? "" : `c${holder}`)) {
                            wrong.push(`${a.dataset.area}: ${tag} for ${holder}`);
                        }
                    });
                });
                return wrong;
            });
            check(tags.length === 0, `${label}: each area names its holder`, tags.join(", "));
            if (n === 120) {
                await page.$eval("#picture", (p) => p.scrollIntoView());
                await page.screenshot({path: path.join(options.screenshots,
                                                       "area_election-candidates.png")});
            }
        }
    }
    // A loop on a column's top area, as the issue saw it.
    // (round 1's column is the tallest, area 1 its top, "1 1" twice its loop)
    const loop = "4\n0 1\n0 2\n0 3\n1 1\n1 1\n-1 -1\n1\n0\n";
    await run_on_page(page, null, 120000, loop);
    const found = await overlaps_in_picture(page, ".area", own);
    await page.$eval("#picture", (p) => p.scrollIntoView());
    await page.screenshot({path: path.join(options.screenshots, "area-loop.png")});
    check(found.length === 0, "area_election with a loop ×2 on a column's top area: it clears " +
          "the column heading", found.join(", "));
}

// Edit as text says exactly what it does to the bytes, and does that.
async function test_edit_as_text(page, base) {
    await open_page(page, base, "?program=leaf_word");
    const cases = [
        ["a lone CR", "a\rb L\n", "1 lone carriage return becomes a line end (LF)", "a\nb L\n"],
        ["a NUL", "a\0\nb L\n", "Editing as text keeps every byte.", "a\0\nb L\n"],
        ["a byte 0xFF", Buffer.from([0x61, 0xff, 0x0a]),
         "1 byte that is not UTF-8 becomes a U+FFFD (the bytes EF BF BD each)",
         Buffer.from([0x61, 0xef, 0xbf, 0xbd, 0x0a])],
        ["CR LF and one LF", "a\r\nb L\r\nc R\n", "1 LF line end becomes CR LF",
         "a\r\nb L\r\nc R\r\n"],
        ["a lone CR among CR LF", "a\r\nb L\rc R\r\n",
         "1 lone carriage return becomes a line end (CR LF)", "a\r\nb L\r\nc R\r\n"],
    ];
    for (const [what, given, note, after] of cases) {
        await page.evaluate((d) => window.playground.set_input(new Uint8Array(d), "held.in"),
                            Array.from(Buffer.from(given)));
        const said = await page.$eval("#input-exact .edit-effect", (e) => e.textContent);
        await page.click("#input-exact button");
        const bytes = Buffer.from(await page.evaluate(() =>
            Array.from(window.playground.input_bytes())));
        check(said.includes(note) && bytes.equals(Buffer.from(after)),
              `Edit as text on ${what}: the note says "${note}", and so it is`,
              `${said} / ${shown(bytes)}`);
    }
    // Above 1 MiB the bytes are held as they are, and editing is not offered.
    await page.evaluate(() => window.playground.set_input(
        new TextEncoder().encode("a\nb L\n".repeat(200000))));
    const large = await page.evaluate(() => ({
        readonly: document.getElementById("input").readOnly,
        disabled: document.querySelector("#input-exact button").disabled,
        note: document.querySelector("#input-exact .edit-effect").textContent,
        box: document.getElementById("input").value.length}));
    check(large.readonly && large.disabled && large.note.includes("offered up to 1.0 MiB") &&
          large.box < 1000, "an input of 1.2 MB: held as bytes, editing as text not offered",
          JSON.stringify(large));
}

// Pasted text with CR LF: its line ends kept (the choice switches) when it
// is the box's whole text, else a note says what became of them.
async function test_paste(page, base) {
    await open_page(page, base, "?program=leaf_word");
    const paste = (text, keep) => page.$eval("#input", (box, t, k) => {
        box.value = k;
        box.setSelectionRange(box.value.length, box.value.length);
        box.dispatchEvent(new Event("input", {bubbles: true}));
        const data = new DataTransfer();
        data.setData("text/plain", t);
        box.dispatchEvent(new ClipboardEvent("paste", {clipboardData: data, bubbles: true,
                                                       cancelable: true}));
    }, text, keep);
    const state = () => page.evaluate(() => ({
        ending: document.querySelector("input[name=input-ending]:checked").value,
        note: document.getElementById("input-ending-note").textContent,
        hidden: document.getElementById("input-ending-note").hidden,
        bytes: Array.from(window.playground.input_bytes())}));
    await page.click("#ending-lf");
    await paste("a\r\nb L\r\n", "");
    const whole = await state();
    check(whole.ending === "crlf" && !whole.hidden && whole.note.includes("CR LF now") &&
          Buffer.from(whole.bytes).equals(Buffer.from("a\r\nb L\r\n")),
          "CR LF text pasted into an empty box under LF: the choice becomes CR LF, and says so",
          JSON.stringify(whole));
    await page.click("#ending-lf");
    await paste("b L\r\nc R\r\n", "a\n");
    const part = await state();
    check(part.ending === "lf" && part.note.includes("2 CR LF line ends are LF here") &&
          Buffer.from(part.bytes).equals(Buffer.from("a\nb L\nc R\n")),
          "CR LF text pasted after LF lines: they are LF, and the note says so",
          JSON.stringify(part));
}

// The downloaded pictures carry their key: the candidates' colours and the
// rules, the leaves and the word's path.
async function test_download_key(page, base) {
    for (const [program, wanted] of [
        ["area_election", ["candidate 0 (headquarters 0)", "Rule A: an area goes to",
                           "Rule B: an area goes to"]],
        ["leaf_word", ["a leaf", "the path of the largest word", "heap position"]]]) {
        await open_page(page, base, `?program=${program}`);
        await run_on_page(page, 0);
        const key = await page.evaluate(async () => {
            const svg = await (await fetch(document.getElementById("download-svg").href)).text();
            const parsed = new DOMParser().parseFromString(svg, "image/svg+xml");
            return [...parsed.querySelectorAll(".key text")].map((t) => t.textContent).join(" | ");
        });
        check(wanted.every((w) => key.includes(w)),
              `${program}: the downloaded SVG has the key (${wanted.join("; ")})`, key);
    }
    await open_page(page, base, "?program=submatrix_classes");
    await run_on_page(page, null, 120000, "1 1\n5\n0 0 0 0\n");
    const heading = await page.$eval("#picture .beside h3", (e) => e.textContent);
    check(heading === "1 class of equal sums", "submatrix_classes: \"1 class of equal sums\"",
          heading);
}

// The page writes to its test hook and never reads from it.
function test_hook_written_only() {
    const folder = path.join(web_dir, "site", "js");
    const reads = [];
    for (const file of fs.readdirSync(folder).filter((f) => f.endsWith(".js") && f !== "hook.js")) {
        const text = fs.readFileSync(path.join(folder, file), "utf8");
        for (const match of text.matchAll(/\bhook\.(?!js\b)\w+(?:\.\w+)*(\s*=(?!=))?/g)) {
            if (match[1] === undefined) {
                reads.push(`${file}: ${match[0]}`);
            }
        }
        if (/window\.playground/.test(text)) {
            reads.push(`${file}: window.playground`);
        }
    }
    check(reads.length === 0, "the page only writes to its test hook", reads.join(", "));
}

async function main() {
    const options = parse_arguments(process.argv.slice(2));
    const puppeteer = createRequire(import.meta.url)(path.join(options.modules, "puppeteer-core"));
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
        await open_page(page, base, "");
        registry = await page.evaluate(() => window.playground.registry);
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
        await test_invisible_bytes(page, base, options);
        await test_broken_links(browser, base, options);
        await test_copy_link(browser, base);
        await test_slow_input(browser, base, options);
        await test_leaf_labels(page, base, options);
        await test_area_labels(page, base, options);
        await test_edit_as_text(page, base);
        await test_paste(page, base);
        await test_download_key(page, base);
        test_hook_written_only();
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
