// The picture of area_election: the areas coloured by candidate under rule
// A and under rule B, in the same layout, one column per round.
//
// No edge passes over an area it does not join. Every column is a vertical
// line of areas; an edge leaves an area horizontally for a stub longer than
// the area's radius, so it clears the areas above and below, and between two
// columns, where there are no areas, it bends as it must. An edge between
// areas of one column bows out into the space beside the column; an edge
// that spans columns crosses each column between it and its end through the
// gap between two areas (or above or below them all). A pair given twice is
// labelled with its count, and a pair "a a" is a loop beside its area.
//
// With the core's elections, every decided area tells its tallies under
// both rules and its winners (on hover, on focus, in the details beside),
// and the steps replay the rounds: the areas colour as their round decides
// them, and the details list that round's votes.
import {accent, caption, colour, fail, html, integer, integers, is_object, legend, list, muted,
        node, optional, palette, picture, show_element, text_on}
    from "./common.js";

const radius = 13;
const stub = radius + 5;   // the straight run out of an area
const dx = 84;             // between columns
const dy = 36;             // between the areas of a column
const top = 48;            // the areas start below the column headings
const loop_room = 28;      // and lower when a loop rises above an area
const left = 36;           // room for a loop left of the first column

// The areas by column: columns[c] is the list of areas in column c, top to
// bottom. Columns are the rounds, a last one for areas no round reached;
// within a column areas follow the mean place of their neighbours in
// earlier columns, which keeps most edges short.
function columns_of(n, round, neighbours) {
    const rounds = round === null ? 0 : Math.max(0, ...round);
    const undecided = round !== null && round.some((r) => r < 0);
    const count = rounds + 1 + (undecided ? 1 : 0);
    const column_of = (area) => round === null ? 0 : round[area] < 0 ? count - 1 : round[area];
    const columns = Array.from({length: count}, () => []);
    for (let area = 0; area < n; ++area) {
        columns[column_of(area)].push(area);
    }
    const place = new Array(n).fill(0);
    columns.forEach((members, c) => {
        const key = new Map(members.map((area) => {
            const earlier = neighbours[area].filter((m) => column_of(m) < c);
            return [area, earlier.length === 0 ? area
                : earlier.reduce((sum, m) => sum + place[m], 0) / earlier.length];
        }));
        members.sort((a, b) => key.get(a) - key.get(b) || a - b);
        members.forEach((area, index) => { place[area] = index; });
    });
    return {columns, column_of, undecided};
}

