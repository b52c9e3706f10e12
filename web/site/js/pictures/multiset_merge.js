// The picture of multiset_merge: a table of the multisets as read, and one
// row per merge with the two multisets named (the chosen one marked), the
// parity of the result's sum before it, the values the merge took, those the
// cap dropped (struck out) and the result after the cap; then the program's
// answer. The steps replay the merges, one row at a time.
import {caption, decimal, fail, html, integer, integers, is_object, list, optional,
        show_element} from "./common.js";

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

export function draw(data) {
    const operations = list(data.operations, "operations");
    const multisets = optional(() => list(data.multisets, "multisets").map(
        (m, i) => integers(m, `multisets[${i}]`, 0))) ?? null;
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
    const taken = operations.map((op, i) => optional(() => integers(op.taken,
        `operations[${i}].taken`, 0)));
    const dropped = operations.map((op, i) => optional(() => integers(op.dropped,
        `operations[${i}].dropped`, 0)));
    const sum = optional(() => decimal(data.sum, "sum"));
    const distinct = optional(() => integer(data.distinct, "distinct", 0));
    const with_taken = taken.every((t) => t !== null) && operations.length > 0;
    const with_dropped = dropped.every((d) => d !== null) && operations.length > 0;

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
                         ["op", "merged", "parity before", ...(with_taken ? ["taken"] : []),
                          ...(with_dropped ? ["dropped by the cap"] : []),
                          "result after the cap", "sum after"]);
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
        row.append(cell(String(index), "number"), pair, cell(`${op.parity} → M${op.chosen}`));
        if (with_taken) {
            row.append(cell(values_text(taken[index]), "values"));
        }
        if (with_dropped) {
            const cut = cell("", "values dropped");
            if (dropped[index].length === 0) {
                cut.textContent = "none";
            } else {
                const struck = html("s", "", values_text(dropped[index]));
                struck.title = "dropped: the cap keeps only the smallest values";
                cut.append(struck);
            }
            row.append(cut);
        }
        row.append(cell(values_text(op.result), "values"),
                   cell(sum_of(op.result).toString(), "number"));
        merges.tBodies[0].append(row);
    });
    const rows = [...merges.tBodies[0].children];
    let answer = null;
    if (sum !== null && distinct !== null) {
        answer = html("p", "answer");
        answer.append("The answer, ", html("code", "", `${sum} ${distinct}`),
                      `: the final result's sum ${sum} and its ${distinct} distinct ` +
                      `${distinct === 1 ? "value" : "values"}.`);
    }
    const box = html("div", "scroll");
    box.append(merges);
    elements.push(box, ...(answer === null ? [] : [answer]), caption(
        "Each row merges the chosen multiset (the boxed name, ✓) into the result: the first of " +
        "the two while the result's sum is even, the second while it is odd. The sum after one " +
        "row is the sum the next row's parity is of." +
        (with_dropped ? " Struck-out values are those the cap dropped." : "")));

    // The merges one at a time: the rows up to the step's, that one marked,
    // and the answer at the last step, which is the whole picture.
    const steps = operations.length === 0 ? 0 : operations.length + 1;
    function paint(step) {
        const whole = step >= steps - 1;
        rows.forEach((row, index) => {
            show_element(row, whole || index <= step);
            row.classList.toggle("current", !whole && index === step);
        });
        if (answer !== null) {
            show_element(answer, whole);
        }
    }
    const step_label = (step) => step >= steps - 1 ? "every merge, and the answer"
        : `merge ${step}: the result's sum is ${operations[step].parity}, so ` +
          `M${operations[step].chosen} is merged`;
    return {elements, note: null,
            steps: steps > 1 ? {count: steps, label: step_label, show: paint} : null};
}
