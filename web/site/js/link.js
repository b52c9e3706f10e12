// The page's address: it follows the program and input shown, a link opened
// restores them, and Copy link copies the link of what the page shows. A
// link that cannot be read says what is wrong with it, and that message and
// the address stay as they are until the user changes something.
import {hash_of, read_address} from "./address.js";
import {hook} from "./hook.js";

// page: {program(): the registry's entry shown, bytes(), holds(bytes), ready():
// the ready input shown unchanged (0 the example) or null, counts: program ->
// number of ready inputs, restore(state): shows what a link asks for and
// returns the sentence for what it shows instead of a broken part}.
export function make_link(ui, page) {
    let pending = null;
    let standing = false;  // a message about the opened link stands

    function note(text, problem = false) {
        ui.link_note.textContent = text;
        ui.link_note.classList.toggle("problem", problem);
    }

    // Writes the address of what the page shows; the link, or null when the
    // page changed while the input was being compressed.
    async function write() {
        const program = page.program(), bytes = page.bytes(), ready = page.ready();
        const address = await hash_of(program.name, bytes, ready);
        if (page.program() !== program || !page.holds(bytes) || page.ready() !== ready) {
            return null;
        }
        history.replaceState(null, "", `${location.pathname}#${address.hash}`);
        hook.address = {hash: address.hash, fits: address.fits};
        note(address.fits ? "The address holds this program and input."
            : `This input is too long for a link (${address.why}): the address holds the ` +
              "program only.");
        return {url: location.href, fits: address.fits};
    }

    // The program or input shown changed; `user` when the user changed it.
    function follow(user) {
        if (standing && !user) {
            return;
        }
        standing = false;
        clearTimeout(pending);
        pending = setTimeout(() => void write(), 150);
    }

    async function copy() {
        clearTimeout(pending);
        standing = false;
        let link = null;
        while (link === null) {
            link = await write();
        }
        try {
            await navigator.clipboard.writeText(link.url);
            hook.copied = link.url;
            note(link.fits ? "Link copied." : "Link copied, with the program only: the input " +
                                              "is too long for a link.");
        } catch {
            note("Copy the address from the address bar: it holds this program and input.");
        }
    }

    // Shows what the address asks for; false when it asks for nothing.
    async function restore(hash) {
        const state = await read_address(hash, page.counts);
        if (state.program === null && state.problem === null) {
            return false;
        }
        standing = state.problem !== null;
        const instead = await page.restore(state);
        if (state.problem !== null) {
            note(`${state.problem} ${instead}`, true);
        }
        return true;
    }

    return {follow, copy, restore};
}
