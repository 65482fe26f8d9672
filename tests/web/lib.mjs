// What the web checks share: helpers that read Qt's windows out of the page
// the way a player sees them (title bars, canvases) and the way a screen
// reader does (the accessibility elements), in whichever browser engine
// drives the page (engines.mjs); the page's server is server.mjs.
// Every wait polls a state until a deadline; none sleeps for a fixed time.

import fs from 'node:fs';
import { createRequire } from 'node:module';
import { checked } from './built.mjs';

// The test tools are installed outside the work tree (scripts/check-web puts
// them in the cache): require() finds them through NODE_PATH, which import does not read.
const require = createRequire(import.meta.url);
// axe-core, the accessibility audit, is put into the page when a check asks.
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

export const titles = {
    inizio: "Gioco dell'Ombrastro (Impostazioni)",
    form1: "Il Gioco dell' Ombrastro (Con parole del programma)",
    form2: 'Gioco dell\'Ombrastro (con parole da file "parole.txt")',
    form3: "Gioco dell'Ombrastro (Parola inserita dal compagno)",
    inser: 'Inserimento parola',
    example: 'Parole di esempio',
};

// Client sizes and control places from the windows' design (ui/
// gamewindowdesign.cpp, ui/inizio.cpp, ui/inser.cpp), in the window's own
// pixels.
export const design = {
    inizio: { size: [366, 341], command1: [16, 32, 113, 57], command2: [16, 136, 113, 57], command3: [16, 240, 113, 65] },
    form1: { size: [590, 297], keys: [96, 168], command27: [144, 240, 89, 25], command28: [264, 240, 89, 25] },
    form2: { size: [576, 289], keys: [88, 152], command27: [136, 224, 89, 25], command28: [264, 224, 89, 25] },
    form3: { size: [578, 289], keys: [88, 152], command27: [144, 224, 89, 25], command28: [280, 224, 89, 25] },
    inser: { size: [349, 188] },
};

// A letter key's rectangle: 17 pixels square, 24 apart in a row of 13, rows 32 apart.
export function keyRect(form, letter) {
    const index = letter.charCodeAt(0) - 65;
    const [x, y] = design[form].keys;
    return [x + 24 * (index % 13), y + 32 * Math.floor(index / 13), 17, 17];
}

// The checked page (scripts/web --checked) plays two to three times
// slower than the shipped one: every wait is three times as long for it.
export const slowness = checked ? 3 : 1;

export class CheckFailure extends Error {}

export function expect(condition, message) {
    if (!condition)
        throw new CheckFailure(typeof message === 'function' ? message() : message);
}

