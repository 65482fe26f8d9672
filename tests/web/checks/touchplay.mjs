// What the touch design's checks (touch.mjs) and the screenshots of docs/web.md
// (../touch-screenshots.mjs) play it with: the devices, the windows as the
// page shows them, the faults of a window against the touch design's sizes,
// and taps where the screen reader's elements lie.

import {
    CheckFailure, a11yElement, announcement, expect, expectAccessible, maskOf, shownA11y, shownWindows, tapOver,
    titles, until, windowByTitle,
} from '../lib.mjs';
import { waitForGuessResult } from './play.mjs';

// Sizes of the touch design, from the platforms' guides (ui/common/
// screendesign.h): a control at least 44 x 44 CSS pixels; body text at
// least 16 pixels, whose capitals stand at least 0.7 of it tall in the
// game's fonts, so 11 pixels of ink.
export const touchTarget = 44;
const bodyPixels = 16;
const capitalsOfFont = 0.7;
// A window fills at least this part of the screen's width or height.
const filling = 0.9;

// Chromium's emulation of the devices a pupil carries.
export const touchDevices = {
    phone: { label: 'a phone upright (390×844)', viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
    smallPhone: { label: 'a small phone upright (360×740)', viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
    phoneSide: { label: 'a phone on its side (844×390)', viewport: { width: 844, height: 390 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
    tablet: { label: 'a tablet upright (810×1080)', viewport: { width: 810, height: 1080 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    tabletSide: { label: 'a tablet on its side (1080×810)', viewport: { width: 1080, height: 810 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
};

// A browser's window of a phone's size, with a mouse: the small screen
// alone chooses the touch design.
export const phoneWindow = { label: 'a window of a phone\'s size (390×844)', viewport: { width: 390, height: 844 } };

// The device a check plays on in this engine: the emulated phone where the
// engine emulates one, else the window of a phone's size.
export function phoneOf(engineName) {
    return engineName === 'chromium' ? touchDevices.phone : phoneWindow;
}

// Opens the game in a context of this device; the page knows whether it
// has a touch screen (page.touch, which tapOver reads).
export async function openOn(open, device, options = {}) {
    const { label, ...contextOptions } = device;
    const page = await open({ ...contextOptions, ...options });
    page.touch = Boolean(contextOptions.hasTouch);
    page.device = label;
    return page;
}

// ---------------------------------------------------------------------------
// What the page shows

// The visual viewport, in the page's coordinates: the screen the page has.
export async function screenOf(page) {
    return page.evaluate(() => ({
        x: visualViewport.offsetLeft, y: visualViewport.offsetTop, width: visualViewport.width, height: visualViewport.height,
    }));
}

export const inside = (box, outer, slack = 1) => box.x >= outer.x - slack && box.y >= outer.y - slack &&
    box.x + box.width <= outer.x + outer.width + slack && box.y + box.height <= outer.y + outer.height + slack;
export const overlap = (a, b) => a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
export const show = (box) => `${box.x.toFixed(0)},${box.y.toFixed(0)} ${box.width.toFixed(1)}x${box.height.toFixed(1)}`;

// The elements of a window that stand for a control a finger presses or
// writes in: its buttons and its fields that take text, as shown (the
// button that turns Qt's view on is no control of the game's).
export function controlsOf(window) {
    return window.a11y.filter((e) => !e.hidden && e.rect && e.rect.width > 0 && !e.className.includes('hidden-visually') &&
        (e.tag === 'button' || e.role === 'button' || ((e.tag === 'input' || e.tag === 'textarea') && !e.readOnly)));
}

// The shown element of a window whose text is, or starts with, this
// (a string, exactly or followed by ": ", or a field's name; or a pattern).
export function elementOf(window, name) {
    const shown = window?.a11y.filter((e) => !e.hidden && e.rect && e.rect.width > 0) ?? [];
    if (typeof name === 'string')
        return shown.find((e) => e.text === name || e.text.startsWith(`${name}: `) || e.name === name) ?? null;
    return shown.find((e) => name.test(e.text)) ?? null;
}

// What is wrong with a window in the touch design: not whole on the
// screen, filling less than 90 % of the screen's width and of its height,
// its title not in sight, a control smaller than a fingertip or outside
// the window. `messages`: the window is a message, which need not fill the
// screen.
export function touchFaults(window, screen, { message = false } = {}) {
    const faults = [];
    if (!inside(window.frame, screen))
        faults.push(`its frame ${show(window.frame)} is not whole on the screen ${show(screen)}`);
    if (!message && window.frame.width < filling * screen.width && window.frame.height < filling * screen.height)
        faults.push(`its frame ${show(window.frame)} fills less than 90 % of the screen's width or height (${show(screen)})`);
    if (!window.titleBar || !inside(window.titleBar, screen))
        faults.push(`its title bar is not in sight (${window.titleBar ? show(window.titleBar) : 'none'})`);
    const controls = controlsOf(window);
    if (controls.length === 0)
        faults.push('it shows the screen reader no control');
    const small = controls.filter((e) => e.rect.width < touchTarget - 0.5 || e.rect.height < touchTarget - 0.5);
    if (small.length)
        faults.push(`controls under 44x44: ${small.map((e) => `"${e.text.split(':')[0]}" ${e.rect.width.toFixed(1)}x${e.rect.height.toFixed(1)}`).join(', ')}`);
    const outside = controls.filter((e) => window.canvas && !inside(e.rect, window.canvas));
    if (outside.length)
        faults.push(`controls outside the window: ${outside.map((e) => `"${e.text.split(':')[0]}" at ${show(e.rect)}`).join(', ')}`);
    return faults;
}

// The window of this title (and, for `pick`, the one it picks of those),
// once it is laid out for the touch design on the screen the page has now
// and its controls are in its screen reader's view (`ready`, an element
// every such window shows). A window that is not, by the deadline, is a
// fault, and the window as it is goes on to the check's next steps.
export async function touchWindow(page, soft, title, { ready, message = false, pick, timeout = 20_000 } = {}) {
    const find = async () => {
        const shown = (await shownWindows(page)).filter((w) => w.title === title && (!ready || elementOf(w, ready)));
        return pick ? pick(shown) : shown.at(-1);
    };
    let last = null;
    let faults = ['not shown'];
    try {
        return await until(`"${title}" laid out for touch`, async () => {
            const window = await find();
            if (!window)
                return null;
            last = window;
            faults = touchFaults(window, await screenOf(page), { message });
            return faults.length === 0 ? window : null;
        }, { timeout });
    } catch (error) {
        if (!(error instanceof CheckFailure))
            throw error;
        if (!last)
            throw new CheckFailure(`${page.device}: no window "${title}"${ready ? ` showing "${ready}"` : ''}: ${error.message}`);
        soft(false, `${page.device}, "${title}": ${faults.join('; ')}`);
        return last;
    }
}

// The page's design, as it tells it: "tocco" or "progetto".
export async function pageDesign(page) {
    return page.evaluate(() => document.body.dataset.disegno ?? null);
}

// How tall the masked word's capitals stand: the ink of Text2's letters on
// its window's canvas, under its screen reader's element, from the top of
// the tallest to the bottom of the lowest, in CSS pixels. The box's frame
// (its outer 4 pixels, and a row or a column inked almost whole) is left out. Null when the canvas
// cannot be read.
export async function maskInkHeight(page, window) {
    const box = a11yElement(window, 'Parola da indovinare');
    if (!box?.rect)
        return null;
    return page.evaluate(({ id, rect }) => {
        const canvas = document.querySelector('#schermo #qt-shadow-container')?.shadowRoot
            ?.querySelector(`#${id} .qt-window-canvas-container canvas`);
        const context = canvas?.getContext('2d');
        if (!context)
            return null;
        const place = canvas.getBoundingClientRect();
        const scale = canvas.width / place.width;
        // Within the box's frame and its rounded corners: 4 pixels in.
        const inset = 4;
        const x0 = Math.max(0, Math.round((rect.x + inset - place.x) * scale));
        const y0 = Math.max(0, Math.round((rect.y + inset - place.y) * scale));
        const w = Math.min(canvas.width - x0, Math.round((rect.width - 2 * inset) * scale));
        const h = Math.min(canvas.height - y0, Math.round((rect.height - 2 * inset) * scale));
        if (w <= 0 || h <= 0)
            return null;
        const data = context.getImageData(x0, y0, w, h).data;
        // The box's background: the colour of its middle row's most pixels.
        const counts = new Map();
        const row = Math.floor(h / 2);
        for (let x = 0; x < w; ++x) {
            const i = 4 * (row * w + x);
            const colour = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
            counts.set(colour, (counts.get(colour) ?? 0) + 1);
        }
        const background = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0];
        const [br, bg, bb] = [background >> 16, (background >> 8) & 0xff, background & 0xff];
        const ink = (x, y) => {
            const i = 4 * (y * w + x);
            return Math.abs(data[i] - br) + Math.abs(data[i + 1] - bg) + Math.abs(data[i + 2] - bb) > 160;
        };
        const frameColumns = new Set();
        for (let x = 0; x < w; ++x) {
            let n = 0;
            for (let y = 0; y < h; ++y)
                n += ink(x, y) ? 1 : 0;
            if (n > 0.8 * h)
                frameColumns.add(x);
        }
        let top = -1;
        let bottom = -1;
        for (let y = 0; y < h; ++y) {
            let n = 0;
            for (let x = 0; x < w; ++x)
                n += !frameColumns.has(x) && ink(x, y) ? 1 : 0;
            if (n > 0 && n < 0.8 * (w - frameColumns.size)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return top < 0 ? 0 : (bottom - top + 1) / scale;
    }, { id: window.id, rect: box.rect });
}

// The masked word's letters at least 16 pixels tall: their capitals' ink
// at least 0.7 of 16 pixels. Gives what it measured.
export async function expectLargeLetters(page, window, soft) {
    const bound = capitalsOfFont * bodyPixels;
    // Measured once the word is drawn: a canvas not yet painted has no ink.
    let ink = null;
    await until('the masked word drawn in its box', async () => {
        ink = await maskInkHeight(page, window);
        return ink === null || ink > 0;
    }, { timeout: 10_000 }).catch(() => {});
    if (ink === null) {
        soft(false, `${page.device}, "${window.title}": the masked word's box has no element, or its canvas cannot be read`);
        return 'no measure';
    }
    soft(ink >= bound, `${page.device}, "${window.title}": the masked word "${maskOf(window)}" has capitals ${ink.toFixed(1)} px tall ` +
        `(a font of about ${(ink / capitalsOfFont).toFixed(0)} px), under ${bound.toFixed(1)} px: its letters are under 16 px`);
    return `capitals ${ink.toFixed(1)} px tall (a font of about ${(ink / capitalsOfFont).toFixed(0)} px)`;
}

export async function audit(page, soft, state) {
    try {
        await expectAccessible(page, `${state}, ${page.device}`);
    } catch (error) {
        if (!(error instanceof CheckFailure))
            throw error;
        soft(false, error.message);
    }
}

// A tap on the shown element of a window that bears this name.
export async function tapControl(page, window, name) {
    const element = elementOf(window, name);
    expect(element, `${page.device}: "${window.title}" shows no "${name}"; it shows ${JSON.stringify(
        window.a11y.filter((e) => !e.hidden).map((e) => e.text.slice(0, 40)))}`);
    await tapOver(page, element.rect);
}

// A tap on an element of the page itself (a corner button), once it can be
// pressed and stays where it is.
export async function tapPageElement(page, selector) {
    let last = null;
    const rect = await until(`"${selector}" ready and still`, async () => {
        const now = await page.evaluate((selector) => {
            const element = document.querySelector(selector);
            const r = element?.getBoundingClientRect();
            return r && r.width > 0 && !element.disabled ? { x: r.x, y: r.y, width: r.width, height: r.height } : null;
        }, selector);
        const still = now && last && now.x === last.x && now.y === last.y && now.width === last.width;
        last = now;
        return still ? now : null;
    }, { timeout: 10_000 });
    await tapOver(page, rect);
    return rect;
}

// The start window's buttons, by the start of their captions.
export const startButtons = {
    program: /^Gioca con le Parole interne/u,
    file: /^Gioca con le Parole che vuoi/u,
    companion: /^Gioca con una/u,
};

export async function touchStart(page, soft) {
    return touchWindow(page, soft, titles.inizio, { ready: startButtons.program });
}

// The misses the gallows shows: its picture's name, "Forca: N errori su 6".
export function missesShown(window) {
    const names = window.a11y.filter((e) => !e.hidden && /^Forca: \d/u.test(e.text)).map((e) => Number(/\d+/u.exec(e.text)[0]));
    return names.length === 1 ? names[0] : null;
}

// One tap on a letter's key, which must play it: its result in #annuncio,
// and the key gone.
export async function tapKey(page, title, letter, played) {
    const window = await windowByTitle(page, title);
    expect(window, `${page.device}: "${title}" is gone`);
    const key = elementOf(window, `Lettera ${letter}`);
    expect(key, `${page.device}: "${title}" shows no key "${letter}"`);
    const before = await announcement(page);
    await tapOver(page, key.rect);
    const result = await waitForGuessResult(page, new Set(played), { before });
    expect(result.letter === letter, `${page.device}: a tap on the key "${letter}" played "${result.letter}"`);
    await until(`the key "${letter}" to go after its guess`, async () => !shownA11y(await windowByTitle(page, title), `Lettera ${letter}`));
    played.add(letter);
    return result;
}

// A whole game by taps, each key in alphabetical order until the game ends.
export async function playByTaps(page, title) {
    const played = new Set();
    let result = null;
    for (const letter of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') {
        result = await tapKey(page, title, letter, played);
        if (result.text.includes('Per giocare ancora'))
            break;
    }
    expect(result?.text.includes('Per giocare ancora'), `${page.device}: the game did not end after 26 taps: ${result?.text}`);
    return { result, played };
}
