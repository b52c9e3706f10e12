// The page: picks a program and an input, runs it in a worker, shows both
// streams and the exit status as the console program gives them, and draws
// the picture when the core supplies its data.
import {programs, find_program} from "./programs.js";
import {draw_picture} from "./pictures.js";

// More than this many bytes of a stream are cut in the view and offered as a
// download instead.
const view_limit = 2 * 1024 * 1024;
// Inputs above this size get no picture: its data would be larger than any
// picture can show.
const picture_input_limit = 64 * 1024;

const $ = (id) => document.getElementById(id);
const ui = {
    program: $("program"), ready: $("ready"), summary: $("summary"), input: $("input"),
    run: $("run"), stop: $("stop"), state: $("state"), status: $("status"),
    picture: $("picture"), picture_note: $("picture-note"), picture_data: $("picture-data"),
};

const examples = new Map();
let worker = null;
let worker_ready = false;
let running = null;  // {program, started} while a run is on
let downloads = [];

// Exposed for the browser test and for anyone poking at the page.
const playground = {last: null, runs: 0, draw_picture: show_other_picture};
window.playground = playground;

function start_worker() {
    worker_ready = false;
    worker = new Worker("worker.js");
    worker.onmessage = (event) => on_worker_message(event.data);
    worker.onerror = (event) => {
        finish_run();
        set_state(`The worker failed: ${event.message}`, true);
    };
}

function on_worker_message(message) {
    if (message.type === "ready") {
        worker_ready = true;
        playground.pictures = message.pictures;
        if (running === null) {
            ui.run.disabled = false;
            if (ui.state.dataset.kind !== "stopped") {
                set_state("Ready.");
            }
        }
    } else if (message.type === "failed") {
        set_state(`The programs could not be loaded: ${message.message}`, true);
    } else if (message.type === "result") {
        show_result(message);
    }
}

function set_state(text, warn = false, kind = "") {
    ui.state.textContent = text;
    ui.state.classList.toggle("stopped", warn);
    ui.state.dataset.kind = kind;
}

async function example_of(program) {
    if (!examples.has(program)) {
        const response = await fetch(`examples/${program}.in`);
        examples.set(program, response.ok ? await response.text() : "");
    }
    return examples.get(program);
}

function ready_inputs(program) {
    return [{name: `example (examples/${program.name}.in)`, example: true}, ...program.inputs];
}

async function choose_program(name) {
    const program = find_program(name);
    ui.summary.textContent = program.summary;
    ui.ready.replaceChildren(...ready_inputs(program).map((input, index) => {
        const option = document.createElement("option");
        option.value = String(index);
        option.textContent = input.name;
        return option;
    }));
    await choose_input(0);
    clear_result();
}

async function choose_input(index) {
    const program = find_program(ui.program.value);
    const input = ready_inputs(program)[index];
    ui.ready.value = String(index);
    ui.input.value = input.example ? await example_of(program.name)
                                   : input.make ? input.make() : input.text;
}

function clear_result() {
    for (const stream of ["stdout", "stderr"]) {
        $(`${stream}-text`).textContent = "";
        $(`${stream}-end`).textContent = "";
        $(`${stream}-note`).hidden = true;
    }
    ui.status.textContent = "–";
    ui.status.classList.remove("failed");
    ui.picture.replaceChildren();
    set_picture_data("", "");
    ui.picture_note.textContent = "Run a program to see what it computed.";
    for (const url of downloads) {
        URL.revokeObjectURL(url);
    }
    downloads = [];
}

function run() {
    if (running !== null || !worker_ready) {
        return;
    }
    clear_result();
    const program = ui.program.value;
    const input = new TextEncoder().encode(ui.input.value);
    const picture = input.length <= picture_input_limit;
    playground.last_input = input.slice();
    running = {program, started: performance.now()};
    ui.run.disabled = true;
    ui.stop.disabled = false;
    set_state(`Running ${program}…`);
    ui.picture_note.textContent = "";
    worker.postMessage({
        type: "run", program, input, picture,
        picture_note: picture ? null
                              : "No picture: the input is larger than a picture can show.",
    }, [input.buffer]);
}

