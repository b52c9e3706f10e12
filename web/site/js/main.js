// The page: picks a program and an input, runs it in a worker, shows both
// streams and the exit status as the console program gives them, grades the
// output against an expected one, and draws the picture from the core's data.
//
// The input of record is a Uint8Array (byte_box.js). A result is shown only
// beside the program and input it was computed from: any change of either
// stops a run that is going and clears a result that is shown.
import {hash_of, link_limit, state_of} from "./address.js";
import {make_byte_box} from "./byte_box.js";
import {encode, end_mark, first_difference, format_bytes, show_bytes} from "./bytes.js";
import {ready_text} from "./inputs.js";
import {draw_picture, load_pictures} from "./picture.js";

// More than this many bytes of a stream are cut in the view and offered as a
// download instead.
const view_limit = 2 * 1024 * 1024;

const $ = (id) => document.getElementById(id);
const ui = {
    program: $("program"), ready: $("ready"), summary: $("summary"), run: $("run"),
    stop: $("stop"), state: $("state"), status: $("status"), result_note: $("result-note"),
    picture: $("picture"), picture_note: $("picture-note"), picture_data: $("picture-data"),
    verdict: $("verdict"), link_note: $("link-note"), steps: $("steps"),
    step_label: $("step-label"), download_svg: $("download-svg"),
    download_json: $("download-json"),
};

let registry = null;      // registry.json: the programs, as the build registered them
let worker = null;
let worker_ready = false;
let running = null;       // {id, input, started} while a run is on
let next_run = 1;
let shown = null;         // the result on the page, as the worker gave it
let downloads = [];
let steps = null;         // the picture's steps, and the one shown
const examples = new Map();
// Per program, what its input chooser holds beyond the ready inputs: the
// last edit, the file opened and the link's input, and which is chosen.
const kept = new Map();

// Exposed for the browser test and for anyone poking at the page.
const playground = {last: null, runs: 0, shown_programs: [], choosing: 0,
                    draw_picture: show_other_picture};
window.playground = playground;

const find_program = (name) => registry.programs.find((program) => program.name === name);
const current = () => find_program(ui.program.value);

const input = make_byte_box({
    textarea: $("input"), endings: [$("ending-lf"), $("ending-crlf")], open: $("open-file"),
    file: $("input-file"), drop: $("input-section"), view: $("input-view"), size: $("input-size"),
    exact: $("input-exact"),
}, "input", (how) => input_changed(how));

const expected = make_byte_box({
    textarea: $("expected"), endings: [...document.getElementsByName("expected-ending")],
    open: $("open-expected"), file: $("expected-file"), drop: $("grade"),
    view: $("expected-view"), size: $("expected-size"), exact: $("expected-exact"),
}, "expected output", () => {
    expected_given = true;
    grade();
});
let expected_given = false;

// --- the worker -------------------------------------------------------------

function start_worker() {
    worker_ready = false;
    ui.run.disabled = true;
    worker = new Worker("worker.js");
    worker.onmessage = (event) => on_worker_message(event.data);
    worker.onerror = (event) => {
        finish_run();
        set_state(`The worker failed: ${event.message}`, true);
    };
}

async function on_worker_message(message) {
    if (message.type === "ready") {
        if (playground.limits === undefined) {
            playground.limits = message.limits;
            playground.most_input = message.most_input;
            await load_pictures(registry.programs, message.limits);
        }
        worker_ready = true;
        if (running === null) {
            ui.run.disabled = false;
            if (ui.state.dataset.kind !== "stopped") {
                set_state("Ready.");
            }
        }
    } else if (message.type === "failed") {
        set_state(`The programs could not be loaded: ${message.message}`, true);
    } else if (message.type === "result" || message.type === "out_of_memory") {
        // A run the page has since stopped or replaced never shows, nor one
        // whose program or input is no longer the one on the page.
        if (running !== null && message.id === running.id) {
            if (message.program === current().name && input.holds(running.input)) {
                const result = message.type === "result" ? message
                    : out_of_memory(message.id, message.program, "the run ended with an error");
                show_result(result, running.input);
            } else {
                leave_result("input");
            }
        }
    }
}

function set_state(text, warn = false, kind = "") {
    ui.state.textContent = text;
    ui.state.classList.toggle("stopped", warn);
    ui.state.dataset.kind = kind;
}

// --- choosing program and input ----------------------------------------------

