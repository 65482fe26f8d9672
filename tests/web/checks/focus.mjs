// The page's focus as a screen reader follows it: at the load, and at each
// change of window, it goes from one named control to the next, never by an
// element that a screen reader would say without a name (Qt's hidden text
// input, a button of no name), and the control that the next window chose
// has it before the window that this one replaces closes: a screen reader
// then says the new window's title, then its control. Played over and over,
// as a player does, with the pauses of a player between rounds.

import { CheckFailure, design, expect, pressKeys, titles, until, waitForNoWindow, waitForWindow } from '../lib.mjs';

// Records in the page each element that gets the page's focus, with its
// window's title, and each window of Qt's that goes from the page. Put in
// before the page's own scripts, so that the load is seen too.
function focusRecorder() {
    const log = [];
    window.__ombrastroFocus = log;
    const describe = (element) => {
        const window = element.closest?.('.qt-window');
        const tag = element.tagName.toLowerCase();
        const text = tag === 'input' || tag === 'textarea' ? '' : element.textContent.trim();
        return {
            window: window?.querySelector('.title-bar .window-name')?.textContent ?? null,
            windowId: window?.id ?? null,
            tag,
            name: (element.getAttribute('aria-label') ?? text).slice(0, 80),
            hidden: element.getAttribute('aria-hidden') === 'true',
            id: element.id || element.className || '',
        };
    };
    let watched = null;
    const watchClosings = () => {
        const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
        if (!root || root === watched)
            return;
        watched = root;
        root.addEventListener('focusin', record, true);
        // A window's title, as last seen: Qt may empty a window before it
        // takes it from the page.
        const titles = new Map();
        const title = (window) => window.querySelector('.title-bar .window-name')?.textContent || null;
        new MutationObserver((changes) => {
            for (const change of changes) {
                for (const node of change.removedNodes) {
                    // Gone, not moved within the screen.
                    if (node.classList?.contains('qt-window') && !node.isConnected)
                        log.push({ closed: title(node) ?? titles.get(node.id) ?? node.id, windowId: node.id });
                }
            }
            for (const window of root.querySelectorAll('.qt-window'))
                titles.set(window.id, title(window) ?? titles.get(window.id));
        }).observe(root, { childList: true, subtree: true, characterData: true });
    };
    // A move of the focus inside Qt's screen goes no further than the
    // screen's shadow root, which holds both ends: it is heard there.
    const seen = new WeakSet();
    const record = (event) => {
        if (seen.has(event))
            return;
        seen.add(event);
        log.push(describe(event.composedPath()[0]));
    };
    document.addEventListener('focusin', (event) => {
        watchClosings();
        record(event);
    }, true);
}

// Where the page's focus is now: the element inside Qt's screen that has it.
async function focusNow(page) {
    return page.evaluate(() => {
        const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
        const element = root?.activeElement ?? document.activeElement;
        if (!element)
            return null;
        const window = element.closest?.('.qt-window');
        const tag = element.tagName.toLowerCase();
        return {
            window: window?.querySelector('.title-bar .window-name')?.textContent ?? null,
            tag,
            name: element.getAttribute('aria-label') ?? (tag === 'input' ? '' : element.textContent.trim()),
        };
    });
}

const recorded = (page, from = 0) => page.evaluate((at) => (window.__ombrastroFocus ?? []).slice(at), from);

const said = (entry) => (entry.closed ? `(${entry.closed} closed)`
    : `${entry.tag}${entry.id ? ` (${entry.id})` : ''} "${entry.name}" in ${entry.window}`);

// A control a screen reader would say with no name: a text input or a button
// that has none. The waiting place in a window, an empty element, is no
// control and says nothing.
const unnamedControl = (entry) => !entry.closed && ['input', 'textarea', 'button'].includes(entry.tag) && !entry.name;

// The focus went from the window `from` to the control `name` of the window
// `to`: waits until `from` has gone and `to`'s control has the focus, then
// reads the record since `mark` for how it went. A window that the next
// replaces waits for the focus to be there before it closes; a message
// closes first, and its window has the focus back.
async function expectFocusMoved(page, mark, { from, to, name, tag = 'button', closesFirst = false }) {
    const wanted = (focus) => focus && focus.window === to && focus.tag === tag && focus.name === name;
    await until(`the page's focus on ${tag} "${name}" in "${to}", with "${from}" closed`, async () =>
        wanted(await focusNow(page)) && (await recorded(page, mark)).some((entry) => entry.closed === from), {
        seen: async () => `the focus on ${JSON.stringify(await focusNow(page))}; on the way: ${
            (await recorded(page, mark)).map(said).join(', ')}`,
    });
    const way = await recorded(page, mark);
    const told = () => way.map(said).join(', ');
    const reached = way.findIndex((entry) => !entry.closed && wanted(entry));
    const closed = way.findIndex((entry) => entry.closed === from);
    expect(reached >= 0 && (closesFirst || reached < closed),
        () => `"${from}" closed before "${name}" in "${to}" had the page's focus: ${told()}`);
    const unnamed = way.find(unnamedControl);
    expect(!unnamed, () => `the page's focus passed ${said(unnamed)}, which has no name: ${told()}`);
    // Once there, the focus stays.
    expect(way.slice(reached + 1).every((entry) => entry.closed || wanted(entry)),
        () => `the page's focus left "${name}" again: ${told()}`);
}

