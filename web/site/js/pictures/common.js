// What the picture modules share: checking the data a core wrote, and making
// SVG and HTML elements. A picture module exports draw(data), which
// returns {elements, note, focus, steps} (see ../picture.js) and throws
// `malformed` for data not as described in web/README.md.

const svg_ns = "http://www.w3.org/2000/svg";

// Candidate and class colours, ten that stay apart; the number is written on
// top as well.
export const palette = ["#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2", "#edc948",
                        "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac"];
// Light fills need dark text.
const dark_text = new Set(["#edc948", "#ff9da7", "#bab0ac", "#76b7b2", "#ffffff", "#f4f6f8"]);
export const colour = (index) => index < 0 ? "#ffffff" : palette[index % palette.length];
export const text_on = (fill) => dark_text.has(fill) ? "#1d232b" : "#ffffff";
export const accent = "#0b63b6";
export const muted = "#5b6570";

// --- checking the data ------------------------------------------------------

export class malformed extends Error {}

export function fail(message) {
    throw new malformed(message);
}

export const is_object = (value) => value !== null && typeof value === "object" &&
                                    !Array.isArray(value);

export function integer(value, what, low = -Infinity, high = Infinity) {
    if (!Number.isInteger(value) || value < low || value > high) {
        fail(`${what} is ${JSON.stringify(value)}, not a whole number` +
             (low > -Infinity ? ` from ${low}` : "") + (high < Infinity ? ` to ${high}` : ""));
    }
    return value;
}

export function list(value, what, length = null) {
    if (!Array.isArray(value)) {
        fail(`${what} is not a list`);
    }
    if (length !== null && value.length !== length) {
        fail(`${what} has ${value.length} entries, not ${length}`);
    }
    return value;
}

export function integers(value, what, low, high, length = null) {
    list(value, what, length).forEach((v, i) => integer(v, `${what}[${i}]`, low, high));
    return value;
}

// A 64-bit number written as a decimal string; a plain number is taken too.
export function decimal(value, what) {
    if (typeof value === "string" && /^-?[0-9]+$/.test(value)) {
        return value;
    }
    if (Number.isSafeInteger(value)) {
        return String(value);
    }
    fail(`${what} is ${JSON.stringify(value)}, not a decimal number`);
}

// An optional field: present and valid, or null.
export function optional(check) {
    try {
        return check();
    } catch (error) {
        if (error instanceof malformed) {
            return null;
        }
        throw error;
    }
}

// The core is the one judge of what is too large to draw: past a limit of
// its picture it writes {"too_large": "<why>"} instead of the data
// (../picture.js shows the note), so a module draws whatever data it gets.
export const too_large = (why) => ({
    elements: [],
    note: `No picture for this input (${why}): more than a picture can show; the text ` +
          "result stands.",
});

// --- elements ---------------------------------------------------------------

export function node(name, attributes = {}, text = null) {
    const element = document.createElementNS(svg_ns, name);
    for (const [key, value] of Object.entries(attributes)) {
        element.setAttribute(key, String(value));
    }
    if (text !== null) {
        element.textContent = text;
    }
    return element;
}

// An SVG of width x height units. A small one is drawn larger than its
// units; none is drawn smaller, so its text keeps its size and a picture
// wider than its box scrolls.
export function picture(width, height, label) {
    const scale = width < 400 ? 1.6 : width < 700 ? 1.25 : 1;
    return node("svg", {xmlns: svg_ns, viewBox: `0 0 ${width} ${height}`, width: width * scale,
                        height: height * scale, role: "img", "aria-label": label,
                        "font-family": "DejaVu Sans, sans-serif", "font-size": 12});
}

export function html(name, class_name, text = null) {
    const element = document.createElement(name);
    if (class_name) {
        element.className = class_name;
    }
    if (text !== null) {
        element.textContent = text;
    }
    return element;
}

export const caption = (text) => html("p", "caption", text);

export function legend(entries) {
    const items = html("ul", "legend");
    for (const [fill, text] of entries) {
        const item = html("li", "");
        const chip = html("span", "chip");
        chip.style.background = fill;
        item.append(chip, text);
        items.append(item);
    }
    return items;
}

// Shows or hides an element of a picture as its steps go, leaving no trace
// when shown, so the last step is the picture as first drawn.
export function show_element(element, on) {
    if (element instanceof SVGElement) {
        if (on) {
            element.removeAttribute("display");
        } else {
            element.setAttribute("display", "none");
        }
    } else {
        element.hidden = !on;
    }
}
