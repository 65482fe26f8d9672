// The events that tell the page around the game (dist/web/pagina.js)
// about the windows.
'use strict';

addToLibrary({
    // "ombrastro-finestra" (a window is shown) and "ombrastro-fine" (none is
    // left).
    ombrastro_tellPage__deps: ['$UTF8ToString'],
    ombrastro_tellPage: (event) => {
        document.dispatchEvent(new CustomEvent(UTF8ToString(event)));
    },
});
