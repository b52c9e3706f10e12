// Bytes as the programs see them. The input of record is a Uint8Array; text
// is decoded for display only, with the bytes a text view would hide drawn as
// marks: a carriage return, a tab, other control bytes, bytes that are not
// UTF-8, and the end of the data with or without a final newline.

const encoder = new TextEncoder();
const strict = new TextDecoder("utf-8", {fatal: true, ignoreBOM: true});
const lenient = new TextDecoder("utf-8", {ignoreBOM: true});

export const encode = (text) => encoder.encode(text);
export const decode = (bytes) => lenient.decode(bytes);

export function same_bytes(a, b) {
    if (a.length !== b.length) {
        return false;
    }
    for (let i = 0; i < a.length; ++i) {
        if (a[i] !== b[i]) {
            return false;
        }
    }
    return true;
}

// The bytes of text typed in a text box (whose lines always end in LF) with
// the line ending chosen for it: "lf" or "crlf".
export function typed_bytes(text, ending) {
    return encode(ending === "crlf" ? text.replace(/\n/g, "\r\n") : text);
}

// The typed form of bytes, when a text box can hold them exactly:
// {text, ending} for UTF-8 text without control bytes other than tab and
// newline, whose lines all end in LF or all in CR LF; null otherwise (a
// lone CR, a NUL, bytes that are not UTF-8).
export function typed_form(bytes) {
    let text;
    try {
        text = strict.decode(bytes);
    } catch {
        return null;
    }
    // eslint-disable-next-line no-control-regex
    if (/[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]/.test(text)) {
        return null;
    }
    if (!text.includes("\r")) {
        return {text, ending: "lf"};
    }
    const lines = text.split("\n");
    const last = lines.pop();
    if (last.includes("\r") || !lines.every((line) => line.endsWith("\r") &&
                                                      !line.slice(0, -1).includes("\r"))) {
        return null;
    }
    return {text: text.replace(/\r\n/g, "\n"), ending: "crlf"};
}

// Marks for bytes a text view would hide. The mark is drawn by CSS
// (data-mark), so the element's text stays the decoded bytes.
const control_mark = (code) => code === 0 ? "NUL" : `\\x${code.toString(16).padStart(2, "0")}`;

function mark(byte_text, symbol, class_name, title) {
    const span = document.createElement("span");
    span.className = `mark ${class_name}`;
    span.dataset.mark = symbol;
    span.title = title;
    span.textContent = byte_text;
    return span;
}

// Appends the bytes to `parent` as text and marks.
export function show_bytes(parent, bytes) {
    const nodes = [];
    let start = 0;
    let i = 0;
    const flush = (end) => {
        if (end > start) {
            nodes.push(document.createTextNode(lenient.decode(bytes.subarray(start, end))));
        }
    };
    while (i < bytes.length) {
        const b = bytes[i];
        if (b === 0x0d || b === 0x09 || (b < 0x20 && b !== 0x0a) || b === 0x7f) {
            flush(i);
            // A run of one control byte is one mark with its count.
            let end = i + 1;
            while (end < bytes.length && bytes[end] === b && b !== 0x0d) {
                ++end;
            }
            const text = String.fromCharCode(b).repeat(end - i);
            const count = end - i > 1 ? `×${end - i}` : "";
            nodes.push(b === 0x0d ? mark(text, "CR", "cr", "carriage return (CR)")
                : b === 0x09 ? mark(text, `TAB${count}`, "tab", "tab")
                : mark(text, control_mark(b) + count, "control",
                       `control byte 0x${b.toString(16).padStart(2, "0")}`));
            start = i = end;
            continue;
        }
        if (b < 0x80) {
            ++i;
            continue;
        }
        // A UTF-8 sequence stays text; a byte outside one is shown as \xNN.
        const length = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 && b <= 0xdf ? 2 : 0;
        let valid = length !== 0 && i + length <= bytes.length;
        if (valid) {
            try {
                strict.decode(bytes.subarray(i, i + length));
            } catch {
                valid = false;
            }
        }
        if (valid) {
            i += length;
        } else {
            flush(i);
            nodes.push(mark("\ufffd", `\\x${b.toString(16).padStart(2, "0")}`, "invalid",
                            "a byte that is not UTF-8"));
            start = ++i;
        }
    }
    flush(i);
    parent.append(...nodes);
}

// What ends the bytes: "(empty)", "⟨end, no newline⟩" or "⟨end⟩".
export function end_mark(bytes, what = "output") {
    if (bytes.length === 0) {
        return "(empty)";
    }
    return bytes[bytes.length - 1] === 0x0a ? `⟨end of ${what}⟩`
                                            : `⟨end of ${what}, no newline⟩`;
}

// The first line where two byte strings differ, lines split after each LF
// (a CR stays part of its line): {line (from 1), expected, actual}, each a
// Uint8Array of that line with its LF, or null past the end; null when the
// strings are equal.
export function first_difference(expected, actual) {
    let line = 1;
    let start = 0;
    const end_of_line = (bytes, from) => {
        const at = bytes.indexOf(0x0a, from);
        return at < 0 ? bytes.length : at + 1;
    };
    for (;;) {
        const expected_end = end_of_line(expected, start);
        const actual_end = end_of_line(actual, start);
        const a = start < expected.length ? expected.subarray(start, expected_end) : null;
        const b = start < actual.length ? actual.subarray(start, actual_end) : null;
        if (a === null && b === null) {
            return null;
        }
        if (a === null || b === null || !same_bytes(a, b)) {
            return {line, expected: a, actual: b};
        }
        start = expected_end;
        ++line;
    }
}

export function format_bytes(count) {
    if (count < 1024) {
        return `${count} ${count === 1 ? "byte" : "bytes"}`;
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

// base64url without padding, and back.
export function to_base64url(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

export function from_base64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) {
        throw new Error("not base64url");
    }
    const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function through(bytes, stream) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
}

export const compress = (bytes) => through(bytes, new CompressionStream("deflate-raw"));
export const decompress = (bytes) => through(bytes, new DecompressionStream("deflate-raw"));
