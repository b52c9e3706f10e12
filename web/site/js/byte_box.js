// A box of bytes: the standard input of a run, or the output it is expected
// to give. It holds either typed text, whose bytes are the text with the line
// ending chosen beside it (a text box itself keeps only LF), or bytes given
// whole (a file opened or dropped, a link), which a text box may not be able
// to hold: those run exactly as they are and are shown read-only until
// someone chooses to edit them as text. The view below the box shows the
// bytes themselves, carriage returns and the final newline (or its absence)
// made visible.
import {decode, end_mark, format_bytes, same_bytes, show_bytes, typed_bytes, typed_form}
    from "./bytes.js";

// Bytes above this size are held whole and not put in the text box, and the
// view shows only their start: a text box and a page of text that large
// would stall the page.
const editable_limit = 16 * 1024 * 1024;
const view_limit = 16 * 1024;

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
        parts.exact.querySelector("button").disabled = data.length > editable_limit;
    }

    // Shows the bytes in the text box when it can hold them exactly (with
    // the line ending they use), else holds them whole. The box keeps `data`
    // itself: the caller hands it over and changes it no more.
    function set(data, name = null) {
        const form = data.length <= editable_limit ? typed_form(data) : null;
        file_name = name;
        if (form !== null) {
            whole = null;
            parts.textarea.value = form.text;
            set_ending(form.ending);
        } else {
            whole = data;
            parts.textarea.value = data.length <= editable_limit ? decode(data)
                : `(${format_bytes(data.length)}: too large to show here; they run as they are)`;
        }
        refresh();
    }

    async function open_file(file) {
        const data = new Uint8Array(await file.arrayBuffer());
        set(data, file.name);
        on_change("file");
    }

    parts.textarea.addEventListener("input", () => {
        file_name = null;
        refresh();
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
    // Editing bytes held whole turns them into typed text: what a text box
    // cannot keep (a lone carriage return, a NUL, bytes that are not UTF-8)
    // is lost, which the note beside the button says.
    parts.exact.querySelector("button").addEventListener("click", () => {
        whole = null;
        file_name = null;
        parts.textarea.value = parts.textarea.value.replace(/\r/g, "");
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
