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

const here = path.dirname(fileURLToPath(import.meta.url));
const suite_root = path.resolve(here, "../..");
const web_dir = path.join(suite_root, "web");

const programs = ["area_election", "leaf_word", "leaf_word_trace", "leaf_word_linked",
                  "submatrix_classes", "multiset_merge"];
const folder_of = {area_election: "area_election", leaf_word: "leaf_word",
                   leaf_word_trace: "leaf_word", leaf_word_linked: "leaf_word",
                   submatrix_classes: "submatrix_classes", multiset_merge: "multiset_merge"};

// Whether a header of the program's folder declares its picture entry point,
// the rule the web build follows too: then the page must draw the core's own
// data; before, it must say there is no picture yet.
function core_declares_picture(program) {
    const folder = path.join(suite_root, folder_of[program]);
    const declaration = new RegExp(`picture_${program}[ ]*\\(`);
    return fs.readdirSync(folder).filter((f) => f.endsWith(".hpp"))
        .some((f) => declaration.test(fs.readFileSync(path.join(folder, f), "utf8")));
}

// Inputs just past what a picture shows: a valid input the program answers,
// for which the entry point writes {"too_large": ...}.
function labelled_chain(depth) {
    const lines = [`z ${"L".repeat(depth)}`];
    for (let d = 0; d < depth; ++d) {
        lines.push(`${String.fromCharCode(97 + d)}${d === 0 ? "" : " " + "L".repeat(d)}`);
    }
    return lines.join("\n") + "\n";
}
const too_large_inputs = {
    area_election: `401\n${Array.from({length: 400}, (_, i) => `${i} ${i + 1}\n`).join("")}` +
                   "-1 -1\n1\n0\n",
    leaf_word: labelled_chain(13),
    leaf_word_trace: labelled_chain(13),
    leaf_word_linked: labelled_chain(13),
    submatrix_classes: `25 1\n${`${Array(25).fill(1).join(" ")}\n`.repeat(25)}0 0 24 24\n`,
    multiset_merge: `51 4 1\n${"1 1\n".repeat(51)}0 1\n`,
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
               ".out": "text/plain; charset=utf-8", ".png": "image/png"};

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

