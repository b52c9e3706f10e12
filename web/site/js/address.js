// The program and its input in the page's address, after "#" (so they never
// reach a server): "#<program>:<input>", the input compressed (deflate-raw)
// and base64url-encoded, or "#<program>" alone when the input is too long
// for a link.
import {compress, decompress, from_base64url, to_base64url} from "./bytes.js";

// Links much longer than this are cut by the places they are pasted into.
export const link_limit = 16 * 1024;

// {hash, fits}: the address's part after "#" for the program and input, and
// whether it holds the input (false when the input is too long for a link).
export async function hash_of(program, input) {
    // No input this large compresses into a link.
    if (input.length > 1000 * link_limit) {
        return {hash: program, fits: false, length: input.length};
    }
    const packed = to_base64url(await compress(input));
    const full = `${program}:${packed}`;
    return full.length <= link_limit ? {hash: full, fits: true, length: full.length}
                                     : {hash: program, fits: false, length: full.length};
}

// {program, input} from the part after "#"; input is null when the address
// holds none, and the whole is null when it is not one of ours.
export async function state_of(hash) {
    const match = /^#?([a-z0-9_]+)(?::([A-Za-z0-9_-]*))?$/.exec(hash);
    if (match === null) {
        return null;
    }
    if (match[2] === undefined) {
        return {program: match[1], input: null};
    }
    try {
        return {program: match[1], input: await decompress(from_base64url(match[2]))};
    } catch {
        return {program: match[1], input: null, broken: true};
    }
}
