// A box of bytes: the standard input of a run, or the output it is expected
// to give. It holds either typed text, whose bytes are the text with the line
// ending chosen beside it (a text box itself keeps only LF), or bytes given
// whole (a file opened or dropped, a link), which a text box may not be able
// to hold: those run exactly as they are and are shown read-only until
// someone chooses to edit them as text. The view below the box shows the
// bytes themselves, carriage returns and the final newline (or its absence)
// made visible.
import {decode, end_mark, format_bytes, invalid_bytes, same_bytes, show_bytes, typed_bytes,
        typed_form} from "./bytes.js";

// Bytes above this size are held whole and not put in the text box (editing
// them as text is not offered), and the view shows only their start: a text
// box of a few megabytes makes every key press slow.
export const editable_limit = 1024 * 1024;
const view_limit = 16 * 1024;

const count = (text, pattern) => (text.match(pattern) ?? []).length;
const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

// What editing bytes as text does to them: {text, ending} for the text box,
// and the sentence that says exactly which bytes change. A text box keeps
// only LF, so a lone CR becomes a line end; the line ending chosen is CR LF
// when most line ends are CR LF; a byte that is not UTF-8 becomes U+FFFD.
export function edit_as_text(data) {
    const decoded = decode(data);
    const crlf = count(decoded, /\r\n/g), lone_cr = count(decoded, /\r(?!\n)/g);
    const bare_lf = count(decoded, /(?<!\r)\n/g);
    const ending = crlf > 0 && crlf >= bare_lf ? "crlf" : "lf";
    const changes = [];
    if (lone_cr > 0) {
        changes.push(`${plural(lone_cr, "lone carriage return becomes a line end",
                               "lone carriage returns become line ends")} ` +
                     `(${ending === "crlf" ? "CR LF" : "LF"})`);
    }
    if (ending === "lf" && crlf > 0) {
        changes.push(`${plural(crlf, "CR LF line end becomes", "CR LF line ends become")} LF`);
    } else if (ending === "crlf" && bare_lf > 0) {
        changes.push(`${plural(bare_lf, "LF line end becomes", "LF line ends become")} CR LF`);
    }
    const made = count(decoded, /\ufffd/g) - real_replacement_characters(data);
    if (made > 0) {
        const invalid = invalid_bytes(data);
        changes.push(`${plural(invalid, "byte that is not UTF-8 becomes", "bytes that are not " +
                               "UTF-8 become")} ${made === 1 ? "a U+FFFD" : `${made} U+FFFD`} ` +
                     "(the bytes EF BF BD each)");
    }
    const text = decoded.replace(/\r\n?/g, "\n");
    const sentence = changes.length === 0 ? "Editing as text keeps every byte."
        : `Editing as text changes these bytes: ${changes.join("; ")}. Every other byte ` +
          "(a NUL, a control byte, a byte order mark) is kept.";
    return {text, ending, sentence};
}

// How many U+FFFD the bytes hold as UTF-8 of their own (EF BF BD).
function real_replacement_characters(data) {
    let n = 0;
    for (let i = 0; i + 2 < data.length; ++i) {
        n += data[i] === 0xef && data[i + 1] === 0xbf && data[i + 2] === 0xbd ? 1 : 0;
    }
    return n;
}

