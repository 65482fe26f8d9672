// The design the page chose for its windows (pagina.js, data-disegno): the
// touch design on a touch screen (a coarse primary pointer) or on a screen
// too small for the design's windows, else the design's own.
'use strict';

addToLibrary({
    // Whether the page has the touch design now; each later change is told
    // to Module.ombrastroPointerChanged(), as a tablet takes or leaves its
    // keyboard and touchpad, or a browser's window is made narrower.
    ombrastro_followPointer: () => {
        const body = document.body;
        const touch = () => body.dataset.disegno === 'tocco';
        let told = touch();
        new MutationObserver(() => {
            if (touch() !== told) {
                told = touch();
                Module.ombrastroPointerChanged(told);
            }
        }).observe(body, { attributes: true, attributeFilter: ['data-disegno'] });
        return told ? 1 : 0;
    },
});
