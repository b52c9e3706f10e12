// Pictures of what a program computed, drawn from the data its core's
// picture entry point writes (formats in web/README.md), one module per
// program folder in pictures/. Nothing here recomputes an answer: a picture
// lays out what the data says.
//
// draw_picture(program, data) returns {elements: [Node...], note, focus,
// steps}: the elements to show, a note instead when the data is too large
// for a picture or not as expected, where a wide picture should be scrolled
// to (a fraction of its width; null for its start), and, for a picture that
// can replay the run, steps: {count, label(i), show(i)}. It never throws:
// unknown fields are ignored, and a missing optional field only leaves its
// part out of the drawing.
import {is_object, malformed, too_large} from "./pictures/common.js";

const modules = new Map();  // program -> {draw}

// Loads the picture module of every program, by its folder.
export async function load_pictures(programs) {
    await Promise.all(programs.map(async (program) => {
        const module = await import(`./pictures/${program.folder}.js`);
        modules.set(program.name, {draw: module.draw});
    }));
}

export function draw_picture(program, data) {
    const entry = modules.get(program);
    if (entry === undefined) {
        return {elements: [], note: `No picture for ${program}.`};
    }
    if (!is_object(data)) {
        return {elements: [], note: "No picture: the picture data is not a JSON object."};
    }
    if ("too_large" in data) {
        return too_large(typeof data.too_large === "string" && data.too_large !== ""
                             ? data.too_large : "the input");
    }
    try {
        return entry.draw(data);
    } catch (error) {
        if (error instanceof malformed) {
            return {elements: [],
                    note: `No picture: the picture data is not as expected (${error.message}).`};
        }
        return {elements: [], note: `No picture: it could not be drawn (${error.message}).`};
    }
}
