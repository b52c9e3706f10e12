// The picture of multiset_merge: a table of the multisets as read, and one
// row per merge with the two multisets named (the chosen one marked), the
// parity of the result's sum before it and the result after the cap.
import {caption, fail, html, integer, integers, is_object, limit, list, optional,
        too_large} from "./common.js";

const values_text = (values) => values.length === 0 ? "{}" : `{${values.join(" ")}}`;

function table(class_name, label, headings) {
    const element = html("table", class_name);
    element.append(html("caption", "", label));
    const head = html("tr", "");
    for (const text of headings) {
        const th = html("th", "", text);
        th.scope = "col";
        head.append(th);
    }
    element.append(html("thead", ""), html("tbody", ""));
    element.tHead.append(head);
    return element;
}

function cell(text, class_name = "") {
    return html("td", class_name, text);
}

export function draw(data, limits) {
    const operations = list(data.operations, "operations");
    const most_operations = limit(limits, "operations");
    const most_multisets = limit(limits, "multisets");
    if (operations.length > most_operations) {
        return too_large(`more than ${most_operations} operations`);
    }
    const multisets = optional(() => list(data.multisets, "multisets").map(
        (m, i) => integers(m, `multisets[${i}]`, 0))) ?? null;
    if (multisets !== null && multisets.length > most_multisets) {
        return too_large(`more than ${most_multisets} multisets`);
    }
    const size_limit = optional(() => integer(data.size_limit, "size_limit", 0));
    operations.forEach((op, i) => {
        if (!is_object(op)) {
            fail(`operations[${i}] is not an object`);
        }
        integer(op.first, `operations[${i}].first`, 0);
        integer(op.second, `operations[${i}].second`, 0);
        integer(op.chosen, `operations[${i}].chosen`, 0);
        if (op.parity !== "even" && op.parity !== "odd") {
            fail(`operations[${i}].parity is ${JSON.stringify(op.parity)}, not "even" or "odd"`);
        }
        integers(op.result, `operations[${i}].result`, 0);
    });

    const elements = [];
    if (multisets !== null) {
        const read = table("merge-table multisets", "The multisets, as read" +
            (size_limit === null ? "" : `; the cap keeps the ${size_limit} smallest values`),
            ["multiset", "values"]);
        multisets.forEach((values, index) => {
            const row = html("tr", "multiset");
            row.append(cell(`M${index}`, "name"), cell(values_text(values), "values"));
            read.tBodies[0].append(row);
        });
        elements.push(read);
    }
    const merges = table("merge-table merges", "The merges, one row per operation",
                         ["op", "merged", "parity before", "result after the cap", "sum after"]);
    // The running sum, 64-bit safe: the sums of the results the data lists.
    const sum_of = (values) => values.reduce((sum, v) => sum + BigInt(v), 0n);
    operations.forEach((op, index) => {
        const row = html("tr", "operation");
        row.dataset.operation = String(index);
        const pair = cell("", "pair");
        for (const [which, name] of [[op.first, "first"], [op.second, "second"]]) {
            const tag = html("span", which === op.chosen && name === (op.parity === "even"
                ? "first" : "second") ? "multiset-name chosen" : "multiset-name", `M${which}`);
            if (tag.classList.contains("chosen")) {
                tag.title = "the multiset merged";
            }
            pair.append(tag, " ");
        }
        row.append(cell(String(index), "number"), pair, cell(`${op.parity} → M${op.chosen}`),
                   cell(values_text(op.result), "values"),
                   cell(sum_of(op.result).toString(), "number"));
        merges.tBodies[0].append(row);
    });
    const box = html("div", "scroll");
    box.append(merges);
    elements.push(box, caption(
        "Each row merges the chosen multiset (the boxed name, ✓) into the result: the first of " +
        "the two while the result's sum is even, the second while it is odd. The sum after one " +
        "row is the sum the next row's parity is of."));
    return {elements, note: null};
}
