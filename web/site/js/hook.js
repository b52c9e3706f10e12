// What the page tells the browser test, and anyone looking at it from the
// console: the page writes here and never reads anything back, so nothing
// the page does depends on what a test sets.
export const hook = {runs: 0, shown_programs: [], choosing: 0, last: null, last_input: null,
                     last_picture: null};
window.playground = hook;
