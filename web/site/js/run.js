// Running: the worker that runs one program per message, Run and Stop, and
// the result shown (both streams, the status). A result is only ever shown
// beside the program and input it was computed from: the page asks, when it
// arrives, whether they are still the ones it holds.
import {end_mark, encode, format_bytes, show_bytes} from "./bytes.js";
import {hook} from "./hook.js";

// More than this many bytes of a stream are cut in the view: it shows the
// first head_view and the last tail_view of them.
const head_view = 2 * 1024 * 1024;
const tail_view = 64 * 1024;

const $ = (id) => document.getElementById(id);

// The result of run `id` when the programs' memory cannot hold its input:
// what the console program says when an allocation fails. Given for an input
// the page does not hand to the worker and for one the worker's malloc could
// not place; `why` is the picture's note.
function out_of_memory(id, program, why) {
    const err = encode(`${program}: out of memory\n`);
    const none = new Uint8Array(0);
    return {type: "result", id, program, status: 1, out: none, out_tail: none, err,
            err_tail: none, out_total: 0, err_total: err.length, seconds: 0, picture: null,
            picture_note: `No picture: ${why}.`};
}

// page: {still_holds(program, bytes): whether the page still shows them,
// on_ready(limits, programs): the module's picture limits and programs, once,
// on_result(result, ran_on), on_stale(), on_change(): Run
// may have become possible or not}.
export function make_runner(ui, page) {
    let worker = null;
    let worker_ready = false;
    let limits = null;       // the pictures' limits, from the module
    let most_input = 0;      // the largest input the module's memory can take
    let running = null;      // {id, input, started} while a run is on
    let next_run = 1;
    let downloads = [];
    let shown_runs = 0;         // results shown, and of which programs
    const shown_programs = [];

    function set_state(text, warn = false, kind = "") {
        ui.state.textContent = text;
        ui.state.classList.toggle("stopped", warn);
        ui.state.dataset.kind = kind;
    }

    function start_worker() {
        worker_ready = false;
        page.on_change();
        worker = new Worker("worker.js");
        worker.onmessage = (event) => void on_message(event.data);
        worker.onerror = (event) => {
            finish_run();
            set_state(`The worker failed: ${event.message}`, true);
        };
    }

    async function on_message(message) {
        if (message.type === "ready") {
            if (limits === null) {
                limits = message.limits;
                most_input = message.most_input;
                hook.limits = limits;
                await page.on_ready(limits, message.programs);
            }
            worker_ready = true;
            if (running === null && ui.state.dataset.kind !== "stopped") {
                set_state("Ready.");
            }
            page.on_change();
        } else if (message.type === "failed") {
            set_state(`The programs could not be loaded: ${message.message}`, true);
        } else if (message.type === "result" || message.type === "out_of_memory") {
            // A run the page has since stopped or replaced never shows, nor one
            // whose program or input is no longer the one on the page.
            if (running !== null && message.id === running.id) {
                const ran_on = running.input;
                if (page.still_holds(message.program, ran_on)) {
                    show(message.type === "result" ? message
                        : out_of_memory(message.id, message.program, "the run ended with an error"),
                         ran_on);
                } else {
                    finish_run();
                    page.on_stale();
                }
            }
        }
    }

    function finish_run() {
        running = null;
        ui.stop.disabled = true;
        page.on_change();
    }

    function run(program, bytes) {
        if (running !== null || !worker_ready) {
            return;
        }
        clear();
        hook.last_input = bytes;
        running = {id: next_run++, input: bytes, started: performance.now()};
        ui.stop.disabled = false;
        page.on_change();
        set_state(`Running ${program}…`);
        ui.picture_note.textContent = "";
        // An input larger than the module's memory, or one that cannot even be
        // copied to the worker, gets the out-of-memory result at once.
        if (bytes.length > most_input) {
            show(out_of_memory(running.id, program, "the input is larger than the programs' " +
                               `memory (${format_bytes(most_input)})`), bytes);
            return;
        }
        try {
            worker.postMessage({type: "run", id: running.id, program, input: bytes});
        } catch (error) {
            show(out_of_memory(running.id, program, "the input could not be handed to the " +
                               `programs (${error.message})`), bytes);
        }
    }

    // Stop ends the worker, whatever the program is doing, and starts a fresh one.
    function stop(why = null) {
        if (running === null) {
            return;
        }
        const seconds = (performance.now() - running.started) / 1000;
        worker.terminate();
        finish_run();
        start_worker();
        set_state(why ?? `Stopped after ${seconds.toFixed(1)} s; nothing of the run is shown.`,
                  true, "stopped");
        ui.picture_note.textContent = "";
    }

    function download_url(parts, type) {
        const url = URL.createObjectURL(new Blob(parts, {type}));
        downloads.push(url);
        return url;
    }

    function clear() {
        for (const stream of ["stdout", "stderr"]) {
            $(`${stream}-text`).textContent = "";
            $(`${stream}-end`).textContent = "";
            $(`${stream}-note`).hidden = true;
        }
        ui.status.textContent = "–";
        ui.status.classList.remove("failed");
        ui.result_note.textContent = "";
        for (const url of downloads) {
            URL.revokeObjectURL(url);
        }
        downloads = [];
    }

    function show(result, ran_on) {
        finish_run();
        hook.last = result;
        hook.runs = ++shown_runs;
        shown_programs.push(result.program);
        hook.shown_programs = [...shown_programs];
        show_stream("stdout", result.out, result.out_tail, result.out_total, result.program);
        show_stream("stderr", result.err, result.err_tail, result.err_total, result.program);
        ui.status.textContent = String(result.status);
        ui.status.classList.toggle("failed", result.status !== 0);
        ui.result_note.textContent = `The result of ${result.program} on the input above ` +
                                     `(${format_bytes(ran_on.length)}).`;
        set_state(`${result.program} finished in ${result.seconds.toFixed(2)} s.`);
        page.on_result(result, ran_on);
    }

    // A stream: its head (the first bytes the module kept), and for a stream
    // longer than that its tail (the last bytes), `total` bytes in all.
    function show_stream(stream, head, tail, total, program) {
        const text = $(`${stream}-text`);
        const end = $(`${stream}-end`);
        const note = $(`${stream}-note`);
        text.replaceChildren();
        const whole = head.length === total;
        if (whole && head.length <= head_view) {
            show_bytes(text, head);
            end.textContent = end_mark(head);
            return;
        }
        // The view's end: the last bytes kept, from the start of a line.
        const last = whole ? head.subarray(head_view) : tail;
        let from = Math.max(0, last.length - tail_view);
        const line = last.indexOf(0x0a, from);
        from = from === 0 || line < 0 || line + 1 === last.length ? from : line + 1;
        const shown_end = last.subarray(from);
        const first = Math.min(head_view, head.length);
        const left_out = total - first - shown_end.length;
        show_bytes(text, head, 0, first);
        const cut = document.createElement("span");
        cut.className = "cut";
        cut.textContent = `⟨… ${format_bytes(left_out)} not shown …⟩\n`;
        text.append(cut);
        show_bytes(text, shown_end);
        end.textContent = end_mark(shown_end.length > 0 ? shown_end : head);
        const kept = whole ? "" : ` The page kept its first ${format_bytes(head.length)} and ` +
            `its last ${format_bytes(tail.length)}; the download has both, the cut marked.`;
        note.replaceChildren(
            `The output is ${format_bytes(total)}; the view shows its first ` +
            `${format_bytes(first)} and its last ${format_bytes(shown_end.length)}.${kept} `);
        const link = document.createElement("a");
        link.href = download_url(whole ? [head] : [head, encode(
            `\n⟨… ${total - head.length - tail.length} bytes cut here: the page kept the first ` +
            `${head.length} and the last ${tail.length} …⟩\n`), tail], "application/octet-stream");
        link.download = `${program}${whole ? "" : "-cut"}.${stream === "stdout" ? "out" : "err"}`;
        link.textContent = whole ? "Download it" : "Download what was kept";
        note.append(link);
        note.hidden = false;
    }

    // Bytes drawn in the output view as a result's would be, for the drawing
    // code's checks: they come from no run.
    function show_output(bytes) {
        clear();
        show_stream("stdout", bytes, new Uint8Array(0), bytes.length, "bytes");
        ui.result_note.textContent = "Output drawn from bytes handed to the page, not from a run.";
    }

    return {
        start: start_worker, run, stop, clear, show_output, set_state, download_url,
        running: () => running !== null,
        can_run: () => running === null && worker_ready,
        limits: () => limits,
    };
}
