// The page's pointer, which chooses the windows' design: a finger's
// (coarse) or a mouse's (fine).
'use strict';

addToLibrary({
    // Whether the browser's primary pointer is coarse now; each later change
    // is told to Module.ombrastroPointerChanged(), as a tablet takes or
    // leaves its keyboard and touchpad.
    ombrastro_followPointer: () => {
        const coarse = window.matchMedia('(pointer: coarse)');
        coarse.addEventListener('change', (event) => Module.ombrastroPointerChanged(event.matches));
        return coarse.matches ? 1 : 0;
    },
});
