// The screen reader's view of Qt's windows: turned on for the player, each
// window named and made fit to be read in order, in browse mode too.
'use strict';

addToLibrary({
    // Qt lets a screen reader see the windows only once the player has
    // pressed a hidden button in each window's screen-reader view; the game
    // presses it for them (Module.ombrastroTurnOnView(), screenreader.cpp,
    // with ombrastro_pressViewButtons). It is pressed from the page's own
    // turn of events, not from inside the program's call, once the first
    // window has been drawn.
    ombrastro_turnOnScreenReaderView: () => {
        requestAnimationFrame(() => setTimeout(() => Module.ombrastroTurnOnView(), 0));
    },

    ombrastro_pressViewButtons__deps: ['$OmbrastroScreen'],
    ombrastro_pressViewButtons: () => {
        const root = OmbrastroScreen.root();
        if (!root)
            return;
        for (const button of root.querySelectorAll('button.hidden-visually-read-by-screen-reader'))
            button.click();
    },

    // Puts the element of a control over it: at (x, y), width x height in
    // its window's own pixels, where its window's part of the view lies
    // over the window's client area. The element is found as the page's
    // focus finds it (pagefocus.js); one not made yet is left to Qt.
    ombrastro_placeViewElement__deps: ['$OmbrastroScreen', '$OmbrastroFocus', '$UTF8ToString'],
    ombrastro_placeViewElement: (number, id, classId, name, x, y, width, height) => {
        const window = OmbrastroScreen.window(number);
        if (!window)
            return;
        const wanted = UTF8ToString(id);
        const byClass = UTF8ToString(classId);
        const named = UTF8ToString(name);
        const elements = [...window.querySelectorAll('.qt-window-a11y-container > *')];
        // Qt names an element once, by the names its control and the
        // control's window had then: a message box named after its elements
        // were made keeps them under its class's name, and a button made
        // before it had a parent under its own class alone. The path below
        // the window tells them apart, else the class and the name.
        const below = (id) => id.split('.').slice(2).join('.');
        const last = (id) => id.split('.').pop();
        const alike = elements.filter((candidate) => below(candidate.id) === below(wanted));
        const element = elements.find((candidate) => candidate.id === wanted) ||
                        (byClass !== wanted && elements.find((candidate) => candidate.id === byClass &&
                                                                            candidate.textContent === named)) ||
                        (alike.length === 1 ? alike[0] : alike.find((candidate) => candidate.textContent === named)) ||
                        (named && elements.find((candidate) => last(candidate.id) === last(byClass) &&
                                                               candidate.textContent === named));
        if (!element)
            return;
        const style = element.style;
        for (const [property, value] of [['left', x], ['top', y], ['width', width], ['height', height]]) {
            if (style[property] !== `${value}px`)
                style[property] = `${value}px`;
        }
        // The text input that types for this control follows it.
        const input = OmbrastroFocus.input;
        if (input && input.ombrastroOver === element.id && input.parentNode === element.parentNode)
            OmbrastroFocus.overControl(input, element);
    },

    // What Qt's view shows a screen reader, made fit to be read in order, by
    // browse mode too: a text that a box shows is a paragraph in the box's
    // place, not a text field with no name; Qt's own text fields stand aside
    // for the page's text input, which takes the typing; a window's own
    // element is the heading that gives its title, at the window's top. Kept
    // up as Qt changes its view.
    ombrastro_tidyViewOnce__deps: ['$OmbrastroScreen', '$OmbrastroTidy'],
    ombrastro_tidyViewOnce: () => {
        const root = OmbrastroScreen.root();
        if (!root || root.ombrastroTidy)
            return;
        root.ombrastroTidy = true;
        const style = document.createElement('style');
        style.textContent = '.qt-window-a11y-container > .ombrastro-titolo { height: 1px !important; overflow: hidden; }';
        root.appendChild(style);
        const tidy = () => OmbrastroTidy.all(root);
        new MutationObserver(tidy).observe(root, {
            subtree: true, childList: true, characterData: true,
            attributes: true, attributeFilter: ['aria-hidden', 'style', 'data-titolo'],
        });
        tidy();
    },

    $OmbrastroTidy: {
        all: (root) => {
            for (const window of root.querySelectorAll('.qt-window'))
                OmbrastroTidy.window(window);
            for (const view of root.querySelectorAll('.qt-window-a11y-container[data-titolo]'))
                OmbrastroTidy.heading(root, view);
            for (const field of root.querySelectorAll('.qt-window-a11y-container > textarea, ' +
                                                      '.qt-window-a11y-container > input[id]'))
                OmbrastroTidy.field(field);
        },

        // Every window, the game's and the messages, is a dialog named with
        // its title. Of its frame only the title is read, as the line before
        // the window's own: the title bar's pictures and buttons are left out.
        window: (window) => {
            const bar = window.querySelector('.title-bar');
            for (const part of bar ? bar.children : []) {
                if (!part.classList.contains('window-name') && part.getAttribute('aria-hidden') !== 'true')
                    part.setAttribute('aria-hidden', 'true');
            }
            const view = window.querySelector('.qt-window-a11y-container');
            const title = bar && bar.querySelector('.window-name');
            if (!view || !title)
                return;
            // A message is an alert, which the screen reader reads whole as
            // it opens: its title, then its text.
            const text = view.querySelector(':scope > [id$=".qt_msgbox_label"]');
            const role = text ? 'alertdialog' : 'dialog';
            if (view.getAttribute('role') !== role)
                view.setAttribute('role', role);
            if (title.textContent && view.getAttribute('aria-label') !== title.textContent)
                view.setAttribute('aria-label', title.textContent);
            if (text && view.getAttribute('aria-describedby') !== `${text.id}-testo`)
                view.setAttribute('aria-describedby', `${text.id}-testo`);
        },

        // The window's own element (see ombrastro_markViewWindow) is the
        // heading that gives its title.
        heading: (root, view) => {
            const own = root.getElementById(view.dataset.titolo);
            if (own && own.parentNode === view && !own.classList.contains('ombrastro-titolo')) {
                own.setAttribute('role', 'heading');
                own.setAttribute('aria-level', '1');
                own.classList.add('ombrastro-titolo');
            }
        },

        // Qt's text fields are out of reach; a text area, the text that a
        // box shows, is followed by a paragraph that shows it to the reader.
        field: (field) => {
            field.inert = true;
            if (field.tagName !== 'TEXTAREA')
                return;
            let shown = field.ombrastroShown;
            if (!shown) {
                shown = field.ombrastroShown = document.createElement('p');
                shown.className = 'ombrastro-testo';
                if (field.id)
                    shown.id = `${field.id}-testo`;
            }
            if (shown.previousSibling !== field)
                field.after(shown);
            if (shown.textContent !== field.value)
                shown.textContent = field.value;
            if (shown.style.cssText !== field.style.cssText)
                shown.style.cssText = field.style.cssText;
            const hidden = field.getAttribute('aria-hidden') === 'true';
            if (shown.hidden !== hidden)
                shown.hidden = hidden;
        },
    },

    // The game as one application in the page, which keeps a screen reader
    // in its focus mode, where the keys go to the game; and the element of a
    // window of the game that becomes the window's heading.
    ombrastro_markViewWindow__deps: ['$OmbrastroScreen', '$UTF8ToString'],
    ombrastro_markViewWindow: (number, id) => {
        const host = OmbrastroScreen.host();
        const window = OmbrastroScreen.window(number);
        if (!window)
            return;
        host.setAttribute('role', 'application');
        host.setAttribute('aria-roledescription', 'gioco');
        host.setAttribute('aria-label', document.title);
        const view = OmbrastroScreen.view(window);
        if (view)
            view.dataset.titolo = UTF8ToString(id);
    },
});