async function example_of(program) {
    if (!examples.has(program.name)) {
        const response = await fetch(program.example);
        examples.set(program.name, response.ok ? new Uint8Array(await response.arrayBuffer())
                                                : new Uint8Array(0));
    }
    return examples.get(program.name);
}

function memory_of(program) {
    if (!kept.has(program.name)) {
        kept.set(program.name, {choice: "0", edited: null, file: null, link: null});
    }
    return kept.get(program.name);
}

// The chooser: the ready inputs, then what this program's memory holds.
function fill_chooser(program) {
    const memory = memory_of(program);
    const option = (value, text) => {
        const element = document.createElement("option");
        element.value = value;
        element.textContent = text;
        return element;
    };
    const options = [option("0", `example (${program.example})`),
                     ...program.inputs.map((ready, index) => option(String(index + 1), ready.name))];
    if (memory.edited !== null) {
        options.push(option("edited", "edited"));
    }
    if (memory.file !== null) {
        options.push(option("file", `file: ${memory.file.name}`));
    }
    if (memory.link !== null) {
        options.push(option("link", "from the link"));
    }
    ui.ready.replaceChildren(...options);
    ui.ready.value = memory.choice;
}

async function bytes_of_choice(program, choice) {
    const memory = memory_of(program);
    if (choice === "edited") {
        return {bytes: memory.edited};
    }
    if (choice === "file") {
        return {bytes: memory.file.bytes, name: memory.file.name};
    }
    if (choice === "link") {
        return {bytes: memory.link};
    }
    const index = Number(choice);
    if (index === 0) {
        return {bytes: await example_of(program)};
    }
    return {bytes: encode(ready_text(program.inputs[index - 1]))};
}

async function choose(choice, how = "input") {
    leave_result(how);
    const program = current();
    const memory = memory_of(program);
    memory.choice = choice;
    fill_chooser(program);
    playground.choosing += 1;
    try {
        const {bytes, name = null} = await bytes_of_choice(program, choice);
        if (current() === program && memory.choice === choice) {
            input.set(bytes, name);
            input_changed("set");
        }
    } finally {
        playground.choosing -= 1;
    }
}

async function choose_program(name, choice = null) {
    const program = find_program(name);
    ui.program.value = program.name;
    ui.summary.textContent = program.title;
    await choose(choice ?? memory_of(program).choice, "program");
}

// What a change of program or input does at once, before anything else: a
// run still going is stopped and the result shown is cleared, since neither
// belongs to what the page now shows.
function leave_result(what) {
    if (running !== null) {
        stop(`Stopped: the ${what === "program" ? "program" : "input"} changed while it ran; ` +
             "nothing of that run is shown.");
    }
    if (shown !== null) {
        clear_result();
        ui.result_note.textContent = `The ${what === "program" ? "program" : "input"} changed ` +
                                     "after the last run: Run to see the answer for this one.";
    }
}

// Every change of program or input comes here: a run still going is
// stopped, the result shown is cleared, and the address follows.
function input_changed(how) {
    const program = current();
    const memory = memory_of(program);
    if (how === "typed" || how === "ending") {
        memory.edited = input.bytes();
        memory.choice = "edited";
        fill_chooser(program);
    } else if (how === "file") {
        memory.file = {name: input.file_name(), bytes: input.bytes()};
        memory.choice = "file";
        fill_chooser(program);
    }
    leave_result(how);
    update_address();
}

// --- the address ------------------------------------------------------------

let address_pending = null;

function update_address() {
    clearTimeout(address_pending);
    address_pending = setTimeout(async () => {
        const program = current();
        const bytes = input.bytes();
        const {hash, fits, length, compressed} = await hash_of(program.name, bytes);
        if (current() !== program || !input.holds(bytes)) {
            return;
        }
        history.replaceState(null, "", `${location.pathname}#${hash}`);
        playground.address = {hash, fits};
        ui.link_note.textContent = fits ? "The address holds this program and input."
            : `This input is too long for a link (${format_bytes(length)}` +
              `${compressed ? " compressed" : ""}, at most ${format_bytes(link_limit)}): the ` +
              "address holds the program only.";
    }, 150);
}

async function restore_address(hash) {
    const state = await state_of(hash);
    if (state === null || find_program(state.program) === undefined) {
        return false;
    }
    const program = find_program(state.program);
    if (state.input !== null) {
        memory_of(program).link = state.input;
        await choose_program(program.name, "link");
    } else {
        await choose_program(program.name);
        if (state.broken) {
            ui.link_note.textContent = "The link's input could not be read; the program's " +
                                       "input is shown instead.";
        }
    }
    return true;
}

