// The picture on the page: drawing a program's data, its steps and its
// downloads (the picture as SVG, with its key, and the data as JSON).
import {draw_picture} from "./picture.js";
import {hook} from "./hook.js";
import {node as svg_node} from "./pictures/common.js";

const $ = (id) => document.getElementById(id);

// The key of a picture drawn below it in its SVG, for a file that is read
// away from the page: key = {entries: [{fill, stroke, text}], lines: [text]}.
// Returns the group and its height, in the picture's units.
function key_group(key, width) {
    const g = svg_node("g", {class: "key", "font-size": 12});
    const most = Math.max(200, width - 16);
    let x = 8, y = 18;
    for (const {fill, stroke = "#5b6570", text} of key.entries ?? []) {
        const wide = 20 + text.length * 7.2;
        if (x > 8 && x + wide > most) {
            x = 8;
            y += 20;
        }
        g.append(svg_node("rect", {x, y: y - 11, width: 12, height: 12, fill, stroke}),
                 svg_node("text", {x: x + 17, y}, text));
        x += wide + 14;
    }
    const per_line = Math.floor(most / 6.8);
    for (const line of key.lines ?? []) {
        let rest = line;
        while (rest.length > 0) {
            let cut = rest.length <= per_line ? rest.length : rest.lastIndexOf(" ", per_line);
            cut = cut <= 0 ? Math.min(per_line, rest.length) : cut;
            y += 18;
            g.append(svg_node("text", {x: 8, y, fill: "#1d232b"}, rest.slice(0, cut)));
            rest = rest.slice(cut).trimStart();
        }
    }
    return {g, height: y + 10};
}

export function make_picture_view(ui, download_url) {
    let steps = null;  // the picture's steps, and the one shown
    let key = null;    // the key of the picture drawn

    // The picture's data as the entry point wrote it, kept (hidden) on the
    // page for anyone who wants the numbers behind the drawing; `source` is
    // "core" for this run's data and "fixture" for data handed to the page.
    function set_data(text, source) {
        ui.picture_data.textContent = text;
        ui.picture_data.dataset.source = source;
    }

    function clear() {
        ui.picture.replaceChildren();
        steps = null;
        key = null;
        ui.steps.hidden = true;
        ui.download_svg.hidden = true;
        ui.download_json.hidden = true;
    }

    // Draws the picture of one program's data; returns draw_picture's note
    // and the routine that links the output to the picture, if any.
    function show(program, data, source = null) {
        clear();
        const drawn = draw_picture(program, data);
        ui.picture.replaceChildren(...drawn.elements);
        key = drawn.key ?? null;
        const box = ui.picture.querySelector(".scroll");
        if (box !== null) {
            box.scrollLeft = typeof drawn.focus === "number"
                ? drawn.focus * box.scrollWidth - box.clientWidth / 2 : 0;
        }
        ui.picture_note.textContent = drawn.note ?? source ?? "";
        if (drawn.elements.length > 0) {
            offer_downloads(program);
        }
        if (drawn.steps && drawn.steps.count > 0) {
            steps = {...drawn.steps, at: drawn.steps.count - 1};
            ui.steps.hidden = false;
            show_step(steps.at);
        }
        return {note: drawn.note ?? null, link_output: drawn.link_output};
    }

    // The run's picture from the entry point's text.
    function show_run(result, stdout_view) {
        hook.last_picture = null;
        if (result.picture === null) {
            set_data("", "");
            ui.picture_note.textContent = result.picture_note ?? "";
            return;
        }
        set_data(result.picture, "core");
        let data = null;
        try {
            data = JSON.parse(result.picture);
        } catch (error) {
            ui.picture_note.textContent = `No picture: its data does not parse (${error.message}).`;
            return;
        }
        hook.last_picture = data;
        show(result.program, data).link_output?.(stdout_view);
    }

    // Data from elsewhere than a run (a fixture, say), kept in place of the
    // run's; `source` is the note to show when the drawing itself has none.
    function show_other(program, data, source = null) {
        set_data(JSON.stringify(data) ?? "", "fixture");
        return {note: show(program, data, source).note};
    }

    // The picture as one SVG file: its SVG with the key below, or, for a
    // picture that is partly HTML (a table), all of it inside a foreignObject
    // with the page's styles.
    function picture_svg() {
        const svgs = ui.picture.querySelectorAll("svg");
        const html_parts = ui.picture.querySelector("table, .beside");
        if (svgs.length === 1 && html_parts === null) {
            const svg = svgs[0].cloneNode(true);
            if (key !== null) {
                const [, , width, height] = svg.getAttribute("viewBox").split(" ").map(Number);
                const scale = Number(svg.getAttribute("width")) / width;
                const {g, height: extra} = key_group(key, width);
                g.setAttribute("transform", `translate(0,${height})`);
                svg.prepend(svg_node("rect", {width, height: height + extra, fill: "#fff"}));
                svg.append(g);
                svg.setAttribute("viewBox", `0 0 ${width} ${height + extra}`);
                svg.setAttribute("height", (height + extra) * scale);
            }
            return new XMLSerializer().serializeToString(svg);
        }
        const width = Math.ceil(ui.picture.scrollWidth), height = Math.ceil(ui.picture.scrollHeight);
        const styles = [...document.styleSheets].flatMap((sheet) => {
            try {
                return [...sheet.cssRules].map((rule) => rule.cssText);
            } catch {
                return [];
            }
        }).join("\n");
        const body = [...ui.picture.children].map((e) => new XMLSerializer().serializeToString(e));
        const style = new XMLSerializer().serializeToString(
            Object.assign(document.createElement("style"), {textContent: styles}));
        return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}">` +
               `<foreignObject width="100%" height="100%"><div xmlns="http://www.w3.org/1999/xhtml" ` +
               `id="picture">${style}${body.join("")}</div></foreignObject></svg>`;
    }

    function offer_downloads(program) {
        ui.download_svg.href = download_url([picture_svg()], "image/svg+xml");
        ui.download_svg.download = `${program}-picture.svg`;
        ui.download_svg.hidden = false;
        ui.download_json.href = download_url([ui.picture_data.textContent], "application/json");
        ui.download_json.download = `${program}-picture.json`;
        ui.download_json.hidden = false;
    }

    function show_step(at) {
        if (steps === null) {
            return;
        }
        steps.at = Math.max(0, Math.min(steps.count - 1, at));
        steps.show(steps.at);
        const label = steps.label?.(steps.at);
        ui.step_label.textContent = `step ${steps.at + 1} of ${steps.count}` +
                                    (label ? `: ${label}` : "");
        $("step-first").disabled = $("step-back").disabled = steps.at === 0;
        $("step-last").disabled = $("step-forward").disabled = steps.at === steps.count - 1;
    }

    $("step-first").addEventListener("click", () => show_step(0));
    $("step-back").addEventListener("click", () => show_step(steps.at - 1));
    $("step-forward").addEventListener("click", () => show_step(steps.at + 1));
    $("step-last").addEventListener("click", () => show_step(steps.count - 1));

    // The arrow keys, Home and End step; true when the key was one of them.
    function step_key(key_name) {
        if (steps === null) {
            return false;
        }
        const to = {ArrowLeft: steps.at - 1, ArrowRight: steps.at + 1, Home: 0,
                    End: steps.count - 1}[key_name];
        if (to === undefined) {
            return false;
        }
        show_step(to);
        return true;
    }

    function clear_all() {
        clear();
        set_data("", "");
        ui.picture_note.textContent = "Run a program to see what it computed.";
    }

    return {show_run, show_other, clear: clear_all, step_key};
}
