// The program and its input in the page's address, after "#" (so they never
// reach a server): "#<program>:<input>", the input compressed (deflate-raw)
// and base64url-encoded, or "#<program>" alone when the input is too long
// for a link.
import {compress, decompress, from_base64url, to_base64url} from "./bytes.js";

// Links much longer than this are cut by the places they are pasted into.
export const link_limit = 16 * 1024;

// {hash, fits, length, compressed}: the address's part after "#" for the
// program and input, whether it holds the input (false when the input is too
// long for a link), and the length of the input's part, compressed or (for
// an input too large to try) not.
export async function hash_of(program, input) {
    // deflate packs at best about a thousand to one: no input this large fits.
    if (input.length > 1000 * link_limit) {
        return {hash: program, fits: false, length: input.length, compressed: false};
    }
    const packed = `${program}:${to_base64url(await compress(input))}`;
    const fits = packed.length <= link_limit;
    return {hash: fits ? packed : program, fits, length: packed.length, compressed: true};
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