$("copy-link").addEventListener("click", async () => {
    clearTimeout(address_pending);
    const {fits} = await hash_of(current().name, input.bytes());
    try {
        await navigator.clipboard.writeText(location.href);
        ui.link_note.textContent = fits ? "Link copied." : "Link copied, with the program only: " +
                                                           "the input is too long for a link.";
    } catch {
        ui.link_note.textContent = "Copy the address from the address bar.";
    }
});

// --- running ----------------------------------------------------------------

function run() {
    if (running !== null || !worker_ready) {
        return;
    }
    clear_result();
    const program = current().name;
    // The box's bytes are never changed in place, so the run keeps them as
    // they are and the worker gets a copy.
    const bytes = input.bytes();
    playground.last_input = bytes;
    running = {id: next_run++, input: bytes, started: performance.now()};
    ui.run.disabled = true;
    ui.stop.disabled = false;
    set_state(`Running ${program}…`);
    ui.picture_note.textContent = "";
    // An input larger than the module's memory, or one that cannot even be
    // copied to the worker, gets the out-of-memory result at once.
    if (bytes.length > playground.most_input) {
        show_result(out_of_memory(running.id, program, "the input is larger than the programs' " +
                                  `memory (${format_bytes(playground.most_input)})`), bytes);
        return;
    }
    try {
        worker.postMessage({type: "run", id: running.id, program, input: bytes});
    } catch (error) {
        show_result(out_of_memory(running.id, program, "the input could not be handed to the " +
                                  `programs (${error.message})`), bytes);
    }
}

// The result of run `id` when the programs' memory cannot hold its input:
// what the console program says when an allocation fails. Given for an input
// the page does not hand to the worker (above) and for one the worker's
// malloc could not place; `why` is the picture's note.
function out_of_memory(id, program, why) {
    const err = encode(`${program}: out of memory\n`);
    return {type: "result", id, program, status: 1, out: new Uint8Array(0), err, out_total: 0,
            err_total: err.length, seconds: 0, picture: null, picture_note: `No picture: ${why}.`};
}

// Stop ends the worker, whatever the program is doing, and starts a fresh one.
function stop(why = null) {
    if (running === null) {
        return;
    }
    const seconds = (performance.now() - running.started) / 1000;
    worker.terminate();
    start_worker();
    finish_run();
    set_state(why ?? `Stopped after ${seconds.toFixed(1)} s; nothing of the run is shown.`, true,
              "stopped");
    ui.picture_note.textContent = "";
}

function finish_run() {
    running = null;
    ui.stop.disabled = true;
    ui.run.disabled = !worker_ready;
}

// --- the result -------------------------------------------------------------

function clear_result() {
    shown = null;
    for (const stream of ["stdout", "stderr"]) {
        $(`${stream}-text`).textContent = "";
        $(`${stream}-end`).textContent = "";
        $(`${stream}-note`).hidden = true;
    }
    ui.status.textContent = "–";
    ui.status.classList.remove("failed");
    ui.result_note.textContent = "";
    ui.verdict.replaceChildren();
    clear_picture();
    set_picture_data("", "");
    ui.picture_note.textContent = "Run a program to see what it computed.";
    for (const url of downloads) {
        URL.revokeObjectURL(url);
    }
    downloads = [];
}

function download_url(parts, type) {
    const url = URL.createObjectURL(new Blob(parts, {type}));
    downloads.push(url);
    return url;
}

function show_stream(stream, bytes, total, program) {
    const text = $(`${stream}-text`);
    const end = $(`${stream}-end`);
    const note = $(`${stream}-note`);
    text.replaceChildren();
    show_bytes(text, bytes.length > view_limit ? bytes.subarray(0, view_limit) : bytes);
    if (total > bytes.length || bytes.length > view_limit) {
        end.textContent = "";
        const kept_text = total > bytes.length
            ? ` Only its first ${format_bytes(bytes.length)} were kept.` : "";
        note.replaceChildren(
            `The output is ${format_bytes(total)}; the view shows the first ` +
            `${format_bytes(Math.min(bytes.length, view_limit))}.${kept_text} `);
        const link = document.createElement("a");
        link.href = download_url([bytes], "application/octet-stream");
        link.download = `${program}.${stream === "stdout" ? "out" : "err"}`;
        link.textContent = "Download it";
        note.append(link);
        note.hidden = false;
    } else {
        end.textContent = end_mark(bytes);
    }
}