async function focusOn(page, { window, name, tag = 'button' }) {
    await until(`the page's focus on ${tag} "${name}" in "${window}"`, async () => {
        const focus = await focusNow(page);
        return focus && focus.window === window && focus.tag === tag && focus.name === name;
    }, { seen: async () => JSON.stringify(await focusNow(page)) });
}

// A player's pause between two rounds: none, a short one and a longer one
// in turn. The page's own timers (Qt's, the browser's) then fall at every
// point of a round.
const pauses = [0, 300, 800];
const pause = (round) => new Promise((resolve) => setTimeout(resolve, pauses[round % pauses.length]));

const startButton = "Gioca con le Parole interne al programma";

// Presses `key` and expects the focus to move as expectFocusMoved says.
async function pressFor(page, key, move) {
    const mark = (await recorded(page)).length;
    await pressKeys(page, key);
    await expectFocusMoved(page, mark, move);
}

// Back to the start window by "Menu", which comes after the 26 keys (and
// "Ancora", hidden during a game): from the first key, on by 26. Not back by
// Shift+Tab: WebKitGTK's driver presses Tab without its Shift.
async function backByMenu(page, title) {
    await pressKeys(page, ...Array(26).fill('Tab'));
    await focusOn(page, { window: title, name: 'Menu' });
    await pressFor(page, 'Space', { from: title, to: titles.inizio, name: startButton });
}

// Plays `count` rounds with a player's pause before each; a failure names
// its round.
async function inRounds(count, round) {
    for (let index = 0; index < count; ++index) {
        try {
            await pause(index);
            await round();
        } catch (error) {
            if (error instanceof CheckFailure)
                error.message = `round ${index + 1} of ${count}: ${error.message}`;
            throw error;
        }
    }
}

export function focusChecks(check, { expectedErrors }) {
    const rounds = 100;

    check('the page opens with its focus on the start window\'s first button, by no unnamed control', async ({ open }) => {
        const page = await open({ initScript: focusRecorder, expectedErrors });
        await waitForWindow(page, titles.inizio, { size: design.inizio.size });
        await focusOn(page, { window: titles.inizio, name: startButton });
        const way = await recorded(page);
        const unnamed = way.find(unnamedControl);
        expect(!unnamed, () => `at the load the page's focus passed ${said(unnamed)}, which has no name: ${
            way.map(said).join(', ')}`);
    });

    check(`${rounds} returns by "Menu" leave the page's focus on the start window's first button`, async ({ open }) => {
        const page = await open({ initScript: focusRecorder, expectedErrors });
        await focusOn(page, { window: titles.inizio, name: startButton });
        await inRounds(rounds, async () => {
            await pressFor(page, 'Space', { from: titles.inizio, to: titles.form1, name: 'Lettera A' });
            await backByMenu(page, titles.form1);
        });
        return `${rounds} rounds`;
    });

    check('the focus goes on to the next window\'s control from a closed message and from Inser, every time', async ({ open }) => {
        const page = await open({ initScript: focusRecorder, expectedErrors });
        await focusOn(page, { window: titles.inizio, name: startButton });
        const returns = 10;
        await inRounds(returns, async () => {
            // The word-file game on a site with no list: the example's
            // message over Form2, closed with Escape. Form2's keys go from
            // Z to A in the tab order, after "Ancora".
            await pressKeys(page, 'Tab');
            await focusOn(page, { window: titles.inizio, name: 'Gioca con le Parole che vuoi inserire tu' });
            await pressKeys(page, 'Space');
            await waitForWindow(page, titles.example);
            await waitForNoWindow(page, titles.inizio);
            await pressFor(page, 'Escape', { from: titles.example, to: titles.form2, name: 'Lettera Z', closesFirst: true });
            await backByMenu(page, titles.form2);

            // The companion's word: from Inser to Form3.
            await pressKeys(page, 'Tab', 'Tab');
            await focusOn(page, { window: titles.inizio, name: 'Gioca con una  una parola proposta da un compagno' });
            await pressFor(page, 'Space', { from: titles.inizio, to: titles.inser, name: 'Inserisci la Parola', tag: 'input' });
            await page.keyboard.type('cane');
            await pressKeys(page, 'Tab');
            await focusOn(page, { window: titles.inser, name: 'Vai' });
            await pressFor(page, 'Space', { from: titles.inser, to: titles.form3, name: 'Lettera A' });
            await backByMenu(page, titles.form3);
        });
        return `${returns} rounds`;
    });
}
