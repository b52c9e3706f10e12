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
const hex = (byte) => byte.toString(16).toUpperCase().padStart(2, "0");
const code_name = (code) => `U+${code.toString(16).toUpperCase().padStart(4, "0")}`;

// Characters a reader cannot see or cannot tell from a plain space: the
// name drawn for them (a short one where there is a usual one) and what
// they are. Every other character of a C1 control, a Unicode space, a
// zero-width or a direction mark is drawn by its code.
const named_invisible = new Map([
    [0x00a0, ["NBSP", "no-break space"]], [0x00ad, ["SHY", "soft hyphen"]],
    [0x200b, ["ZWSP", "zero-width space"]], [0x200c, ["ZWNJ", "zero-width non-joiner"]],
    [0x200d, ["ZWJ", "zero-width joiner"]], [0x200e, ["LRM", "left-to-right mark"]],
    [0x200f, ["RLM", "right-to-left mark"]], [0x2028, ["LS", "line separator"]],
    [0x2029, ["PS", "paragraph separator"]], [0x202f, ["NNBSP", "narrow no-break space"]],
    [0x2060, ["WJ", "word joiner"]], [0xfeff, ["BOM", "byte order mark (zero-width no-break space)"]],
]);

export function invisible(code) {
    if (named_invisible.has(code)) {
        return named_invisible.get(code);
    }
    if (code >= 0x80 && code <= 0x9f) {
        return [code_name(code), "C1 control character"];
    }
    if (code === 0x1680 || (code >= 0x2000 && code <= 0x200a) || code === 0x205f ||
        code === 0x3000) {
        return [code_name(code), "Unicode space"];
    }
    if (code === 0x034f || code === 0x061c || code === 0x115f || code === 0x1160 ||
        code === 0x180e || (code >= 0x202a && code <= 0x202e) ||
        (code >= 0x2061 && code <= 0x206f) || code === 0x3164 ||
        (code >= 0xfe00 && code <= 0xfe0f) || code === 0xffa0) {
        return [code_name(code), "invisible character"];
    }
    return null;
}

function mark(byte_text, symbol, class_name, title) {
    const span = document.createElement("span");
    span.className = `mark ${class_name}`;
    span.dataset.mark = symbol;
    span.title = title;
    span.textContent = byte_text;
    return span;
}

// The length of the UTF-8 sequence at bytes[i] (a byte >= 0x80), or 0 when
// that byte starts none.
function sequence_length(bytes, i) {
    const b = bytes[i];
    const length = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 && b <= 0xef ? 3
        : b >= 0xc2 && b <= 0xdf ? 2 : 0;
    if (length === 0 || i + length > bytes.length) {
        return 0;
    }
    try {
        strict.decode(bytes.subarray(i, i + length));
    } catch {
        return 0;
    }
    return length;
}

// How many bytes are outside any UTF-8 sequence.
export function invalid_bytes(bytes) {
    let n = 0;
    for (let i = 0; i < bytes.length;) {
        const length = bytes[i] < 0x80 ? 1 : sequence_length(bytes, i);
        n += length === 0 ? 1 : 0;
        i += Math.max(1, length);
    }
    return n;
}

// Whether a space at bytes[i] ends its line: only spaces follow it before
// an LF, a CR LF or the end of the bytes.
function trailing_space(bytes, i) {
    let j = i;
    while (j < bytes.length && bytes[j] === 0x20) {
        ++j;
    }
    return j === bytes.length || bytes[j] === 0x0a || (bytes[j] === 0x0d && bytes[j + 1] === 0x0a);
}

