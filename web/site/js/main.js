// The page: picks a program and an input, and wires the parts together:
// running and the result (run.js), grading (grading.js), the picture and its
// steps (picture_view.js) and the address (link.js).
//
// The input of record is a Uint8Array (byte_box.js). A result is shown only
// beside the program and input it was computed from: any change of either
// stops a run that is going and clears a result that is shown, and Run waits
// until the input shown is the input chosen.
import {make_byte_box} from "./byte_box.js";
import {encode} from "./bytes.js";
import {grade} from "./grading.js";
import {hook} from "./hook.js";
import {ready_text} from "./inputs.js";
import {make_link} from "./link.js";
import {load_pictures} from "./picture.js";
import {make_picture_view} from "./picture_view.js";
import {make_runner} from "./run.js";

const $ = (id) => document.getElementById(id);
const ui = {
    program: $("program"), ready: $("ready"), summary: $("summary"), run: $("run"),
    stop: $("stop"), state: $("state"), status: $("status"), result_note: $("result-note"),
    picture: $("picture"), picture_note: $("picture-note"), picture_data: $("picture-data"),
    verdict: $("verdict"), link_note: $("link-note"), steps: $("steps"),
    step_label: $("step-label"), download_svg: $("download-svg"),
    download_json: $("download-json"),
};

let registry = null;      // the module's programs, each with its ready inputs (inputs.json)
let shown = null;         // the result on the page, as the worker gave it
let awaited = null;       // the choice whose input is on its way, or null
let expected_given = false;
const examples = new Map();
// Per program, what its input chooser holds beyond the ready inputs: the
// last edit, the file opened and the link's input, and which is chosen.
const kept = new Map();

const find_program = (name) => registry.programs.find((program) => program.name === name);
const current = () => find_program(ui.program.value);

const input = make_byte_box({
    textarea: $("input"), endings: [$("ending-lf"), $("ending-crlf")], open: $("open-file"),
    file: $("input-file"), drop: $("input-section"), view: $("input-view"), size: $("input-size"),
    exact: $("input-exact"), ending_note: $("input-ending-note"),
}, "input", (how) => input_changed(how));

const expected = make_byte_box({
    textarea: $("expected"), endings: [...document.getElementsByName("expected-ending")],
    open: $("open-expected"), file: $("expected-file"), drop: $("grade"),
    view: $("expected-view"), size: $("expected-size"), exact: $("expected-exact"),
    ending_note: $("expected-ending-note"),
}, "expected output", () => {
    expected_given = true;
    show_verdict();
});

// The programs come from the module, with its first "ready".
let programs_given = null;
const programs_arrived = new Promise((resolve) => {
    programs_given = resolve;
});

const runner = make_runner(ui, {
    still_holds: (program, bytes) => program === current().name && input.holds(bytes),
    on_ready: (limits, programs) => {
        programs_given(programs);
        return load_pictures(programs);
    },
    on_result: (result) => {
        shown = result;
        show_verdict();
        picture.show_run(result, $("stdout-text"));
    },
    on_stale: () => leave_result("input"),
    on_change: () => refresh_run(),
});

const picture = make_picture_view(ui, runner.download_url);

const link = make_link(ui, {
    program: current,
    bytes: () => input.bytes(),
    holds: (bytes) => input.holds(bytes),
    ready: () => {
        const choice = memory_of(current()).choice;
        return awaited === null && /^[0-9]+$/.test(choice) ? Number(choice) : null;
    },
    get counts() {
        return new Map(registry.programs.map((p) => [p.name, p.inputs.length]));
    },
    restore: restore_link,
});

// Run is possible when the worker waits for work and the input shown is
// the input chosen.
function refresh_run() {
    ui.run.disabled = !runner.can_run() || awaited !== null;
    hook.choosing = awaited === null ? 0 : 1;
}