// parts: {textarea, endings: the two radio buttons (values "lf", "crlf"),
// open: a button, file: an <input type=file>, drop: the element files are
// dropped on, view: the <pre> of the bytes, size: where their size goes,
// exact: the note and button shown while the bytes are held whole}.
// on_change(how) is called after every change: "typed", "ending", "file" or
// "set" (by the page itself).
export function make_byte_box(parts, what, on_change) {
    let whole = null;  // the bytes given whole, or null while the text is typed
    let file_name = null;
    let typed = null;  // the bytes of the typed text, made once per change

    const ending = () => parts.endings.find((radio) => radio.checked)?.value ?? "lf";
    const set_ending = (value) => {
        for (const radio of parts.endings) {
            radio.checked = radio.value === value;
        }
    };
    const bytes = () => whole ?? (typed ??= typed_bytes(parts.textarea.value, ending()));

    function refresh() {
        typed = null;
        const data = bytes();
        parts.view.replaceChildren();
        show_bytes(parts.view, data.subarray(0, view_limit));
        const end = document.createElement("span");
        end.className = "end";
        end.textContent = data.length > view_limit
            ? ` … and ${format_bytes(data.length - view_limit)} more` : end_mark(data, what);
        parts.view.append(end);
        parts.size.textContent = format_bytes(data.length) +
            (file_name !== null ? ` from ${file_name}` : "");
        parts.textarea.readOnly = whole !== null;
        parts.exact.hidden = whole === null;
        for (const radio of parts.endings) {
            radio.disabled = whole !== null;
        }
        const too_large = data.length > editable_limit;
        parts.exact.querySelector("button").disabled = whole === null || too_large;
        parts.exact.querySelector(".edit-effect").textContent = whole === null ? ""
            : too_large ? `Editing as text is offered up to ${format_bytes(editable_limit)}.`
            : edit_as_text(whole).sentence;
    }

    // A note on what happened to the line ends of text pasted in, until the
    // next change.
    function say(text) {
        if (parts.ending_note) {
            parts.ending_note.textContent = text;
            parts.ending_note.hidden = text === "";
        }
    }

    // Shows the bytes in the text box when it can hold them exactly (with
    // the line ending they use), else holds them whole. The box keeps `data`
    // itself: the caller hands it over and changes it no more.
    function set(data, name = null) {
        const form = data.length <= editable_limit ? typed_form(data) : null;
        file_name = name;
        say("");
        if (form !== null) {
            whole = null;
            parts.textarea.value = form.text;
            set_ending(form.ending);
        } else {
            whole = data;
            parts.textarea.value = data.length <= editable_limit ? decode(data)
                : `(${format_bytes(data.length)}: too large to edit here; the bytes run as they ` +
                  "are, and the view below shows their start)";
        }
        refresh();
    }

    async function open_file(file) {
        const data = new Uint8Array(await file.arrayBuffer());
        set(data, file.name);
        on_change("file");
    }

    // Only a box that is not read-only hears typing, so what it holds is the input now.
    parts.textarea.addEventListener("input", () => {
        whole = null;
        file_name = null;
        say("");
        refresh();
        on_change("typed");
    });
    // A text box turns every CR LF and lone CR it is given into LF. Pasted
    // text keeps its CR LF when it is all the box's lines (the line ending
    // becomes CR LF); otherwise the note says what became of its CRs.
    parts.textarea.addEventListener("paste", (event) => {
        const text = event.clipboardData?.getData("text/plain") ?? "";
        const box = parts.textarea;
        if (box.readOnly || !text.includes("\r")) {
            return;
        }
        event.preventDefault();
        const crlf = count(text, /\r\n/g), lone_cr = count(text, /\r(?!\n)/g);
        const bare_lf = count(text, /(?<!\r)\n/g);
        const rest = box.value.slice(0, box.selectionStart) + box.value.slice(box.selectionEnd);
        box.setRangeText(text.replace(/\r\n?/g, "\n"), box.selectionStart, box.selectionEnd, "end");
        whole = null;
        file_name = null;
        const notes = [];
        if (ending() === "lf" && crlf > 0 && lone_cr === 0 && bare_lf === 0 &&
            !rest.includes("\n")) {
            set_ending("crlf");
            notes.push(`The pasted text ends its lines with CR LF, so the line ending is CR LF ` +
                       "now.");
        } else if (ending() === "lf" && crlf > 0) {
            notes.push(`The pasted text's ${plural(crlf, "CR LF line end is", "CR LF line ends are")} ` +
                       "LF here, the line ending chosen; choose CR LF to have CR LF throughout.");
        } else if (ending() === "crlf" && bare_lf > 0) {
            notes.push(`The pasted text's ${plural(bare_lf, "LF line end is", "LF line ends are")} ` +
                       "CR LF here, the line ending chosen.");
        }
        if (lone_cr > 0) {
            const which = plural(lone_cr, "lone carriage return is", "lone carriage returns are");
            notes.push(`Its ${which} a line end here: open the text as a file to keep ` +
                       `${lone_cr === 1 ? "it" : "them"}.`);
        }
        refresh();
        say(notes.join(" "));
        on_change("typed");
    });
    for (const radio of parts.endings) {
        radio.addEventListener("change", () => {
            refresh();
            on_change("ending");
        });
    }
    parts.open.addEventListener("click", () => parts.file.click());
    parts.file.addEventListener("change", () => {
        if (parts.file.files.length > 0) {
            void open_file(parts.file.files[0]);
        }
        parts.file.value = "";
    });
    parts.drop.addEventListener("dragover", (event) => {
        if (event.dataTransfer?.types.includes("Files")) {
            event.preventDefault();
            parts.drop.classList.add("dropping");
        }
    });
    parts.drop.addEventListener("dragleave", () => parts.drop.classList.remove("dropping"));
    parts.drop.addEventListener("drop", (event) => {
        parts.drop.classList.remove("dropping");
        if (event.dataTransfer?.files.length > 0) {
            event.preventDefault();
            void open_file(event.dataTransfer.files[0]);
        }
    });
    // Editing bytes held whole turns them into typed text, changing exactly
    // what the note beside the button says.
    parts.exact.querySelector("button").addEventListener("click", () => {
        if (whole === null || whole.length > editable_limit) {
            return;
        }
        const {text, ending: chosen} = edit_as_text(whole);
        whole = null;
        file_name = null;
        parts.textarea.value = text;
        set_ending(chosen);
        refresh();
        parts.textarea.focus();
        on_change("typed");
    });

    refresh();
    return {
        bytes,
        set,
        open_file,
        // Whether the box holds exactly these bytes.
        holds: (data) => bytes() === data || same_bytes(bytes(), data),
        file_name: () => file_name,
    };
}
