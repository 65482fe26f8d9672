// The page's live region, #annuncio, which reads the game's news: each
// guess's result and the end of a game.
'use strict';

addToLibrary({
    ombrastro_speak__deps: ['$UTF8ToString'],
    ombrastro_speak: (text) => {
        const region = document.getElementById('annuncio');
        if (!region)
            return;
        // Emptied first, so that the same news twice is read twice.
        region.textContent = '';
        const news = UTF8ToString(text);
        setTimeout(() => {
            region.textContent = news;
        }, 50);
    },
});