function show_verdict() {
    if (!expected_given) {
        return;
    }
    if (shown === null) {
        ui.verdict.replaceChildren();
        ui.verdict.className = "";
        ui.verdict.textContent = "Run the program to compare its output with this one.";
        return;
    }
    grade(ui.verdict, expected.bytes(), shown.out, shown.out_total > shown.out.length);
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

// Shows the input chosen; `user` when the user chose it (else the address
// opened did). Until it is in the box, Run waits.
async function choose(choice, how = "input", user = true) {
    leave_result(how);
    const program = current();
    const memory = memory_of(program);
    memory.choice = choice;
    fill_chooser(program);
    const token = {program, choice};
    awaited = token;
    refresh_run();
    try {
        const {bytes, name = null} = await bytes_of_choice(program, choice);
        if (awaited === token && current() === program && memory.choice === choice) {
            input.set(bytes, name);
            awaited = null;
            input_changed("set", user);
        }
    } finally {
        if (awaited === token) {
            awaited = null;
        }
        refresh_run();
    }
}

async function choose_program(name, choice = null, user = true) {
    const program = find_program(name);
    ui.program.value = program.name;
    ui.summary.textContent = program.title;
    await choose(choice ?? memory_of(program).choice, "program", user);
}

// What a change of program or input does at once, before anything else: a
// run still going is stopped and the result shown is cleared, since neither
// belongs to what the page now shows.
function leave_result(what) {
    const which = what === "program" ? "program" : "input";
    if (runner.running()) {
        runner.stop(`Stopped: the ${which} changed while it ran; nothing of that run is shown.`);
    }
    if (shown !== null) {
        clear_result();
        ui.result_note.textContent = `The ${which} changed after the last run: Run to see the ` +
                                     "answer for this one.";
    }
}

function clear_result() {
    shown = null;
    runner.clear();
    ui.verdict.replaceChildren();
    picture.clear();
}

// Every change of program or input comes here: a run still going is
// stopped, the result shown is cleared, and the address follows.
function input_changed(how, user = true) {
    const program = current();
    const memory = memory_of(program);
    if (how === "typed" || how === "ending" || how === "file") {
        // What the user put in the box is the input now, whatever was on its way.
        awaited = null;
        refresh_run();
    }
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
    link.follow(user);
}

// Shows what an address asks for; returns what is shown in place of what
// could not be read.
async function restore_link(state) {
    const program = state.program === null ? null : find_program(state.program);
    if (program === null) {
        const fallback = registry.programs[0];
        await choose_program(fallback.name, null, false);
        return `${fallback.name}'s example is shown instead.`;
    }
    if (state.input !== null) {
        memory_of(program).link = state.input;
        await choose_program(program.name, "link", false);
    } else if (state.ready !== null) {
        await choose_program(program.name, String(state.ready), false);
    } else {
        await choose_program(program.name, null, false);
    }
    const memory = memory_of(program);
    return memory.choice === "0" ? `${program.name}'s example is shown instead.`
        : `${program.name}'s input ${JSON.stringify(ui.ready.selectedOptions[0]?.textContent)} ` +
          "is shown instead.";
}

// --- running ----------------------------------------------------------------

function run() {
    if (!runner.can_run() || awaited !== null) {
        return;
    }
    clear_result();
    runner.run(current().name, input.bytes());
}

// --- wiring -------------------------------------------------------------------

ui.program.addEventListener("change", () => choose_program(ui.program.value));
ui.ready.addEventListener("change", () => choose(ui.ready.value));
ui.run.addEventListener("click", run);
ui.stop.addEventListener("click", () => runner.stop());
$("copy-link").addEventListener("click", () => void link.copy());
document.addEventListener("keydown", (event) => {
    const editing = event.target instanceof HTMLTextAreaElement ||
                    event.target instanceof HTMLInputElement ||
                    event.target instanceof HTMLSelectElement;
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        run();
    } else if (event.key === "Escape") {
        runner.stop();
    } else if (!editing && !event.ctrlKey && !event.altKey && !event.metaKey &&
               picture.step_key(event.key)) {
        event.preventDefault();
    }
});
window.addEventListener("hashchange", () => void link.restore(location.hash));

async function start() {
    runner.start();
    const [programs, inputs] = await Promise.all([
        programs_arrived, fetch("inputs.json").then((response) => response.json())]);
    registry = {programs: programs.map((program) => ({...program, inputs: inputs[program.name] ?? []}))};
    hook.registry = registry;
    ui.program.replaceChildren(...registry.programs.map((program) => {
        const option = document.createElement("option");
        option.value = program.name;
        option.textContent = program.name;
        return option;
    }));
    if (!await link.restore(location.hash)) {
        const wanted = new URLSearchParams(location.search).get("program");
        await choose_program(find_program(wanted) ? wanted : registry.programs[0].name, null,
                             false);
    }
}

// For the browser test and anyone poking at the page: ways in, never state
// the page reads back.
hook.loaded = start();
hook.set_input = (bytes, name = null) => {
    input.set(bytes, name);
    input_changed(name === null ? "typed" : "file");
};
hook.input_bytes = () => input.bytes();
hook.draw_picture = (program, data, source = null) => picture.show_other(program, data, source);
hook.show_output = (bytes) => {
    clear_result();
    runner.show_output(bytes);
};
