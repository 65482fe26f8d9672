// Qt's screen in the page: where its windows and their screen-reader views
// are, and the screen's own style. Every other script of the program finds
// Qt's elements through these functions.
'use strict';

addToLibrary({
    $OmbrastroScreen: {
        // The element that holds Qt's screen, once Qt has made it.
        host: () => document.querySelector('#qt-shadow-container'),

        // Its shadow root, where Qt's windows are.
        root: () => {
            const host = OmbrastroScreen.host();
            return (host && host.shadowRoot) || null;
        },

        // The element of the window that the program numbers `number`.
        window: (number) => {
            const root = OmbrastroScreen.root();
            return (number && root && root.getElementById(`qt-window-${number}`)) || null;
        },

        // A window's part of the screen-reader view.
        view: (window) => {
            return (window && window.querySelector('.qt-window-a11y-container')) || null;
        },
    },

    // The style of Qt's screen, which lives apart from the page's:
    // - Qt writes the windows' titles in a face few systems have, and the
    //   browser falls back on a serif one: the titles take the page's face.
    // - A window taller than the page (a long word-file message) must not
    //   move the screen when a control low in it takes the focus: WebKit
    //   would scroll the screen up, the window's title bar out of the page
    //   and every other window with it. The screen is clipped, never scrolled.
    // - Nor must a window's contents move: Qt's hidden text input follows
    //   the text cursor, and the cursor of a long list in "Le tue parole"
    //   lies below the window, so the browser scrolled the window's contents
    //   to show it, and clicks landed on other controls than those drawn.
    // - A tap on the screen between the windows is a tap too, as Qt makes it
    //   on the windows: no double-tap zoom (a pinch still zooms the page).
    // - The title of a window under another stays readable: Qt dims its whole
    //   title bar to a contrast that no reader can count on; the buttons stay
    //   dimmed, the title is a darker grey.
    ombrastro_styleScreen__deps: ['$OmbrastroScreen'],
    ombrastro_styleScreen: () => {
        const root = OmbrastroScreen.root();
        if (!root || root.getElementById('ombrastro-schermo'))
            return;
        const style = document.createElement('style');
        style.id = 'ombrastro-schermo';
        style.textContent = '.title-bar .window-name { font-family: "Liberation Sans", "DejaVu Sans", ' +
                            'Arial, Helvetica, sans-serif; font-size: 15px; }\n' +
                            '.qt-screen, .qt-window-contents { overflow: clip; }\n' +
                            '.qt-screen { touch-action: manipulation; }\n' +
                            '.qt-window.inactive .title-bar { opacity: 1; }\n' +
                            '.qt-window.inactive .title-bar .window-name { color: #505050; }\n' +
                            '.qt-window.inactive .title-bar .image-button { opacity: 0.35; }';
        root.appendChild(style);
    },

    // The program's icon in each window's title bar, sharp on any screen:
    // Qt draws it at the title bar's 10 pixels times the screen's pixel
    // ratio as Qt first saw it, which a phone's page, scaled to fit, makes
    // about 1, and the browser then shows those 11 pixels enlarged. The
    // page's 32-pixel icon takes its place, in every window, messages
    // included, as Qt makes their title bars or sets their icons.
    ombrastro_sharpenTitleIcons__deps: ['$OmbrastroScreen'],
    ombrastro_sharpenTitleIcons: () => {
        const root = OmbrastroScreen.root();
        if (!root || root.ombrastroIcons)
            return;
        const sharpen = () => {
            for (const icon of root.querySelectorAll('.title-bar > .image-button:first-child > img')) {
                if (!icon.src.endsWith('/ombrastro-32.png'))
                    icon.src = 'ombrastro-32.png';
            }
        };
        root.ombrastroIcons = new MutationObserver(sharpen);
        root.ombrastroIcons.observe(root, {subtree: true, childList: true, attributes: true, attributeFilter: ['src']});
        sharpen();
    },

    // A paste with nothing in it goes on to the page as any event does. Qt
    // takes every paste for itself, at the document, and stops the
    // browser's own handling of it, which is what a page that forbids
    // pasting does (Lighthouse says so of Qt's text input). A paste that
    // carries text still goes to Qt, which puts it into the focused control.
    ombrastro_passEmptyPastes: () => {
        window.addEventListener('paste', (event) => {
            if (!event.clipboardData)
                event.stopImmediatePropagation();
        }, true);
    },
});
