// The program and its input in the page's address, after "#" (so they never
// reach a server):
//
//   #<program>:<input>  the input compressed (deflate-raw), base64url-encoded
//   #<program>/<k>      the program's ready input k (0 its example), by name
//   #<program>          the program alone, when its input is too long for a link
import {compress, decompress, format_bytes, from_base64url, to_base64url} from "./bytes.js";

// Links much longer than this are cut by the places they are pasted into.
export const link_limit = 16 * 1024;

// {hash, fits, why}: the address's part after "#" for the program and its
// input (the ready input `ready`, when the input is that one unchanged),
// whether it holds the input, and when not, why (the link's length).
export async function hash_of(program, input, ready = null) {
    if (ready !== null) {
        return {hash: `${program}/${ready}`, fits: true, why: null};
    }
    // deflate packs at best about a thousand to one: no input this large fits.
    if (input.length > 1000 * link_limit) {
        return {hash: program, fits: false,
                why: `${format_bytes(input.length)}, more than any link holds`};
    }
    const packed = `${program}:${to_base64url(await compress(input))}`;
    const fits = packed.length <= link_limit;
    return {hash: fits ? packed : program, fits,
            why: fits ? null : `its link would be ${packed.length} characters long, at most ` +
                               `${link_limit}`};
}

const quoted = (text) => JSON.stringify(text.length > 40 ? `${text.slice(0, 40)}…` : text);

// What the part after "#" asks for, given the programs by name and their
// number of ready inputs (the example not counted): {program, input, ready,
// problem}. `program` is null when the address names none of them, `input`
// the link's bytes (or null), `ready` the ready input it names (or null),
// and `problem` the sentence saying what could not be read (or null). An
// empty address is {program: null, problem: null}.
export async function read_address(hash, ready_counts) {
    let text = hash.startsWith("#") ? hash.slice(1) : hash;
    // A link pasted through a mail program or a chat may come back with
    // its ":" or "/" percent-encoded; base64url has no "%" of its own.
    try {
        text = decodeURIComponent(text);
    } catch {
        // left as it is: the checks below name what is wrong
    }
    const none = {program: null, input: null, ready: null, problem: null};
    if (text === "") {
        return none;
    }
    const split = /^([^:/]*)(?:([:/])(.*))?$/s.exec(text);
    const name = split[1];
    if (!ready_counts.has(name)) {
        const near = [...ready_counts.keys()].find((p) => p.toLowerCase() === name.toLowerCase());
        return {...none, problem: name === ""
            ? `The link names no program (it is ${quoted(text)}).`
            : `The link names no program ${quoted(name)}` +
              (near === undefined ? "." : ` (the names are lower case: ${near}).`)};
    }
    const found = {...none, program: name};
    if (split[2] === undefined) {
        return found;
    }
    if (split[2] === "/") {
        const count = ready_counts.get(name);
        const k = /^[0-9]+$/.test(split[3]) ? Number(split[3]) : -1;
        return k >= 0 && k <= count ? {...found, ready: k}
            : {...found, problem: `The link names ready input ${quoted(split[3])} of ${name}, ` +
                                  `which has its example (0) and ready inputs 1 to ${count}.`};
    }
    const bad = /[^A-Za-z0-9_-]/.exec(split[3]);
    if (bad !== null) {
        return {...found, problem: `The link's input for ${name} could not be read: ` +
                                   `${quoted(bad[0])}, character ${bad.index + 1} of it, is ` +
                                   "not base64url."};
    }
    try {
        return {...found, input: await decompress(from_base64url(split[3]))};
    } catch (error) {
        return {...found, problem: `The link's input for ${name} could not be read: its ` +
                                   `compressed data is cut or damaged (${error.message}).`};
    }
}
