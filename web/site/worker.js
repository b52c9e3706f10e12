// Runs the programs off the page's thread. The page ends a run with Stop by
// terminating this worker and starting a new one.
//
// in:  {type: "run", program, input: Uint8Array, picture: bool}
// out: {type: "ready", pictures: {program: bool}}
//      {type: "result", program, status, out, err, out_total, err_total, seconds,
//       picture: string | null, picture_note: string | null}
//      {type: "failed", message}
"use strict";

importScripts("playground.js");

const programs = ["area_election", "leaf_word", "leaf_word_trace", "leaf_word_linked",
                  "submatrix_classes", "multiset_merge"];

let module_ready = create_playground({
    locateFile: (path) => new URL(path, self.location.href).href,
    print: () => {},
    printErr: () => {},
});

function c_string(m, text) {
    const size = m.lengthBytesUTF8(text) + 1;
    const pointer = m._malloc(size);
    m.stringToUTF8(text, pointer, size);
    return pointer;
}

function copy_bytes(m, pointer, size) {
    return size === 0 ? new Uint8Array(0) : m.HEAPU8.slice(pointer, pointer + size);
}

// Calls one of the module's run functions on the input and copies out both
// streams before the next call frees them.
function call(m, fn, program, input) {
    const name = c_string(m, program);
    const data = m._malloc(Math.max(input.length, 1));
    m.HEAPU8.set(input, data);
    const status = fn(name, data, input.length);
    m._free(data);
    m._free(name);
    return {
        status,
        out: copy_bytes(m, m._playground_out_data(), m._playground_out_size()),
        err: copy_bytes(m, m._playground_err_data(), m._playground_err_size()),
        out_total: m._playground_out_total(),
        err_total: m._playground_err_total(),
    };
}

function has_picture(m, program) {
    if (typeof m._playground_picture !== "function" ||
        typeof m._playground_has_picture !== "function") {
        return false;
    }
    const name = c_string(m, program);
    const result = m._playground_has_picture(name) === 1;
    m._free(name);
    return result;
}

// The picture's data: only for a successful run on an input small enough to
// draw, and only when the core exports a picture entry point.
function picture_of(m, program, input, run) {
    if (!has_picture(m, program)) {
        return {picture: null,
                picture_note: "No picture yet: this build's core exports no picture entry point."};
    }
    if (run.status !== 0) {
        return {picture: null, picture_note: "No picture: the run ended with an error."};
    }
    const result = call(m, m._playground_picture, program, input);
    if (result.status !== 0 || result.out_total !== result.out.length) {
        const why = new TextDecoder().decode(result.err).split("\n")[0];
        return {picture: null, picture_note: "No picture: the picture data could not be made" +
                                             (why ? ` (${why}).` : ".")};
    }
    return {picture: new TextDecoder().decode(result.out), picture_note: null};
}

module_ready.then((m) => {
    const pictures = {};
    for (const program of programs) {
        pictures[program] = has_picture(m, program);
    }
    self.postMessage({type: "ready", pictures});
}, (error) => {
    self.postMessage({type: "failed", message: String(error)});
});

self.onmessage = async (event) => {
    const request = event.data;
    if (request.type !== "run") {
        return;
    }
    const m = await module_ready;
    const started = performance.now();
    const run = call(m, m._playground_run, request.program, request.input);
    const seconds = (performance.now() - started) / 1000;
    const picture = request.picture ? picture_of(m, request.program, request.input, run)
                                    : {picture: null, picture_note: request.picture_note ?? null};
    self.postMessage({type: "result", program: request.program, seconds, ...run, ...picture},
                     [run.out.buffer, run.err.buffer]);
};