// Appends bytes[from, to) to `parent` as text and marks; the bytes outside
// the range only tell whether a space there ends its line.
export function show_bytes(parent, bytes, from = 0, to = bytes.length) {
    const nodes = [];
    let start = from;
    let i = from;
    const flush = (end) => {
        if (end > start) {
            nodes.push(document.createTextNode(lenient.decode(bytes.subarray(start, end))));
        }
    };
    while (i < to) {
        const b = bytes[i];
        if (b === 0x0d || b === 0x09 || (b < 0x20 && b !== 0x0a) || b === 0x7f) {
            flush(i);
            // A run of one control byte is one mark with its count.
            let end = i + 1;
            while (end < to && bytes[end] === b && b !== 0x0d) {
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
        if (b === 0x20 && trailing_space(bytes, i)) {
            flush(i);
            let end = i + 1;
            while (end < to && bytes[end] === 0x20) {
                ++end;
            }
            nodes.push(mark(" ".repeat(end - i), `SP${end - i > 1 ? `×${end - i}` : ""}`,
                            "space", "a space at the end of the line"));
            start = i = end;
            continue;
        }
        if (b < 0x80) {
            ++i;
            continue;
        }
        // A UTF-8 sequence stays text unless it is a character a reader
        // cannot see; a byte outside one is shown as \xNN.
        const length = sequence_length(bytes, i);
        if (length === 0) {
            flush(i);
            nodes.push(mark("\ufffd", `\\x${b.toString(16).padStart(2, "0")}`, "invalid",
                            "a byte that is not UTF-8"));
            start = ++i;
            continue;
        }
        const text = lenient.decode(bytes.subarray(i, i + length));
        const hidden = invisible(text.codePointAt(0));
        if (hidden !== null) {
            flush(i);
            const codes = [...bytes.subarray(i, i + length)].map(hex).join(" ");
            nodes.push(mark(text, hidden[0], "unicode",
                            `${hidden[1]}, ${code_name(text.codePointAt(0))} (bytes ${codes})`));
            start = i + length;
        }
        i += length;
    }
    flush(i);
    parent.append(...nodes);
}

// The character at bytes[i] as a reader can name it: "2", "a tab", "NBSP"
// with its bytes, or "\xff"; {text, length} with its length in bytes.
export function describe_character(bytes, i) {
    const b = bytes[i];
    if (b === 0x0a) {
        return {text: "the line end (LF)", length: 1};
    }
    if (b === 0x0d) {
        return {text: "a carriage return (CR)", length: 1};
    }
    if (b === 0x09) {
        return {text: "a tab", length: 1};
    }
    if (b === 0x20) {
        return {text: trailing_space(bytes, i) ? "a space at the end of the line" : "a space",
                length: 1};
    }
    if (b < 0x20 || b === 0x7f) {
        return {text: `the control byte ${control_mark(b)}`, length: 1};
    }
    if (b < 0x80) {
        return {text: `"${String.fromCharCode(b)}"`, length: 1};
    }
    const length = sequence_length(bytes, i);
    if (length === 0) {
        return {text: `the byte \\x${b.toString(16)}, which is not UTF-8`, length: 1};
    }
    const text = lenient.decode(bytes.subarray(i, i + length));
    const hidden = invisible(text.codePointAt(0));
    const codes = [...bytes.subarray(i, i + length)].map(hex).join(" ");
    return {text: hidden === null ? `"${text}" (bytes ${codes})`
                                  : `${hidden[0]}, a ${hidden[1]} (bytes ${codes})`, length};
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
// (a CR stays part of its line): {line (from 1), expected, actual, at,
// column, byte}, expected and actual each a Uint8Array of that line with its
// LF, or null past the end; `at` the index in both lines of the first
// character that differs (where a line ends first, its length), `column`
// that character's place in its line and `byte` its offset in the whole
// output, both counted from 1; null when the strings are equal.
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
            const x = a ?? new Uint8Array(0), y = b ?? new Uint8Array(0);
            let at = 0;
            while (at < x.length && at < y.length && x[at] === y[at]) {
                ++at;
            }
            // The character the first differing byte is in, and its column.
            let column = 1;
            for (let i = 0; i < at; ++column) {
                const length = x[i] < 0x80 ? 1 : Math.max(1, sequence_length(x, i));
                if (i + length > at) {
                    at = i;
                    break;
                }
                i += length;
            }
            return {line, expected: a, actual: b, at, column, byte: start + at + 1};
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
