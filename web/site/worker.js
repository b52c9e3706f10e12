// Runs the programs off the page's thread. The page ends a run with Stop by
// terminating this worker and starting a new one.
//
// in:  {type: "run", id, program, input: Uint8Array}
// out: {type: "ready", programs: [{name, folder, title, example}],
//       limits: {program: {name: most}}, most_input}
//      {type: "result", id, program, status, out, err, out_tail, err_tail, out_total,
//       err_total, seconds,
//       picture: string | null, picture_note: string | null}
//      {type: "out_of_memory", id, program}: the module's memory cannot hold the
//       input (its malloc failed); the page gives the program's out-of-memory result
//      {type: "failed", message}
"use strict";

importScripts("playground.js");

let module_ready = create_playground({
    locateFile: (path) => new URL(path, self.location.href).href,
    print: () => {},
    printErr: () => {},
});

// The module's memory is at most 2 GiB (-sMAXIMUM_MEMORY), so no larger
// input fits in it; a wasm32 size is 32 bits besides. The page hands no
// larger input to the worker.
const most_input = 2 ** 31 - 1;

const decoder = new TextDecoder();

function c_string(m, text) {
    const size = m.lengthBytesUTF8(text) + 1;
    const pointer = m._malloc(size);
    if (pointer !== 0) {
        m.stringToUTF8(text, pointer, size);
    }
    return pointer;
}

function copy_bytes(m, pointer, size) {
    return size === 0 ? new Uint8Array(0) : m.HEAPU8.slice(pointer, pointer + size);
}

// Calls one of the module's run functions on the input and copies out both
// streams before the next call frees them. The input goes into the module's
// memory once; the program reads it from there. Null when the module's
// memory cannot hold the input.
function call(m, fn, program, input) {
    const data = m._malloc(Math.max(input.length, 1));
    const name = data !== 0 ? c_string(m, program) : 0;
    if (data === 0 || name === 0) {
        m._free(data);
        return null;
    }
    m.HEAPU8.set(input, data);
    const status = fn(name, data, input.length);
    m._free(data);
    m._free(name);
    return {
        status,
        out: copy_bytes(m, m._playground_stream_data(1), m._playground_stream_size(1)),
        err: copy_bytes(m, m._playground_stream_data(2), m._playground_stream_size(2)),
        out_tail: copy_bytes(m, m._playground_stream_tail(1), m._playground_stream_tail_size(1)),
        err_tail: copy_bytes(m, m._playground_stream_tail(2), m._playground_stream_tail_size(2)),
        out_total: m._playground_stream_total(1),
        err_total: m._playground_stream_total(2),
    };
}

// The picture's data, after a successful run.
function picture_of(m, program, input, run) {
    if (run.status !== 0) {
        return {picture: null, picture_note: "No picture: the run ended with an error."};
    }
    const result = call(m, m._playground_picture, program, input);
    if (result === null) {
        return {picture: null, picture_note: "No picture: the picture data could not be made " +
                                             `(${program}: out of memory).`};
    }
    if (result.status !== 0 || result.out_total !== result.out.length) {
        const why = decoder.decode(result.err).split("\n")[0];
        return {picture: null, picture_note: "No picture: the picture data could not be made" +
                                             (why ? ` (${why}).` : ".")};
    }
    return {picture: decoder.decode(result.out), picture_note: null};
}

module_ready.then((m) => {
    const {programs} = JSON.parse(m.UTF8ToString(m._playground_registry()));
    const limits = JSON.parse(m.UTF8ToString(m._playground_limits()));
    self.postMessage({type: "ready", programs, limits, most_input});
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
    if (run === null) {
        self.postMessage({type: "out_of_memory", id: request.id, program: request.program});
        return;
    }
    const seconds = (performance.now() - started) / 1000;
    const picture = picture_of(m, request.program, request.input, run);
    self.postMessage({type: "result", id: request.id, program: request.program, seconds, ...run,
                      ...picture},
                     [run.out.buffer, run.err.buffer, run.out_tail.buffer, run.err_tail.buffer]);
};