// The SVG path of one edge, and where its count label goes.
function edge_path(a, b, at, column_of, columns, bow) {
    const p = at[a], q = at[b];
    if (a === b) {
        // A loop up and left of the area, clear of the areas above it and of
        // the edges, which leave sideways.
        const at_angle = (degrees, distance) => {
            const t = degrees * Math.PI / 180;
            return `${(p.x + distance * Math.cos(t)).toFixed(1)} ${(p.y - distance * Math.sin(t)).toFixed(1)}`;
        };
        return {d: `M ${at_angle(100, radius)} C ${at_angle(95, radius + 24)} ` +
                   `${at_angle(165, radius + 24)} ${at_angle(160, radius)}`,
                places: [{x: p.x - 30, y: p.y - 24}, {x: p.x - 38, y: p.y - 8},
                         {x: p.x - 20, y: p.y - 38}]};
    }
    let from = p, to = q, ca = column_of(a), cb = column_of(b);
    if (ca === cb) {
        // Bows right of the column, out of the stub and back into it.
        const x = p.x + stub;
        const out = stub + 8 + bow;
        const y1 = Math.min(p.y, q.y), y2 = Math.max(p.y, q.y);
        const bow_x = x + 0.75 * (out - stub) + 4;
        return {d: `M ${p.x} ${p.y} H ${x} C ${p.x + out} ${p.y} ${p.x + out} ${q.y} ${x} ${q.y} ` +
                   `H ${q.x}`,
                places: [0.5, 0.3, 0.7, 0.15, 0.85].map((t) => ({
                    x: bow_x + 8, y: y1 + (y2 - y1) * t + 4}))};
    }
    if (ca > cb) {
        [from, to, ca, cb] = [q, p, cb, ca];
    }
    // Through the columns between: at each, the gap nearest to the straight line.
    const points = [from];
    for (let c = ca + 1; c < cb; ++c) {
        const x = left + radius + c * dx;
        const wanted = from.y + (to.y - from.y) * (c - ca) / (cb - ca);
        const ys = columns[c].map((area) => at[area].y);
        const gaps = [ys.length === 0 ? wanted : ys[0] - dy / 2, ...ys.map((y) => y + dy / 2)];
        const y = gaps.reduce((best, g) => Math.abs(g - wanted) < Math.abs(best - wanted) ? g : best);
        points.push({x, y});
    }
    points.push(to);
    let d = `M ${from.x} ${from.y}`;
    for (let i = 0; i + 1 < points.length; ++i) {
        const s = points[i], e = points[i + 1];
        const x1 = s.x + stub, x2 = e.x - stub, mid = (x1 + x2) / 2;
        d += ` H ${x1} C ${mid} ${s.y} ${mid} ${e.y} ${x2} ${e.y} H ${e.x}`;
    }
    // Along each bend between columns, its middle first.
    const places = [];
    for (const t of [0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9]) {
        for (let i = 0; i + 1 < points.length; ++i) {
            const s = points[i], e = points[i + 1];
            const x1 = s.x + stub, x2 = e.x - stub;
            const y = s.y + (e.y - s.y) * (3 * t * t - 2 * t * t * t);
            places.push({x: x1 + (x2 - x1) * t, y: y - 4});
        }
    }
    return {d, places};
}

// Boxes of text, estimated from its length (DejaVu Sans, at most 8 units a
// character at 11 bold), as [left, top, right, bottom] around an anchor.
const text_box = (x, y, text, anchor = "middle", size = 11) => {
    const width = text.length * size * 0.73 + 2;
    const left_x = anchor === "middle" ? x - width / 2 : anchor === "end" ? x - width : x;
    return [left_x, y - size, left_x + width, y + 0.3 * size];
};
const overlaps = (a, b) => a[0] < b[2] + 1 && b[0] < a[2] + 1 && a[1] < b[3] + 1 && b[1] < a[3] + 1;

// The place of each count label: the first of its edge's places where it
// overlaps no area, heading, tag or label placed before it (or its first).
function place_labels(paths, taken) {
    for (const edge of paths) {
        if (edge.count < 2) {
            continue;
        }
        const text = `×${edge.count}`;
        // Its places, then the same a line or more above and below.
        const tries = [0, 14, -14, 28, -28, 42, -42].flatMap((shift) =>
            edge.places.map((p) => ({x: p.x, y: p.y + shift})));
        const free = tries.find((p) => {
            const box = text_box(p.x, p.y, text);
            return !taken.some((t) => overlaps(box, t));
        }) ?? edge.places[0];
        edge.label = free;
        taken.push(text_box(free.x, free.y, text));
    }
}

// The core's elections, by area; each tally a list of [candidate, votes].
function elections_of(data, n) {
    const tally = (value, what) => list(value, what).map(
        (pair, j) => integers(pair, `${what}[${j}]`, 0, Infinity, 2));
    const elections = list(data.elections, "elections").map((e, i) => {
        if (!is_object(e)) {
            fail(`elections[${i}] is not an object`);
        }
        return {area: integer(e.area, `elections[${i}].area`, 0, n - 1),
                round: integer(e.round, `elections[${i}].round`, 1),
                tally_a: tally(e.tally_a, `elections[${i}].tally_a`),
                tally_b: tally(e.tally_b, `elections[${i}].tally_b`),
                winner_a: integer(e.winner_a, `elections[${i}].winner_a`, 0),
                winner_b: integer(e.winner_b, `elections[${i}].winner_b`, 0)};
    });
    return new Map(elections.map((e) => [e.area, e]));
}

const rule_a_text = "Rule A: an area goes to the candidate with the fewest votes, each " +
                    "neighbour voting for the candidate it holds under rule A; a tie goes to " +
                    "the higher id.";
