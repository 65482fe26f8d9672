// The page's focus, moved along with the game's: to the element of Qt's
// screen-reader view that stands for the focused control, to Qt's text
// input while a control that takes typing has the focus, or to a waiting
// place in the window. pagefocus.cpp says when.
'use strict';

addToLibrary({
    $OmbrastroFocus: {
        // Each placing of the focus counts up; a placing still waiting for
        // its element gives up once a later one has begun.
        turn: 0,
        // Whether windows wait to close once the focus is on the control
        // that the next window chose (ombrastro_armCloseLeft).
        leaving: false,
        // Whether a control that takes typing has the game's focus.
        typing: false,
        // The number of the window that has the game's focus.
        window: 0,
        // Qt's hidden text input, once found.
        input: null,

        // Called each time the page has placed its focus: once it is on the
        // control that the next window chose, the windows that it replaces
        // close, two frames later, when the browser has told the screen
        // reader of the focus.
        placed: () => {
            if (!OmbrastroFocus.leaving)
                return;
            OmbrastroFocus.leaving = false;
            requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => Module.ombrastroCloseLeft(), 0)));
        },

        // Where the page's focus waits in a window's part of the view while
        // the window itself holds the game's focus: an empty element, of
        // which the screen reader has nothing to say.
        waitIn: (view) => {
            let place = view.querySelector(':scope > .ombrastro-attesa');
            if (!place) {
                place = document.createElement('div');
                place.className = 'ombrastro-attesa';
                place.tabIndex = -1;
                view.appendChild(place);
            }
            return place;
        },

        // Where the page's focus waits while nothing of Qt's screen has it
        // and the focused control's element is not there yet (as the page
        // starts, or as a message closes): in the window of the game's
        // focus, or else the active window, where the keys reach the game,
        // and of which a screen reader says the title. Null with no window
        // shown, when there is nothing to press yet.
        waitingPlace: () => {
            const root = OmbrastroScreen.root();
            const shown = (window) => window && window.style.display !== 'none' && window.style.opacity !== '0';
            let window = OmbrastroScreen.window(OmbrastroFocus.window);
            if (!shown(window) && root)
                window = [...root.querySelectorAll('.qt-window:not(.inactive)')].filter(shown).pop();
            const view = shown(window) && OmbrastroScreen.view(window);
            return view ? OmbrastroFocus.waitIn(view) : null;
        },

        // Whether nothing of Qt's screen has the page's focus.
        nothingFocused: () => {
            const root = OmbrastroScreen.root();
            const active = root && root.activeElement;
            return !active || !active.isConnected;
        },

        // The element of the view that stands for a control, among those of
        // its window: the one with its id; for a control named only after
        // Qt's view made its element (it or a window around it), which then
        // has another id, the one that bears its name. Only its own window
        // counts: a window that it replaces, still waiting to close, has
        // elements of the same ids when it is the same kind of window (the
        // start window left for Form1 and back).
        elementOf: (number, wanted, byClass, named) => {
            const window = OmbrastroScreen.window(number);
            const elements = window ? [...window.querySelectorAll('.qt-window-a11y-container > *')] : [];
            return elements.find((candidate) => candidate.id === wanted) ||
                elements.find((candidate) => candidate.id === byClass && candidate.textContent === named) ||
                (named && elements.find((candidate) => candidate.textContent === named &&
                                                       candidate.getAttribute('aria-hidden') !== 'true')) ||
                null;
        },

        // Puts the text input over the element of the control it types for.
        overControl: (input, element) => {
            if (!input || !element)
                return;
            for (const property of ['left', 'top', 'width', 'height']) {
                if (input.style[property] !== element.style[property])
                    input.style[property] = element.style[property];
            }
        },

        // Qt's hidden text input, found once, with its keys kept to Qt's own
        // handling of it, as they are from the page.
        textInput: () => {
            if (OmbrastroFocus.input)
                return OmbrastroFocus.input;
            const input = [...document.body.children].find(
                (element) => element.tagName === 'INPUT' && element['data-qinputcontext'] !== undefined);
            if (!input)
                return null;
            OmbrastroFocus.input = input;
            const keepKeys = (event) => event.stopPropagation();
            input.addEventListener('keydown', keepKeys);
            input.addEventListener('keyup', keepKeys);
            // Qt gives it the focus at each move of the game's focus. Unless a
            // control that takes typing has it, the page's focus stays where
            // it is while that is an element of a window shown, on its way to
            // the control's element, and waits in the game's window while
            // nothing of the screen has it: a screen reader hears no text
            // input, of no name, on the way.
            input.focus = function (options) {
                if (OmbrastroFocus.typing || input.matches(':focus')) {
                    HTMLElement.prototype.focus.call(this, options);
                    return;
                }
                const place = OmbrastroFocus.nothingFocused() && OmbrastroFocus.waitingPlace();
                if (place)
                    place.focus({preventScroll: true});
            };
            return input;
        },
    },
    $OmbrastroFocus__deps: ['$OmbrastroScreen'],

    // Qt makes a window's picture editable, for the clipboard's events, and
    // gives it the page's focus as the window shows. It then had a text
    // caret, which a screen reader followed into the new window before the
    // focus reached a control, and so never said the window's title; or it
    // said the picture itself. The game's typing and pasting go through the
    // page's text input, and the page's focus to the controls' elements: the
    // picture is neither editable nor focusable. Set before the first window
    // is made.
    ombrastro_keepPicturesUneditable: () => {
        const editable = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'contentEditable');
        Object.defineProperty(HTMLCanvasElement.prototype, 'contentEditable', {
            configurable: true,
            get() {
                return editable.get.call(this);
            },
            set(value) {
                if (!this.classList.contains('qt-window-content'))
                    editable.set.call(this, value);
            },
        });
    },

    // The page's focus to the element of the view with this id, once it is
    // there and shown: a window's elements come a moment after the window.
    // Only the latest call counts.
    ombrastro_focusViewElement__deps: ['$OmbrastroFocus', '$OmbrastroScreen', '$UTF8ToString'],
    ombrastro_focusViewElement: (number, id, classId, name) => {
        const wanted = UTF8ToString(id);
        const byClass = UTF8ToString(classId);
        const named = UTF8ToString(name);
        const turn = ++OmbrastroFocus.turn;
        OmbrastroFocus.window = number;
        let tries = 0;
        const attempt = () => {
            if (turn !== OmbrastroFocus.turn)
                return;
            const element = OmbrastroFocus.elementOf(number, wanted, byClass, named);
            if (element && element.getAttribute('aria-hidden') !== 'true') {
                // While the window itself holds the game's focus (during a
                // key lock) the page's waits in the window.
                const view = element.closest('.qt-window-a11y-container');
                const target = element.matches('button, input, textarea') ? element : view && OmbrastroFocus.waitIn(view);
                if (target && target !== OmbrastroScreen.root().activeElement)
                    target.focus({preventScroll: true});
                OmbrastroFocus.placed();
                return;
            }
            // Meanwhile the focus waits in the window, should it be nowhere.
            const place = OmbrastroFocus.nothingFocused() && OmbrastroFocus.waitingPlace();
            if (place)
                place.focus({preventScroll: true});
            if (++tries < 30)
                requestAnimationFrame(attempt);
        };
        attempt();
    },

    // Qt's hidden text input, which takes what the player types. While a
    // control that takes typing has the focus it stands in that control's
    // window, in the window's part of the view, named after the control, so
    // that the screen reader hears it there; its keys then go no further
    // than Qt's own handling of the input, as they do from the page.
    // Otherwise it waits in the page, hidden from the screen reader. It
    // holds the control's `text`, which Qt does not put there: else the
    // screen reader would say what the last control held. It lies over the
    // control's own element (`over`), where a screen reader explored by
    // touch finds the control.
    ombrastro_placeTextInput__deps: ['$OmbrastroFocus', '$OmbrastroScreen', '$UTF8ToString'],
    ombrastro_placeTextInput: (number, label, description, text, over) => {
        ++OmbrastroFocus.turn;
        const input = OmbrastroFocus.textInput();
        if (!input)
            return;
        const root = OmbrastroScreen.root();
        const view = OmbrastroScreen.view(OmbrastroScreen.window(number));
        OmbrastroFocus.typing = Boolean(view);
        // Named before it moves, so that it is never heard without its name.
        const holds = view ? UTF8ToString(text) : '';
        if (input.value !== holds)
            input.value = holds;
        input.ombrastroOver = view ? UTF8ToString(over) : '';
        if (view) {
            OmbrastroFocus.window = number;
            OmbrastroFocus.overControl(input, view.querySelector(`:scope > [id="${CSS.escape(input.ombrastroOver)}"]`));
            input.setAttribute('aria-label', UTF8ToString(label));
            const more = UTF8ToString(description);
            if (more)
                input.setAttribute('aria-description', more);
            else
                input.removeAttribute('aria-description');
            input.removeAttribute('aria-hidden');
            input.removeAttribute('tabindex');
        } else {
            input.removeAttribute('aria-label');
            input.removeAttribute('aria-description');
            input.setAttribute('aria-hidden', 'true');
            input.setAttribute('tabindex', '-1');
        }
        const place = view || document.body;
        if (input.parentNode !== place) {
            const focused = document.activeElement === input || (root && root.activeElement === input);
            place.appendChild(input);
            // Back in the page it keeps no focus: that waits in the window
            // until the focused control's element has it.
            const waiting = !view && focused && OmbrastroFocus.waitingPlace();
            if (view)
                HTMLElement.prototype.focus.call(input, {preventScroll: true});
            else if (waiting)
                waiting.focus({preventScroll: true});
        }
        if (view)
            OmbrastroFocus.placed();
    },

    // A window that the next one replaces, while it waits to close: unseen,
    // and out of the way of the pointer; the page's focus leaves it for the
    // next window's control.
    ombrastro_setWindowAside__deps: ['$OmbrastroScreen'],
    ombrastro_setWindowAside: (number) => {
        const window = OmbrastroScreen.window(number);
        if (window) {
            window.style.opacity = '0';
            window.style.pointerEvents = 'none';
        }
    },

    ombrastro_armCloseLeft__deps: ['$OmbrastroFocus'],
    ombrastro_armCloseLeft: () => {
        OmbrastroFocus.leaving = true;
    },
});
