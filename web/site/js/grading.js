// Grading: the output against an expected one, byte for byte. When they
// differ, the verdict names the first line that differs, the column and the
// byte where it starts and the two characters there, and draws both lines
// with every byte a reader cannot see marked and that character outlined.
import {describe_character, first_difference, format_bytes, show_bytes} from "./bytes.js";

// One line of bytes, its line end made visible, the character at `at`
// outlined.
function line_view(label, bytes, at, missing) {
    const row = document.createElement("div");
    row.className = "verdict-line";
    const name = document.createElement("span");
    name.className = "verdict-label";
    name.textContent = label;
    const pre = document.createElement("pre");
    if (bytes === null) {
        pre.className = "absent";
        pre.textContent = missing;
        row.append(name, pre);
        return row;
    }
    const body = bytes[bytes.length - 1] === 0x0a ? bytes.length - 1 : bytes.length;
    show_bytes(pre, bytes, 0, Math.min(at, body));
    const end = document.createElement("span");
    end.className = "end";
    end.textContent = body < bytes.length ? "↵" : "⟨no newline at end⟩";
    if (at < body) {
        const length = describe_character(bytes, at).length;
        const first = document.createElement("span");
        first.className = "first-difference";
        show_bytes(first, bytes, at, at + length);
        pre.append(first);
        show_bytes(pre, bytes, at + length, body);
    } else {
        end.classList.add("first-difference");
    }
    pre.append(end);
    row.append(name, pre);
    return row;
}

const character_at = (bytes, at) => bytes === null || at >= bytes.length
    ? "nothing: the output ends" : describe_character(bytes, at).text;

// Writes the verdict on `out` (a result's standard output, `cut` when the
// page did not keep all of it) against `expected` into `view`.
export function grade(view, expected, out, cut) {
    view.replaceChildren();
    view.className = "";
    if (cut) {
        view.textContent = "The output was cut, so it cannot be compared byte for byte.";
        return;
    }
    const difference = first_difference(expected, out);
    const verdict = document.createElement("p");
    if (difference === null) {
        view.className = "same";
        verdict.textContent = `✓ The output is the expected one, byte for byte ` +
                              `(${format_bytes(out.length)}).`;
        view.append(verdict);
        return;
    }
    const {line, at, column, byte} = difference;
    view.className = "differs";
    verdict.textContent = `✗ The output differs from the expected one at line ${line}, ` +
                          `column ${column} (byte ${byte}):`;
    const where = document.createElement("p");
    where.className = "difference-at";
    where.textContent = `expected ${character_at(difference.expected, at)
        .replace("nothing: the output ends", "nothing: the expected output ends")}, output ` +
        `${character_at(difference.actual, at)}.`;
    view.append(verdict, where,
                line_view("expected", difference.expected, at, "(no such line: it ends before)"),
                line_view("output", difference.actual, at, "(no such line: it ends before)"));
}