const rule_b_text = "Rule B: an area goes to the candidate with the most votes, each " +
                    "neighbour voting for the candidate it holds under rule B; a tie goes to " +
                    "the lower id.";

const votes_text = (tally) => tally.length === 0 ? "no votes"
    : tally.map(([c, v]) => `candidate ${c}: ${v} ${v === 1 ? "vote" : "votes"}`).join(", ");

// What the picture knows of one area, a line each.
function describe(area, rules, round, hq_of, election) {
    const holder = (c) => c < 0 ? "nobody" : `candidate ${c}`;
    const lines = [`Area ${area}: ${holder(rules[0][area])} under rule A, ` +
                   `${holder(rules[1][area])} under rule B.`];
    if (hq_of.has(area)) {
        lines.push(`The headquarters of candidate ${hq_of.get(area)}.`);
    } else if (round !== null && round[area] < 0) {
        lines.push("No path to a headquarters: never decided.");
    } else if (round !== null) {
        lines.push(`Decided in round ${round[area]}.`);
    }
    if (election !== undefined) {
        lines.push(`Rule A tally: ${votes_text(election.tally_a)} → candidate ` +
                   `${election.winner_a} (the fewest votes, a tie to the higher id).`,
                   `Rule B tally: ${votes_text(election.tally_b)} → candidate ` +
                   `${election.winner_b} (the most votes, a tie to the lower id).`);
    }
    return lines;
}