// Picks program and ready input, runs it and waits for the result. Returns
// what the worker gave (digests and, for small outputs, the bytes), the
// input it ran on and the texts the page shows.
async function run_on_page(page, ready_index, timeout = 120000, text = null) {
    if (ready_index !== null) {
        await page.select("#ready", String(ready_index));
    }
    if (text !== null) {
        await page.$eval("#input", (box, t) => { box.value = t; }, text);
    }
    await page.waitForFunction(() => !document.getElementById("run").disabled);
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
            input: Array.from(window.playground.last_input),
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
function element_counts(program, data) {
    switch (program) {
    case "area_election":
        return {".area": 2 * data.areas, ".panel": 2};
    case "submatrix_classes":
        return {"svg .cell": data.n * data.n, "svg .query": data.queries.length,
                ".classes .class": (data.classes ?? []).length};
    case "multiset_merge":
        return {".operation": data.operations.length};
    default:
        return {".tree-node": data.nodes.length,
                ".tree-node.leaf": data.nodes.filter((n) => n.leaf).length,
                ".word-edge": (data.word_path ?? "").length};
    }
}

async function check_counts(page, program, label, data) {
    for (const [selector, count] of Object.entries(element_counts(program, data))) {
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
// query, class or operation that the data names.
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
}

// An input past the picture's limits: the text result as on the console, and
// the note with the core's reason instead of a picture.
async function check_too_large(page, options, program) {
    const label = `${program} too large for a picture`;
    const input = too_large_inputs[program];
    const result = await run_on_page(page, null, 120000, input);
    compare_run(label, result, run_console(options.bin, program, Buffer.from(input)), null);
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

// Data at the limits of each picture, built here: the drawing must still give
// an element per thing named.
function data_at_limits(program) {
    switch (program) {
    case "area_election": {
        const n = 400;
        const edges = Array.from({length: n - 1}, (_, i) => [i, i + 1]);
        for (let i = 0; edges.length < 2000; ++i) {
            edges.push([i % n, (i * 7 + 3) % n]);
        }
        const round = Array.from({length: n}, (_, i) => Math.min(i, n - 1 - i) % 40);
        return {areas: n, edges, headquarters: [0, n - 1, 40],
                rule_a: round.map((_, i) => i % 3), rule_b: round.map((_, i) => (i + 1) % 3),
                round};
    }
    case "submatrix_classes": {
        const n = 24;
        const queries = Array.from({length: 300}, (_, i) => {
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
        return {size_limit: 50,
                multisets: Array.from({length: 50}, (_, m) => Array.from(
                    {length: 50}, (_, v) => 4294967295 - m * 50 - v)),
                operations: Array.from({length: 100}, (_, i) => ({
                    first: i % 50, second: (i + 1) % 50, parity: i % 2 ? "odd" : "even",
                    chosen: i % 2 ? (i + 1) % 50 : i % 50,
                    result: Array.from({length: 50}, (_, v) => 4294967295 - v)}))};
    default: {
        // Every node of a full tree 8 levels deep (511), the word down the right.
        const nodes = [];
        for (let depth = 0; depth <= 8; ++depth) {
            for (let i = 0; i < 1 << depth; ++i) {
                const path = i.toString(2).padStart(depth, "0").slice(0, depth)
                    .replaceAll("0", "L").replaceAll("1", "R");
                nodes.push({path, label: String.fromCharCode(97 + (i + depth) % 26),
                            leaf: depth === 8});
            }
        }
        return {nodes, word: "abcdefghi", word_path: "RRRRRRRR"};
    }
    }
}

// Data the page must survive: fields it does not know are ignored, optional
// fields may be missing, and data not as expected gives a note, never a
// script error or half a picture.
function data_variants(program, base) {
    const copy = () => JSON.parse(JSON.stringify(base));
    const without = (...fields) => {
        const data = copy();
        fields.forEach((f) => delete data[f]);
        return data;
    };
    const extra = {...copy(), added_later: {any: [1, "two"]}};
    const drawn = [["with a field it does not know", extra]];
    const broken = [];
    switch (program) {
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
    const {drawn, broken} = data_variants(program, base);
    for (const [what, data] of drawn) {
        const label = `${program} picture data ${what}`;
        const note = await page.evaluate((p, d) => window.playground.draw_picture(p, d).note,
                                         program, data);
        check(note === null, `${label}: drawn`, String(note));
        const [selector, count] = Object.entries(element_counts(program, base))[0];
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

async function test_program(page, base, options, program) {
    await page.goto(`${base}/?program=${program}`);
    await page.waitForFunction(() => window.playground && !document.getElementById("run").disabled,
                               {timeout: 60000});
    const names = await ready_inputs(page);
    const expected_file = path.join(options.examples, `${program}.out`);
    const expected_out = fs.existsSync(expected_file) ? fs.readFileSync(expected_file) : null;
    const declared = core_declares_picture(program);
    const wired = (await page.evaluate(() => window.playground.pictures))?.[program] === true;
    check(wired === declared, `${program}: the page ${declared ? "calls" : "has no"} picture ` +
          `entry point, as the core's header ${declared ? "declares one" : "declares none"}`);

    // Every ready input but the costly ones, the example first.
    for (let index = 0; index < names.length; ++index) {
        if (names[index].startsWith("costly")) {
            continue;
        }
        const label = `${program} ${names[index]}`;
        const result = await run_on_page(page, index);
        const input = Buffer.from(result.input);
        if (index === 0) {
            check(input.equals(fs.readFileSync(path.join(options.examples, `${program}.in`))),
                  `${label}: the input box holds the example`);
        }
        compare_run(label, result, run_console(options.bin, program, input),
                    index === 0 ? expected_out : null);
        if (names[index].includes("(error)")) {
            const err = Buffer.from(result.err.bytes ?? []).toString("utf8");
            check(result.status === 1 && new RegExp(`^${program}: [^\\n]+\\n$`).test(err),
                  `${label}: one error line and status 1`, JSON.stringify(err));
        }
        if (!declared) {
            if (index === 0) {
                check(result.picture_note.startsWith("No picture yet"),
                      `${label}: the note says there is no picture yet`, result.picture_note);
            }
        } else if (result.status !== 0 || input.length > 64 * 1024) {
            check(result.picture_note.startsWith("No picture"),
                  `${label}: no picture, says so`, result.picture_note);
        } else if (index === 0) {
            await check_run_picture(page, program, label);
        } else {
            // A ready input may be past the picture's limits (a path 1000 deep).
            const {parsed} = await run_picture(page);
            if (parsed !== null && typeof parsed.too_large === "string") {
                check(result.picture_note.startsWith("No picture") &&
                      result.picture_note.includes(parsed.too_large),
                      `${label}: too large for a picture, says so`, result.picture_note);
            } else {
                await check_run_picture(page, program, label);
            }
        }
    }
    if (declared) {
        await check_too_large(page, options, program);
    }

    // The drawing code on hand-written data of the example and any others,
    // on data at the picture's limits and on data it must survive.
    const fixtures = fs.readdirSync(options.fixtures)
        .filter((f) => f === `${program}.json` || f.startsWith(`${program}-`))
        .sort((a, b) => a.length - b.length || a.localeCompare(b));
    const fixture_data = new Map(fixtures.map((f) => [f, JSON.parse(
        fs.readFileSync(path.join(options.fixtures, f), "utf8"))]));
    for (const [fixture, data] of fixture_data) {
        await check_picture(page, program, `${program} picture of ${fixture}`, data, fixture);
    }
    fs.mkdirSync(options.screenshots, {recursive: true});
    await check_picture(page, program, `${program} picture at its limits`,
                        data_at_limits(program), null);
    await page.screenshot({path: path.join(options.screenshots, `${program}-limits.png`),
                           fullPage: true});
    await check_tolerance(page, program, fixture_data.get(`${program}.json`));

    // The screenshot shows the example's own picture, or its fixture's.
    await run_on_page(page, 0);
    if (!declared) {
        await check_picture(page, program, `${program} picture of ${program}.json`,
                            fixture_data.get(`${program}.json`), `${program}.json`);
    }
    const shot = path.join(options.screenshots, `${program}.png`);
    await page.screenshot({path: shot, fullPage: true});
    console.log(`      screenshot ${shot}`);
}

// A costly run keeps going until Stop ends it; the page works again after.
async function test_stop(page, base, options, program, costly_name) {
    await page.goto(`${base}/?program=${program}`);
    await page.waitForFunction(() => !document.getElementById("run").disabled, {timeout: 60000});
    const names = await ready_inputs(page);
    const index = names.findIndex((name) => name.startsWith(costly_name));
    await page.select("#ready", String(index));
    const runs = await page.evaluate(() => window.playground.runs);
    await page.click("#run");
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const still_running = await page.evaluate(
        (n) => window.playground.runs === n && !document.getElementById("stop").disabled, runs);
    check(still_running, `${program} ${costly_name}: still running after 2 s`);
    await page.click("#stop");
    const state = await page.$eval("#state", (e) => e.textContent);
    check(state.startsWith("Stopped"), `${program}: Stop ends the run`, state);
    await page.waitForFunction(() => !document.getElementById("run").disabled, {timeout: 30000});
    const result = await run_on_page(page, 0);
    compare_run(`${program} example after Stop`, result,
                run_console(options.bin, program, Buffer.from(result.input)), null);
}

// An output past the view's limit is cut in the view and offered whole.
async function test_long_output(page, base, options) {
    const program = "leaf_word_trace";
    await page.goto(`${base}/?program=${program}`);
    await page.waitForFunction(() => !document.getElementById("run").disabled, {timeout: 60000});
    const input = `a ${"L".repeat(17)}\nb\n`;
    await page.$eval("#input", (box, text) => { box.value = text; }, input);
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
    await page.goto(`${base}/?program=${program}`);
    await page.waitForFunction(() => !document.getElementById("run").disabled, {timeout: 60000});
    await page.evaluate(() => document.activeElement?.blur());
    const order = [];
    for (let i = 0; i < 4; ++i) {
        await page.keyboard.press("Tab");
        order.push(await page.evaluate(() => document.activeElement?.id ?? ""));
    }
    check(order.join(" ") === "program ready input run", "keyboard: Tab order", order.join(" "));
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
    if (!core_declares_picture(program)) {
        await page.evaluate((d) => window.playground.draw_picture("submatrix_classes", d), JSON.parse(
            fs.readFileSync(path.join(options.fixtures, `${program}.json`), "utf8")));
    }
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
    try {
        const page = await browser.newPage();
        page.on("pageerror", (error) => check(false, `no script error on the page`, error.message));
        for (const program of programs) {
            await test_program(page, base, options, program);
        }
        await test_stop(page, base, options, "area_election", "costly");
        await test_stop(page, base, options, "leaf_word_trace", "costly");
        await test_long_output(page, base, options);
        await test_keyboard(page, base, options);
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
