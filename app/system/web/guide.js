// The teacher's guide, guida.html beside the page, which the web build
// makes from docs/guida-insegnanti.md.
'use strict';

addToLibrary({
    // Opens the guide in a new tab, the game left as it is in this one. The
    // player's press on the button is the gesture that lets a page open a tab.
    ombrastro_openGuide: () => {
        window.open(new URL('guida.html', document.baseURI).href, '_blank', 'noopener');
    },
});
