// Browser test of the playground: serves the built site on 127.0.0.1, drives
// headless Chromium through puppeteer-core and checks, for every program,
// that the page gives the bytes and the status of the console program.
//
//   node tests/web/browser_test.mjs --site build/web/site --bin build/release/bin
//        --examples examples --fixtures tests/web/fixtures --screenshots build/web/screenshots
//
// Chromium is CHROMIUM=path or `chromium` on PATH; puppeteer-core comes from
// web/node_modules (web/setup.sh installs both).
import {spawnSync} from "node:child_process";
import {createHash} from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import {createRequire} from "node:module";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const web_dir = path.resolve(here, "../../web");
const puppeteer = createRequire(path.join(web_dir, "package.json"))("puppeteer-core");

const programs = ["area_election", "leaf_word", "leaf_word_trace", "leaf_word_linked",
                  "submatrix_classes", "multiset_merge"];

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
    throw new Error("no chromium on PATH and CHROMIUM not set: run web/setup.sh");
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
async function run_on_page(page, ready_index, timeout = 120000) {
    await page.select("#ready", String(ready_index));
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

function element_counts(program, data) {
    switch (program) {
    case "area_election":
        return {".area": 2 * data.areas};
    case "submatrix_classes":
        return {".cell": data.n * data.n, ".query": data.queries.length,
                ".class": data.classes.length};
    case "multiset_merge":
        return {".operation": data.operations.length};
    default:
        return {".tree-node": data.nodes.length};
    }
}

async function check_picture(page, program, label, data, fixture) {
    const source = `Picture drawn from hand-written data (tests/web/fixtures/${fixture}), ` +
                   "not from this run: the core has no picture entry point yet.";
    const note = await page.evaluate((p, d, s) => window.playground.draw_picture(p, d, s).note,
                                     program, data, source);
    check(note === null, `${label}: drawn without a note`, String(note));
    for (const [selector, count] of Object.entries(element_counts(program, data))) {
        const found = await page.$$eval(`#picture svg ${selector}`, (list) => list.length);
        check(found === count, `${label}: ${count} ${selector} elements`, `found ${found}`);
    }
}

// The picture the core's data gave for the last run: an element per area,
// node, cell, query, class or operation that the data names.
async function check_run_picture(page, program, label) {
    const {data, note} = await page.evaluate(() => ({
        data: window.playground.last_picture,
        note: document.getElementById("picture-note").textContent}));
    if (!check(data !== null, `${label}: picture data from the core`, note)) {
        return;
    }
    if (data.too_large) {
        check(note.startsWith("No picture:"), `${label}: too large for a picture, says so`, note);
        return;
    }
    check(note === "", `${label}: picture drawn without a note`, note);
    for (const [selector, count] of Object.entries(element_counts(program, data))) {
        const found = await page.$$eval(`#picture svg ${selector}`, (list) => list.length);
        check(found === count, `${label}: ${count} ${selector} elements`, `found ${found}`);
    }
}

async function ready_inputs(page) {
    return page.$$eval("#ready option", (options) => options.map((o) => o.textContent));
}

async function test_program(page, base, options, program) {
    await page.goto(`${base}/?program=${program}`);
    await page.waitForFunction(() => window.playground && !document.getElementById("run").disabled,
                               {timeout: 60000});
    const names = await ready_inputs(page);
    const expected_file = path.join(options.examples, `${program}.out`);
    const expected_out = fs.existsSync(expected_file) ? fs.readFileSync(expected_file) : null;
    const has_picture = await page.evaluate(() => window.playground.pictures);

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
        if (index === 0 && !has_picture?.[program]) {
            check(result.picture_note.startsWith("No picture yet"),
                  `${label}: the note says there is no picture yet`, result.picture_note);
        } else if (index === 0 || (has_picture?.[program] && result.status === 0)) {
            await check_run_picture(page, program, label);
        }
    }

    // The drawing code on hand-written data of the example and any others.
    await run_on_page(page, 0);
    const fixtures = fs.readdirSync(options.fixtures)
        .filter((f) => f === `${program}.json` || f.startsWith(`${program}-`))
        .sort((a, b) => a.length - b.length || a.localeCompare(b));
    for (const fixture of fixtures.slice(1).concat(fixtures.slice(0, 1))) {
        const data = JSON.parse(fs.readFileSync(path.join(options.fixtures, fixture), "utf8"));
        await check_picture(page, program, `${program} picture of ${fixture}`, data, fixture);
    }
    fs.mkdirSync(options.screenshots, {recursive: true});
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

async function main() {
    const options = parse_arguments(process.argv.slice(2));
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