// Polls fn() until it returns a truthy value, which it returns, or throws
// once the deadline has passed, naming what was awaited and what was last seen.
export async function until(what, fn, { timeout: given = 20_000, seen } = {}) {
    const timeout = given * slowness;
    const deadline = Date.now() + timeout;
    let last;
    for (;;) {
        try {
            const value = await fn();
            if (value)
                return value;
            last = undefined;
        } catch (error) {
            if (error instanceof CheckFailure)
                throw error;
            last = error;
        }
        if (Date.now() > deadline) {
            let detail = '';
            if (seen) {
                try {
                    detail = `; seen: ${await seen()}`;
                } catch (error) {
                    detail = `; seen: (${error.message})`;
                }
            }
            if (last)
                detail += `; last error: ${last.message.split('\n')[0]}`;
            throw new CheckFailure(`timed out after ${timeout / 1000} s waiting for ${what}${detail}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
}

// ---------------------------------------------------------------------------
// The game's page

// Records each value the body's data-stato takes, from the page's first
// moment, in window.__statiVisti.
const recordStates = () => {
    window.__statiVisti = [];
    const note = () => {
        const state = document.body?.dataset.stato;
        if (state !== undefined && window.__statiVisti.at(-1) !== state)
            window.__statiVisti.push(state);
    };
    new MutationObserver(note).observe(document, {
        subtree: true, childList: true, attributes: true, attributeFilter: ['data-stato'],
    });
};

// Opens the page in a new page of the context and waits until the game runs.
// Console errors and uncaught exceptions are collected in page.problems;
// those that match one of options.expectedErrors (the failures the check
// provokes on purpose) are not.
export async function openGame(context, siteUrl, { expectedErrors = [], waitForGame = true } = {}) {
    const page = await context.newPage();
    page.problems = [];
    page.on('console', (message) => {
        if (message.type() !== 'error')
            return;
        const text = `${message.text()} (${message.location().url})`;
        if (!expectedErrors.some((pattern) => pattern.test(text)))
            page.problems.push(`console error: ${text}`);
    });
    page.on('pageerror', (error) => page.problems.push(`uncaught exception: ${error.message}`));
    page.on('crash', () => page.problems.push('the page crashed'));
    await page.addInitScript(recordStates);
    await page.goto(siteUrl, { waitUntil: 'domcontentloaded' });
    if (waitForGame)
        await waitForState(page, 'gioco', 90_000);
    return page;
}

export async function pageState(page) {
    return page.evaluate(() => document.body?.dataset.stato);
}

export async function waitForState(page, state, timeout = 20_000) {
    await until(`data-stato "${state}"`, async () => (await pageState(page)) === state, {
        timeout,
        seen: async () => `data-stato "${await pageState(page)}"; ${await page.evaluate(
            () => `#avanzamento "${document.getElementById('avanzamento')?.textContent?.trim() ?? ''}", ` +
                  `#errore "${document.getElementById('errore')?.textContent?.trim() ?? ''}"`)}${
            page.problems.length ? '; ' + page.problems.join('; ') : ''}`,
    });
}

// Every Qt window in the page's screen, in the order of the screen's
// elements: its title, whether it is shown, where its frame and its canvas
// lie in the page (CSS pixels), the canvas's own size in pixels, and its
// accessibility elements.
export async function qtWindows(page) {
    return page.evaluate(() => {
        const host = document.querySelector('#schermo #qt-shadow-container');
        const root = host?.shadowRoot;
        if (!root)
            return [];
        const box = (element) => {
            if (!element)
                return null;
            const r = element.getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height };
        };
        const text = (element) => {
            if (element.tagName === 'TEXTAREA')
                return element.value;
            if (element.tagName === 'INPUT')
                return element.value || element.textContent;
            return element.textContent;
        };
        return [...root.querySelectorAll('.qt-window')].map((window) => {
            const canvas = window.querySelector('.qt-window-canvas-container canvas');
            const titleBar = window.querySelector('.title-bar');
            const style = getComputedStyle(window);
            const a11y = window.querySelector('.qt-window-a11y-container');
            return {
                id: window.id,
                title: window.querySelector('.title-bar .window-name')?.innerText ?? null,
                // A window that the next one replaces waits unseen (opacity
                // 0) until the next one has the focus: not shown.
                shown: style.display !== 'none' && style.visibility !== 'hidden' && style.opacity !== '0' &&
                    window.isConnected,
                zIndex: Number(style.zIndex) || 0,
                active: !window.classList.contains('inactive'),
                frame: box(window),
                titleBar: titleBar && getComputedStyle(titleBar).display !== 'none' ? box(titleBar) : null,
                canvas: box(canvas),
                canvasPixels: canvas ? [canvas.width, canvas.height] : null,
                a11y: a11y ? [...a11y.querySelectorAll('*')].map((element) => ({
                    tag: element.tagName.toLowerCase(),
                    id: element.id,
                    className: element.getAttribute('class') ?? '',
                    role: element.getAttribute('role') ?? '',
                    readOnly: Boolean(element.readOnly) || element.getAttribute('aria-readonly') === 'true',
                    // Where the element lies on the page: over its control.
                    rect: box(element),
                    text: (text(element) ?? '').trim(),
                    name: element.getAttribute('name') ?? element.getAttribute('aria-label') ?? '',
                    description: element.getAttribute('aria-description') ?? '',
                    // Hidden from a screen reader: by Qt, or by the page,
                    // which shows Qt's text boxes as paragraphs.
                    hidden: element.getAttribute('aria-hidden') === 'true' || element.hidden || element.inert,
                    // Where it lies on the page, where a screen reader
                    // explored by touch finds it.
                    box: box(element),
                })) : [],
            };
        });
    });
}

export async function shownWindows(page) {
    return (await qtWindows(page)).filter((window) => window.shown);
}

export function describeWindows(windows) {
    if (!windows.length)
        return 'no Qt window';
    return windows.map((w) => `"${w.title}"${w.shown ? '' : ' (hidden)'} ${
        w.canvas ? `${Math.round(w.canvas.width)}x${Math.round(w.canvas.height)}` : 'no canvas'}`).join(', ');
}

// The shown windows with exactly this title; a window and a message over it
// share their title, so `size` ([w, h] in CSS pixels) can tell them apart.
export async function windowsByTitle(page, title, { size } = {}) {
    return (await shownWindows(page)).filter((w) => w.title === title &&
        (!size || (w.canvas && near(w.canvas.width, size[0]) && near(w.canvas.height, size[1]))));
}

export async function windowByTitle(page, title, options = {}) {
    return (await windowsByTitle(page, title, options))[0] ?? null;
}

// Waits until a window with this title (and size) is shown and drawn; returns it.
export async function waitForWindow(page, title, { size, timeout = 20_000 } = {}) {
    return until(`the window "${title}"${size ? ` (${size.join('x')})` : ''}`, async () => {
        const window = await windowByTitle(page, title, { size });
        return window && window.canvas && window.canvas.width > 0 ? window : null;
    }, { timeout, seen: async () => describeWindows(await shownWindows(page)) });
}

export async function waitForNoWindow(page, title, { size, timeout = 20_000 } = {}) {
    await until(`the window "${title}" to close`, async () => !(await windowByTitle(page, title, { size })),
        { timeout, seen: async () => describeWindows(await shownWindows(page)) });
}

export function near(a, b, tolerance = 0.51) {
    return Math.abs(a - b) <= tolerance;
}

// Where a point of a window's client area (in the window's own pixels) lies
// in the page, however the page scales the window: in the coordinates that
// the mouse and the touch screen take.
export async function pagePoint(page, window, form, x, y) {
    const box = await page.evaluate((id) => {
        const canvas = document.querySelector('#schermo #qt-shadow-container')?.shadowRoot
            ?.querySelector(`#${id} .qt-window-canvas-container canvas`);
        const r = canvas?.getBoundingClientRect();
        return r ? { x: r.x, y: r.y, width: r.width, height: r.height } : null;
    }, window.id);
    if (!box)
        throw new CheckFailure(`the window "${window.title}" has no canvas on the page`);
    const [width, height] = design[form].size;
    return { x: box.x + (x * box.width) / width, y: box.y + (y * box.height) / height };
}

export async function centre(page, window, form, [x, y, w, h]) {
    return pagePoint(page, window, form, x + w / 2, y + h / 2);
}

export async function clickAt(page, window, form, rect) {
    const point = await centre(page, window, form, rect);
    await page.mouse.click(point.x, point.y);
}

// A tap at the middle of a rectangle of the page ({ x, y, width, height },
// as an accessibility element's rect): the touch screen's in a context with
// one (page.touch, set by whoever opened the page), a click elsewhere.
export async function tapOver(page, rect) {
    const [x, y] = [rect.x + rect.width / 2, rect.y + rect.height / 2];
    if (page.touch)
        await page.touchscreen.tap(x, y);
    else
        await page.mouse.click(x, y);
}

// The accessibility element of a window whose text (the name Qt gives it)
// is exactly this, or starts with this and ": " (a text box gives its name
// and then what it shows).
export function a11yElement(window, name) {
    return window.a11y.find((e) => e.text === name || e.text.startsWith(`${name}: `)) ?? null;
}

// axe-core's audit of the page as it is now, Qt's windows (in their shadow
// root) included: fails with what it finds critical or serious, naming the
// state of the page that was audited.
export async function expectAccessible(page, state) {
    if (!(await page.evaluate(() => typeof window.axe === 'object')))
        await page.evaluate(axeSource);
    const violations = await page.evaluate(async () =>
        (await window.axe.run(document, { resultTypes: ['violations'] })).violations
            .filter((v) => v.impact === 'critical' || v.impact === 'serious')
            .map((v) => `${v.impact} ${v.id} (${v.help}): ${v.nodes.slice(0, 3).map((n) => n.html.slice(0, 100)).join(' | ')}`));
    expect(violations.length === 0, `axe-core, ${state}: ${violations.join('; ')}`);
}

export function shownA11y(window, name) {
    const element = a11yElement(window, name);
    return element && !element.hidden ? element : null;
}

// What the box "Parola da indovinare" shows: the masked word.
export function maskOf(window) {
    const box = a11yElement(window, 'Parola da indovinare');
    if (!box)
        return null;
    const match = /^Parola da indovinare: ?(.*)$/su.exec(box.text);
    return match ? match[1].trim() : null;
}

export async function announcement(page) {
    return page.evaluate(() => document.getElementById('annuncio')?.textContent?.trim() ?? null);
}

// The page's element that has the keyboard focus: with a Qt window active it
// is Qt's hidden text input, which passes the keys on to the focused control.
export async function pageFocus(page) {
    return page.evaluate(() => {
        const element = document.activeElement;
        return element ? `<${element.tagName.toLowerCase()}${element.id ? `#${element.id}` : ''}>` : 'none';
    });
}

// Presses keys one after the other, each a whole press and release.
export async function pressKeys(page, ...keys) {
    for (const key of keys)
        await page.keyboard.press(key);
}

// The middle of the last element that matches a selector, in the page or
// in Qt's windows (its shadow root), in the page's coordinates; null if it
// is not there or not shown.
async function middleOf(page, selector) {
    return page.evaluate((selector) => {
        const inPage = [...document.querySelectorAll(selector)];
        const inQt = [...(document.querySelector('#schermo #qt-shadow-container')?.shadowRoot?.querySelectorAll(selector) ?? [])];
        const element = [...inPage, ...inQt].at(-1);
        const r = element?.getBoundingClientRect();
        return r && r.width > 0 && r.height > 0 ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;
    }, selector);
}

// Whether an element of the page is shown: there, with a size, and not hidden by its style.
export async function isShown(page, selector) {
    return page.evaluate((selector) => {
        const element = document.querySelector(selector);
        if (!element || !element.isConnected)
            return false;
        const r = element.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && getComputedStyle(element).visibility !== 'hidden';
    }, selector);
}

// A click with the mouse in the middle of the last element that matches a
// selector (see middleOf), as a player's, once the element stays where it
// is: a window that has just appeared may still be moved into its place.
export async function clickElement(page, selector) {
    let last = null;
    const point = await until(`"${selector}" to be shown and still`, async () => {
        const now = await middleOf(page, selector);
        const still = now && last && now.x === last.x && now.y === last.y;
        last = now;
        return still ? now : null;
    }, { timeout: 5_000 });
    await page.mouse.click(point.x, point.y);
}

// The close box of a window: the last image button of its title bar.
export async function pressCloseBox(page, window) {
    await clickElement(page, `#${window.id} .title-bar .image-button`);
}

// The words of a word file as the reader takes them: an item ends at a line
// end or a comma, trimmed, in capitals (enough for the example's plain list).
export function wordsOf(text) {
    return text.replace(/^\uFEFF/u, '').split(/\r\n|\r|\n|,/u)
        .map((item) => item.trim().toLocaleUpperCase('it'))
        .filter((item) => item.length >= 2);
}

export function maskFits(mask, word) {
    const m = [...mask];
    const w = [...word];
    return m.length === w.length && m.every((c, i) => c === '-' || c === w[i]) &&
        m[0] === w[0] && m.at(-1) === w.at(-1);
}

// Presses a button of a window through its accessibility element, as a
// screen reader's user does.
export async function pressButton(page, window, caption) {
    const pressed = await page.evaluate(({ id, caption }) => {
        const root = document.querySelector('#schermo #qt-shadow-container').shadowRoot;
        const button = [...root.querySelectorAll(`#${id} .qt-window-a11y-container button`)]
            .find((element) => element.textContent.trim() === caption);
        button?.click();
        return Boolean(button);
    }, { id: window.id, caption });
    expect(pressed, `the window "${window.title}" has no button "${caption}"`);
}