export function draw(data) {
    const n = integer(data.areas, "areas", 0);
    const edges = list(data.edges, "edges");
    edges.forEach((edge, i) => integers(edge, `edges[${i}]`, 0, n - 1, 2));
    const rules = [integers(data.rule_a, "rule_a", -1, Infinity, n),
                   integers(data.rule_b, "rule_b", -1, Infinity, n)];
    const headquarters = optional(() => integers(data.headquarters, "headquarters", 0, n - 1)) ?? [];
    const round = optional(() => integers(data.round, "round", -1, Infinity, n));
    if (n === 0) {
        fail("areas is 0");
    }
    const candidates = Math.max(headquarters.length, ...rules.flat().map((c) => c + 1));
    const is_hq = new Set(headquarters);
    const hq_of = new Map(headquarters.map((area, c) => [area, c]));
    const elections = optional(() => elections_of(data, n)) ?? new Map();

    // Each pair once, with how often the input gives it.
    const pairs = new Map();
    const neighbours = Array.from({length: n}, () => []);
    for (const [a, b] of edges) {
        const key = a < b ? `${a} ${b}` : `${b} ${a}`;
        pairs.set(key, (pairs.get(key) ?? 0) + 1);
        neighbours[a].push(b);
        neighbours[b].push(a);
    }
    const {columns, column_of, undecided} = columns_of(n, round, neighbours);
    const tallest = Math.max(1, ...columns.map((m) => m.length));
    // A loop rises above its area: room for it under the headings.
    const top_y = top + (edges.some(([a, b]) => a === b) ? loop_room : 0);
    const at = new Array(n);
    columns.forEach((members, c) => members.forEach((area, index) => {
        at[area] = {x: left + radius + c * dx,
                    y: top_y + radius + (index + (tallest - members.length) / 2) * dy};
    }));
    const panel_width = left + (columns.length - 1) * dx + 2 * radius + dx / 2;
    const panel_height = top_y + tallest * dy + 8;

    // A picture wider than a laptop's page puts rule B under rule A.
    const stacked = 2 * panel_width > 1300;
    const gap = 28;
    const svg = picture(stacked ? panel_width : 2 * panel_width + gap,
                        stacked ? 2 * panel_height + gap : panel_height,
                        "areas coloured by candidate, rule A and rule B in the same layout");
    const drawn_areas = [];
    const details = html("div", "details");
    details.setAttribute("aria-live", "polite");
    const details_intro = elections.size > 0
        ? "Hover over or focus an area (Tab) to see its tallies under both rules."
        : "Hover over or focus an area (Tab) to see what the data says of it.";
    details.append(html("p", "", details_intro));
    function show_details(area) {
        details.replaceChildren(...describe(area, rules, round, hq_of, elections.get(area))
            .map((line) => html("p", "", line)));
    }
    let bows = 0;
    const paths = [...pairs].map(([key, count]) => {
        const [a, b] = key.split(" ").map(Number);
        const bow = column_of(a) === column_of(b) && a !== b ? (bows++ % 5) * 7 : 0;
        return {a, b, count, ...edge_path(a, b, at, column_of, columns, bow)};
    });
    // Colours repeat after ten candidates: then each area names its holder
    // in a tag at its upper right, clear of the edges, which leave sideways.
    const tagged = candidates > palette.length;
    const tag_text = (c) => c < 0 ? "" : `c${c}`;
    const heading_of = (c) => undecided && c === columns.length - 1 ? "no path" : `round ${c}`;
    const taken = at.map(({x, y}) => [x - radius, y - radius, x + radius, y + radius]);
    taken.push(text_box(left - 20, 16, "rule A", "start", 14));
    if (round !== null) {
        columns.forEach((_, c) => taken.push(text_box(left + radius + c * dx, 36, heading_of(c))));
    }
    if (tagged) {
        const widest = `c${candidates - 1}`;
        at.forEach(({x, y}) => taken.push(text_box(x + radius + 1, y - 4, widest, "start")));
    }
    place_labels(paths, taken);
    for (const [panel, rule, label] of [[0, rules[0], "rule A"], [1, rules[1], "rule B"]]) {
        const shift = stacked ? `0,${panel * (panel_height + gap)}` : `${panel * (panel_width + gap)},0`;
        const g = node("g", {transform: `translate(${shift})`, class: "panel", "data-rule": label});
        g.append(node("text", {x: left - 20, y: 16, "font-weight": "bold", "font-size": 14}, label));
        if (round !== null) {
            columns.forEach((_, c) => {
                g.append(node("text", {x: left + radius + c * dx, y: 36, "text-anchor": "middle",
                                       fill: muted, "font-size": 11}, heading_of(c)));
            });
        }
        for (const edge of paths) {
            const e = node("g", {class: "edge-pair", "data-a": edge.a, "data-b": edge.b,
                                 "data-count": edge.count});
            e.append(node("title", {}, `areas ${edge.a} and ${edge.b}` +
                                       (edge.count > 1 ? `, given ${edge.count} times` : "")));
            e.append(node("path", {d: edge.d, class: "edge", fill: "none", stroke: "#8a949d",
                                   "stroke-width": edge.count > 1 ? 2.2 : 1.3,
                                   "data-a": edge.a, "data-b": edge.b}));
            if (edge.count > 1) {
                e.append(node("text", {x: edge.label.x, y: edge.label.y, "text-anchor": "middle",
                                       "font-size": 11, "font-weight": "bold", fill: "#1d232b",
                                       stroke: "#fff", "stroke-width": 3, "paint-order": "stroke"},
                              `×${edge.count}`));
            }
            g.append(e);
        }
        for (let area = 0; area < n; ++area) {
            const {x, y} = at[area];
            const a = node("g", {class: "area", "data-area": area, "data-candidate": rule[area]});
            if (panel === 0) {
                a.setAttribute("tabindex", "0");
            }
            a.append(node("title", {}, describe(area, rules, round, hq_of, elections.get(area))
                .join(" ")));
            const circle = node("circle", {cx: x, cy: y, r: radius});
            const label = node("text", {x, y: y + 4, "text-anchor": "middle", "font-size": 11},
                               String(area));
            a.append(circle, label);
            let tag = null;
            if (tagged && rule[area] >= 0) {
                tag = node("text", {x: x + radius + 1, y: y - 4, "font-size": 11, fill: "#1d232b",
                                    stroke: "#fff", "stroke-width": 3, "paint-order": "stroke",
                                    class: "holder"}, tag_text(rule[area]));
                a.append(tag);
            }
            for (const event of ["mouseenter", "focus"]) {
                a.addEventListener(event, () => show_details(area));
            }
            g.append(a);
            drawn_areas.push({area, rule, circle, label, tag});
        }
        svg.append(g);
    }

    // Colours the areas as they stand after step `step`: the rounds up to
    // it decided, the areas of its own round ringed; the last step is the
    // whole run, as the picture first shows it.
    const last_round = round === null ? 0 : Math.max(0, ...round);
    const steps = round === null ? 0 : last_round + 1 + (undecided ? 1 : 0);
    function paint(step) {
        const whole = step >= steps - 1;
        for (const {area, rule, circle, label, tag} of drawn_areas) {
            const decided = whole || (round[area] >= 0 && round[area] <= step);
            if (tag !== null) {
                show_element(tag, decided);
            }
            const fresh = !whole && step > 0 && round[area] === step;
            const fill = decided ? colour(rule[area]) : "#f4f6f8";
            circle.setAttribute("fill", fill);
            circle.setAttribute("stroke", fresh ? accent : is_hq.has(area) ? "#1d232b" : muted);
            circle.setAttribute("stroke-width", fresh || is_hq.has(area) ? 3 : 1);
            circle.setAttribute("stroke-dasharray", decided ? "none" : "3 2");
            label.setAttribute("fill", text_on(fill));
        }
    }
    paint(steps - 1);
    const entries = [];
    for (let c = 0; c < candidates; ++c) {
        entries.push([colour(c), c < headquarters.length
            ? `candidate ${c} (headquarters ${headquarters[c]})` : `candidate ${c}`]);
    }
    if (rules.flat().includes(-1)) {
        entries.push([colour(-1), "nobody"]);
    }
    const box = html("div", "scroll");
    box.append(svg);
    const by_round = new Map();
    for (const e of elections.values()) {
        by_round.set(e.round, [...(by_round.get(e.round) ?? []), e]);
    }
    const step_label = (step) => step === 0 ? "the headquarters"
        : step > last_round ? "the rounds stop: the areas left have no path"
        : elections.size === 0 ? `round ${step}`
        : `round ${step}: ${(by_round.get(step) ?? []).length} ` +
          `${(by_round.get(step) ?? []).length === 1 ? "election" : "elections"}`;
    // The votes of the step's round in the details; the last step, the whole
    // run, has the hint of the first drawing.
    function show_round(step) {
        paint(step);
        if (step >= steps - 1 && step !== last_round) {
            details.replaceChildren(html("p", "", details_intro));
            return;
        }
        const held = by_round.get(step) ?? [];
        const lines = [step === 0 ? "Round 0: each headquarters holds its area."
            : elections.size === 0 ? `Round ${step}: the data names no elections.`
            : `Round ${step}: ${held.length} ${held.length === 1 ? "election" : "elections"}.`];
        for (const e of held.slice(0, 60)) {
            lines.push(`Area ${e.area}: rule A ${votes_text(e.tally_a)} → ${e.winner_a}; ` +
                       `rule B ${votes_text(e.tally_b)} → ${e.winner_b}.`);
        }
        if (held.length > 60) {
            lines.push(`… and ${held.length - 60} more (hover over an area for its tallies).`);
        }
        if (step >= steps - 1) {
            lines.push(details_intro);
        }
        details.replaceChildren(...lines.map((line) => html("p", "", line)));
    }
    const told = (round === null ? "The data names no rounds: every area is in one column. "
                                 : "Columns are the rounds in which the areas were decided. ") +
        "A thick ring marks a headquarters; ×2 marks a pair the input gives twice, a loop a " +
        "pair of an area with itself" +
        (tagged ? "; colours repeat after ten candidates, so each area names its holder (c12 " +
                  "is candidate 12)." : ".");
    // The key of the downloaded picture, which has no legend beside it.
    const key = {entries: entries.map(([fill, text]) => ({fill, text})),
                 lines: [rule_a_text, rule_b_text, told]};
    return {elements: [legend(entries), box, details, caption(told)], key,
            note: null,
            steps: steps > 1 ? {count: steps, label: step_label, show: show_round} : null};
}