// Stop ends the worker, whatever the program is doing, and starts a fresh one.
function stop() {
    if (running === null) {
        return;
    }
    const seconds = (performance.now() - running.started) / 1000;
    worker.terminate();
    finish_run();
    set_state(`Stopped after ${seconds.toFixed(1)} s; nothing of the run is shown.`, true,
              "stopped");
    ui.picture_note.textContent = "";
    start_worker();
}

function finish_run() {
    running = null;
    ui.stop.disabled = true;
    ui.run.disabled = !worker_ready;
}

function show_stream(stream, bytes, total, program) {
    const shown = bytes.length > view_limit ? bytes.subarray(0, view_limit) : bytes;
    $(`${stream}-text`).textContent = new TextDecoder().decode(shown);
    const end = $(`${stream}-end`);
    const note = $(`${stream}-note`);
    if (total > bytes.length || bytes.length > view_limit) {
        end.textContent = "";
        const blob = new Blob([bytes], {type: "application/octet-stream"});
        const url = URL.createObjectURL(blob);
        downloads.push(url);
        const kept = total > bytes.length
            ? ` Only its first ${format_bytes(bytes.length)} were kept.` : "";
        note.replaceChildren(
            `The output is ${format_bytes(total)}; the view shows the first ` +
            `${format_bytes(shown.length)}.${kept} `);
        const link = document.createElement("a");
        link.href = url;
        link.download = `${program}.${stream === "stdout" ? "out" : "err"}`;
        link.textContent = "Download it";
        note.append(link);
        note.hidden = false;
    } else if (bytes.length === 0) {
        end.textContent = "(empty)";
    } else if (bytes[bytes.length - 1] !== 0x0a) {
        // Two of the answers end without a newline: shown, not hidden.
        end.textContent = "⟨end of output, no newline⟩";
    } else {
        end.textContent = "⟨end of output⟩";
    }
}

function format_bytes(count) {
    if (count < 1024) {
        return `${count} bytes`;
    }
    const units = ["KiB", "MiB", "GiB"];
    let value = count / 1024;
    let unit = 0;
    while (value >= 1024 && unit + 1 < units.length) {
        value /= 1024;
        ++unit;
    }
    return `${value.toFixed(1)} ${units[unit]}`;
}

function show_result(result) {
    finish_run();
    playground.last = result;
    playground.last_picture = null;
    playground.runs += 1;
    show_stream("stdout", result.out, result.out_total, result.program);
    show_stream("stderr", result.err, result.err_total, result.program);
    ui.status.textContent = String(result.status);
    ui.status.classList.toggle("failed", result.status !== 0);
    set_state(`${result.program} finished in ${result.seconds.toFixed(2)} s.`);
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
            show_picture(result.program, data);
        }
    } else {
        ui.picture_note.textContent = result.picture_note ?? "";
    }
}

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
    return show_picture(program, data, source);
}

// Draws the picture of one program's data; returns draw_picture's note.
function show_picture(program, data, source = null) {
    let drawn;
    try {
        drawn = draw_picture(program, data);
    } catch (error) {
        drawn = {elements: [], note: `No picture: it could not be drawn (${error.message}).`};
    }
    ui.picture.replaceChildren(...drawn.elements);
    ui.picture.scrollLeft = typeof drawn.focus === "number"
        ? drawn.focus * ui.picture.scrollWidth - ui.picture.clientWidth / 2 : 0;
    ui.picture_note.textContent = drawn.note ?? source ?? "";
    return {note: drawn.note ?? null};
}

ui.program.replaceChildren(...programs.map((program) => {
    const option = document.createElement("option");
    option.value = program.name;
    option.textContent = program.name;
    return option;
}));
ui.program.addEventListener("change", () => choose_program(ui.program.value));
ui.ready.addEventListener("change", () => choose_input(Number(ui.ready.value)));
ui.run.addEventListener("click", run);
ui.stop.addEventListener("click", stop);
document.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        run();
    } else if (event.key === "Escape") {
        stop();
    }
});

const wanted = new URLSearchParams(location.search).get("program");
ui.program.value = find_program(wanted) ? wanted : programs[0].name;
start_worker();
playground.loaded = choose_program(ui.program.value);