function show_result(result, ran_on) {
    finish_run();
    shown = result;
    playground.last = result;
    playground.last_picture = null;
    playground.runs += 1;
    playground.shown_programs.push(result.program);
    show_stream("stdout", result.out, result.out_total, result.program);
    show_stream("stderr", result.err, result.err_total, result.program);
    ui.status.textContent = String(result.status);
    ui.status.classList.toggle("failed", result.status !== 0);
    ui.result_note.textContent = `The result of ${result.program} on the input above ` +
                                 `(${format_bytes(ran_on.length)}).`;
    set_state(`${result.program} finished in ${result.seconds.toFixed(2)} s.`);
    grade();
    if (result.picture !== null) {
        set_picture_data(result.picture, "core");
        let data = null;
        try {
            data = JSON.parse(result.picture);
        } catch (error) {
            ui.picture_note.textContent = `No picture: its data does not parse (${error.message}).`;
        }
        if (data !== null) {
            playground.last_picture = data;
            const drawn = show_picture(result.program, data);
            drawn.link_output?.($("stdout-text"));
        }
    } else {
        ui.picture_note.textContent = result.picture_note ?? "";
    }
}

// --- the expected output ------------------------------------------------------

// Shows a line of bytes with its line end made visible.
function line_view(label, bytes, missing) {
    const row = document.createElement("div");
    row.className = "verdict-line";
    const name = document.createElement("span");
    name.className = "verdict-label";
    name.textContent = label;
    const pre = document.createElement("pre");
    if (bytes === null) {
        pre.className = "absent";
        pre.textContent = missing;
    } else {
        const body = bytes[bytes.length - 1] === 0x0a ? bytes.subarray(0, bytes.length - 1) : bytes;
        show_bytes(pre, body);
        const end = document.createElement("span");
        end.className = "end";
        end.textContent = body.length < bytes.length ? "↵" : "⟨no newline at end⟩";
        pre.append(end);
    }
    row.append(name, pre);
    return row;
}

function grade() {
    ui.verdict.replaceChildren();
    ui.verdict.className = "";
    if (!expected_given || shown === null) {
        if (expected_given) {
            ui.verdict.textContent = "Run the program to compare its output with this one.";
        }
        return;
    }
    const out = shown.out;
    if (shown.out_total > out.length) {
        ui.verdict.textContent = "The output was cut, so it cannot be compared byte for byte.";
        return;
    }
    const difference = first_difference(expected.bytes(), out);
    const verdict = document.createElement("p");
    if (difference === null) {
        ui.verdict.className = "same";
        verdict.textContent = `✓ The output is the expected one, byte for byte ` +
                              `(${format_bytes(out.length)}).`;
        ui.verdict.append(verdict);
        return;
    }
    ui.verdict.className = "differs";
    verdict.textContent = `✗ The output differs from the expected one at line ${difference.line}:`;
    ui.verdict.append(verdict,
                      line_view("expected", difference.expected, "(no such line: it ends before)"),
                      line_view("output", difference.actual, "(no such line: it ends before)"));
}

// --- the picture --------------------------------------------------------------

// The picture's data as the entry point wrote it, kept (hidden) on the page
// for anyone who wants the numbers behind the drawing; `source` is "core"
// for this run's data and "fixture" for data handed to draw_picture.
function set_picture_data(text, source) {
    ui.picture_data.textContent = text;
    ui.picture_data.dataset.source = source;
}

// Draws the picture of data from elsewhere than this run (a fixture, say),
// which is kept in place of the run's; `source` is the note to show when the
// drawing itself has none. Returns draw_picture's note.
function show_other_picture(program, data, source = null) {
    set_picture_data(JSON.stringify(data) ?? "", "fixture");
    return {note: show_picture(program, data, source).note};
}

function clear_picture() {
    ui.picture.replaceChildren();
    steps = null;
    ui.steps.hidden = true;
    ui.download_svg.hidden = true;
    ui.download_json.hidden = true;
}

// Draws the picture of one program's data; returns draw_picture's note.
function show_picture(program, data, source = null) {
    clear_picture();
    const drawn = draw_picture(program, data);
    ui.picture.replaceChildren(...drawn.elements);
    const box = ui.picture.querySelector(".scroll");
    if (box !== null) {
        box.scrollLeft = typeof drawn.focus === "number"
            ? drawn.focus * box.scrollWidth - box.clientWidth / 2 : 0;
    }
    ui.picture_note.textContent = drawn.note ?? source ?? "";
    if (drawn.elements.length > 0) {
        offer_downloads(program);
    }
    if (drawn.steps && drawn.steps.count > 0) {
        steps = {...drawn.steps, at: drawn.steps.count - 1};
        ui.steps.hidden = false;
        show_step(steps.at);
    }
    return {note: drawn.note ?? null, link_output: drawn.link_output};
}

// The picture as one SVG file: its SVG as it is, or, for a picture that is
// partly HTML (a table), all of it inside a foreignObject with the page's
// styles.
function picture_svg() {
    const svgs = ui.picture.querySelectorAll("svg");
    const html_parts = ui.picture.querySelector("table, .beside");
    if (svgs.length === 1 && html_parts === null) {
        return new XMLSerializer().serializeToString(svgs[0]);
    }
    const width = Math.ceil(ui.picture.scrollWidth), height = Math.ceil(ui.picture.scrollHeight);
    const styles = [...document.styleSheets].flatMap((sheet) => {
        try {
            return [...sheet.cssRules].map((rule) => rule.cssText);
        } catch {
            return [];
        }
    }).join("\n");
    const body = [...ui.picture.children].map((e) => new XMLSerializer().serializeToString(e));
    const style = new XMLSerializer().serializeToString(
        Object.assign(document.createElement("style"), {textContent: styles}));
    return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}">` +
           `<foreignObject width="100%" height="100%"><div xmlns="http://www.w3.org/1999/xhtml" ` +
           `id="picture">${style}${body.join("")}</div></foreignObject></svg>`;
}

function offer_downloads(program) {
    ui.download_svg.href = download_url([picture_svg()], "image/svg+xml");
    ui.download_svg.download = `${program}-picture.svg`;
    ui.download_svg.hidden = false;
    ui.download_json.href = download_url([ui.picture_data.textContent], "application/json");
    ui.download_json.download = `${program}-picture.json`;
    ui.download_json.hidden = false;
}

function show_step(at) {
    if (steps === null) {
        return;
    }
    steps.at = Math.max(0, Math.min(steps.count - 1, at));
    steps.show(steps.at);
    const label = steps.label?.(steps.at);
    ui.step_label.textContent = `step ${steps.at + 1} of ${steps.count}${label ? `: ${label}` : ""}`;
    $("step-first").disabled = $("step-back").disabled = steps.at === 0;
    $("step-last").disabled = $("step-forward").disabled = steps.at === steps.count - 1;
}

$("step-first").addEventListener("click", () => show_step(0));
$("step-back").addEventListener("click", () => show_step(steps.at - 1));
$("step-forward").addEventListener("click", () => show_step(steps.at + 1));
$("step-last").addEventListener("click", () => show_step(steps.count - 1));

// --- wiring -------------------------------------------------------------------

ui.program.addEventListener("change", () => choose_program(ui.program.value));
ui.ready.addEventListener("change", () => choose(ui.ready.value));
ui.run.addEventListener("click", run);
ui.stop.addEventListener("click", () => stop());
document.addEventListener("keydown", (event) => {
    const editing = event.target instanceof HTMLTextAreaElement ||
                    event.target instanceof HTMLInputElement ||
                    event.target instanceof HTMLSelectElement;
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        run();
    } else if (event.key === "Escape") {
        stop();
    } else if (steps !== null && !editing && !event.ctrlKey && !event.altKey && !event.metaKey) {
        const to = {ArrowLeft: steps.at - 1, ArrowRight: steps.at + 1, Home: 0,
                    End: steps.count - 1}[event.key];
        if (to !== undefined) {
            event.preventDefault();
            show_step(to);
        }
    }
});
window.addEventListener("hashchange", () => void restore_address(location.hash));

async function start() {
    const response = await fetch("registry.json");
    registry = await response.json();
    ui.program.replaceChildren(...registry.programs.map((program) => {
        const option = document.createElement("option");
        option.value = program.name;
        option.textContent = program.name;
        return option;
    }));
    start_worker();
    if (!await restore_address(location.hash)) {
        const wanted = new URLSearchParams(location.search).get("program");
        await choose_program(find_program(wanted) ? wanted : registry.programs[0].name);
    }
}

playground.loaded = start();
playground.set_input = (bytes, name = null) => {
    input.set(bytes, name);
    input_changed(name === null ? "typed" : "file");
};
playground.input_bytes = () => input.bytes();
