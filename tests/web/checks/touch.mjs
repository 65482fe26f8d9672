// The touch design, played as a pupil plays it: on a phone held upright and
// on its side and on a tablet (Chromium's emulation, with touch), and in a
// window of a phone's size (every engine, where the small screen alone
// chooses the design). The controls are found where the page says they
// are, by their screen reader's elements, each over its control, since the
// touch design computes its places; a tap at an element's middle presses
// its control. Each window whole on the screen and filling most of it,
// every control a fingertip's size, the masked word's letters large; a
// whole game by taps; Inser with a word typed; the device turned mid-game;
// the example's message over Form2; the link windows; a class link opened
// in the open tab; axe-core's audit; and a computer with a mouse, where
// every window keeps its design.
// ../suite.mjs registers these checks: touchChecks(check, { engineName }).

import {
    CheckFailure, a11yElement, announcement, clickAt, design, expect, expectAccessible, keyRect, maskFits, maskOf, near,
    pagePoint, pageState, shownA11y, shownWindows, tapOver, titles, until, waitForNoWindow, waitForWindow,
    windowByTitle,
} from '../lib.mjs';
import { fragmentCarrying } from './sharing/format.mjs';
import { startWindow, waitForGuessResult } from './play.mjs';

// Sizes of the touch design, from the platforms' guides (ui/common/
// screendesign.h): a control at least 44 x 44 CSS pixels; body text at
// least 16 pixels, whose capitals stand at least 0.7 of it tall in the
// game's fonts, so 11 pixels of ink.
const touchTarget = 44;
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
function phoneOf(engineName) {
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

const inside = (box, outer, slack = 1) => box.x >= outer.x - slack && box.y >= outer.y - slack &&
    box.x + box.width <= outer.x + outer.width + slack && box.y + box.height <= outer.y + outer.height + slack;
const overlap = (a, b) => a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
const show = (box) => `${box.x.toFixed(0)},${box.y.toFixed(0)} ${box.width.toFixed(1)}x${box.height.toFixed(1)}`;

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
async function expectLargeLetters(page, window, soft) {
    const ink = await maskInkHeight(page, window);
    const bound = capitalsOfFont * bodyPixels;
    if (ink === null) {
        soft(false, `${page.device}, "${window.title}": the masked word's box has no element, or its canvas cannot be read`);
        return 'no measure';
    }
    soft(ink >= bound, `${page.device}, "${window.title}": the masked word "${maskOf(window)}" has capitals ${ink.toFixed(1)} px tall ` +
        `(a font of about ${(ink / capitalsOfFont).toFixed(0)} px), under ${bound.toFixed(1)} px: its letters are under 16 px`);
    return `capitals ${ink.toFixed(1)} px tall (a font of about ${(ink / capitalsOfFont).toFixed(0)} px)`;
}

async function audit(page, soft, state) {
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
async function tapPageElement(page, selector) {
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
const startButtons = {
    program: /^Gioca con le Parole interne/u,
    file: /^Gioca con le Parole che vuoi/u,
    companion: /^Gioca con una/u,
};

export async function touchStart(page, soft) {
    return touchWindow(page, soft, titles.inizio, { ready: startButtons.program });
}

// The misses the gallows shows: its picture's name, "Forca: N errori su 6".
function missesShown(window) {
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

// ---------------------------------------------------------------------------
// The checks

export function touchChecks(check, { engineName }) {
    const devices = engineName === 'chromium' ? Object.values(touchDevices) : [phoneWindow];

    for (const device of devices) {
        check(`the touch design on ${device.label}: each window whole and filling the screen, controls of 44x44, large letters, a whole game by taps`, async ({ open, soft }) => {
            const page = await openOn(open, device);
            const start = await touchStart(page, soft);
            soft((await pageDesign(page)) === 'tocco', `${page.device}: the page's design is "${await pageDesign(page)}", not "tocco"`);
            await tapControl(page, start, startButtons.program);
            let form1 = await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' });
            await waitForNoWindow(page, titles.inizio);
            const letters = await expectLargeLetters(page, form1, soft);
            const { result, played } = await playByTaps(page, titles.form1);
            form1 = await touchWindow(page, soft, titles.form1, { ready: 'Ancora' });
            // "Ancora" by a tap: a new game, every key back.
            await tapControl(page, form1, 'Ancora');
            form1 = await until('a new game in Form1, every key back', async () => {
                const window = await windowByTitle(page, titles.form1);
                return window && [...played].every((l) => elementOf(window, `Lettera ${l}`)) && window;
            });
            await tapControl(page, await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' }), 'Menu');
            await touchStart(page, soft);
            return `${page.device}: Form1 ${show(form1.frame)} in ${show(await screenOf(page))}; ${letters}; ` +
                `${played.size} taps, ${result.text.includes('HAI INDOVINATO') ? 'won' : 'lost'} at "${result.mask}"`;
        });
    }

    check('the touch design: Inser with the word typed and "Vai", then Form3 by taps', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        await tapControl(page, await touchStart(page, soft), startButtons.companion);
        let inser = await touchWindow(page, soft, titles.inser, { ready: 'Vai' });
        await audit(page, soft, 'Inser in the touch design');
        const typed = async () => elementOf(await windowByTitle(page, titles.inser), /^perché$|^Parola da far indovinare: perché$/u);
        await page.keyboard.type('perché');
        if (!soft(await until('the word in the entry', typed, { timeout: 3000 }).catch(() => null),
            `${page.device}: the word typed in a new Inser did not reach its entry: the entry has not the focus`)) {
            inser = await windowByTitle(page, titles.inser);
            await tapControl(page, inser, 'Parola da far indovinare');
            await page.keyboard.type('perché');
            await until('the word in the entry, after a tap on it', typed);
        }
        await tapControl(page, await windowByTitle(page, titles.inser), 'Vai');
        const form3 = await touchWindow(page, soft, titles.form3, { ready: 'Lettera A' });
        await waitForNoWindow(page, titles.inser);
        expect(maskOf(form3) === 'P----É', `${page.device}: Form3 shows "${maskOf(form3)}", not "P----É"`);
        const letters = await expectLargeLetters(page, form3, soft);
        await audit(page, soft, 'Form3 in the touch design');
        const played = new Set();
        let result;
        for (const letter of ['C', 'E', 'H', 'R'])
            result = await tapKey(page, titles.form3, letter, played);
        expect(result.mask === 'PERCHÉ' && result.text.includes('HAI INDOVINATO'), `${page.device}: after C, E, H, R: ${result.text}`);
        return `${page.device}: Inser ${show(inser.frame)}, Form3 ${letters}`;
    });

    check('the touch design: a device turned mid-game keeps the game and lays the window out again', async ({ open, soft }) => {
        const device = phoneOf(engineName);
        const page = await openOn(open, device);
        await tapControl(page, await touchStart(page, soft), startButtons.program);
        await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' });
        const played = new Set();
        let result;
        for (const letter of ['A', 'E', 'K'])
            result = await tapKey(page, titles.form1, letter, played);
        const turns = [
            { label: `${device.label} turned on its side`, viewport: { width: device.viewport.height, height: device.viewport.width } },
            { label: `${device.label} turned upright again`, viewport: device.viewport },
        ];
        const seen = [];
        for (const turn of turns) {
            await page.setViewportSize(turn.viewport);
            page.device = turn.label;
            await until('the page to have the turned screen', async () => {
                const screen = await screenOf(page);
                return near(screen.width, turn.viewport.width, 1) && near(screen.height, turn.viewport.height, 1);
            }, { seen: async () => show(await screenOf(page)) });
            const form1 = await touchWindow(page, soft, titles.form1, { ready: 'Lettera B' });
            soft(maskOf(form1) === result.mask, `${page.device}: Form1 shows "${maskOf(form1)}", not the mask "${result.mask}" of before`);
            soft(missesShown(form1) === result.misses, `${page.device}: the gallows shows ${missesShown(form1)} misses, not ${result.misses}`);
            const back = [...played].filter((l) => elementOf(form1, `Lettera ${l}`));
            soft(back.length === 0, `${page.device}: the keys already played are back: ${back.join(', ')}`);
            seen.push(`${turn.viewport.width}x${turn.viewport.height}: Form1 ${show(form1.frame)}`);
            // The game goes on by taps.
            const letter = [...'OSTU'].find((l) => !played.has(l));
            result = await tapKey(page, titles.form1, letter, played);
            if (result.text.includes('Per giocare ancora'))
                break;
        }
        return `${seen.join('; ')}; "${result.mask}" with ${result.misses} misses`;
    }, { needs: 'turn' });

    check('the touch design: the example\'s message over Form2, then Form2 by taps', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        await tapControl(page, await touchStart(page, soft), startButtons.file);
        const message = await touchWindow(page, soft, titles.example, { message: true, ready: /esempio/iu });
        await audit(page, soft, 'the example\'s message over Form2 in the touch design');
        const button = controlsOf(message).find((e) => e.tag === 'button' || e.role === 'button');
        expect(button, `${page.device}: the example's message has no button`);
        await tapOver(page, button.rect);
        await waitForNoWindow(page, titles.example);
        await touchWindow(page, soft, titles.form2, { ready: 'Lettera A' });
        const played = new Set();
        const result = await tapKey(page, titles.form2, 'X', played);
        return `${page.device}: the message ${show(message.frame)}, "${button.text}" tapped; Form2 plays "${result.mask}"`;
    });

    check('the touch design: "Sfida un amico", "Le tue parole" and "Condividi le parole" by taps, the corner\'s buttons in a strip of their own', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        const start = await touchStart(page, soft);
        // The corner's buttons: a fingertip's size, on the screen, over no window.
        const corner = await page.evaluate(() => [...document.querySelectorAll('#angolo button')].map((b) => {
            const r = b.getBoundingClientRect();
            return { id: b.id, rect: { x: r.x, y: r.y, width: r.width, height: r.height } };
        }));
        const screen = await screenOf(page);
        for (const button of corner) {
            soft(button.rect.width >= touchTarget - 0.5 && button.rect.height >= touchTarget - 0.5,
                `${page.device}: the corner's #${button.id} is ${show(button.rect)}, under 44x44`);
            soft(inside(button.rect, screen), `${page.device}: the corner's #${button.id} at ${show(button.rect)} is not on the screen ${show(screen)}`);
            soft(!overlap(button.rect, start.frame), `${page.device}: the corner's #${button.id} at ${show(button.rect)} lies over the start window ${show(start.frame)}`);
        }

        await tapPageElement(page, '#sfida');
        await touchWindow(page, soft, 'Sfida un amico', { ready: 'Crea il link' });
        await page.keyboard.type('volpe');
        await until('"volpe" in the entry', async () => (await windowByTitle(page, 'Sfida un amico'))?.a11y
            .some((e) => e.tag === 'input' && e.text === 'volpe'));
        await tapControl(page, await windowByTitle(page, 'Sfida un amico'), 'Crea il link');
        const challenge = await touchWindow(page, soft, 'Sfida un amico', { ready: /^Il link: .*#s1\./u });
        await audit(page, soft, '"Sfida un amico" showing a link in the touch design');
        await tapControl(page, challenge, 'Chiudi');
        await waitForNoWindow(page, 'Sfida un amico');

        await tapPageElement(page, '#parole-tue');
        const own = await touchWindow(page, soft, 'Le tue parole', { ready: 'Condividi con un link' });
        await tapControl(page, own, 'Le tue parole, una per riga');
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Delete');
        await page.keyboard.type('orso\nlupo\nvolpe');
        await until('the typed list in the box', async () => /^Le tue parole, una per riga: orso\nlupo\nvolpe$/iu.test(
            elementOf(await windowByTitle(page, 'Le tue parole'), 'Le tue parole, una per riga')?.text ?? ''));
        await tapControl(page, await windowByTitle(page, 'Le tue parole'), 'Condividi con un link');
        const share = await touchWindow(page, soft, 'Condividi le parole', { ready: /^Il link: .*#p1\./u });
        await audit(page, soft, '"Condividi le parole" in the touch design');
        await tapControl(page, share, 'Chiudi');
        await waitForNoWindow(page, 'Condividi le parole');
        return `${page.device}: the corner's ${corner.map((b) => `#${b.id} ${show(b.rect)}`).join(', ')}; "Condividi le parole" ${show(share.frame)}`;
    });

    check('the touch design: a class link opened in the open tab plays its list', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        await touchStart(page, soft);
        const words = ['ORSO', 'LUPO', 'VOLPE'];
        const url = await page.evaluate(() => location.href.split('#')[0]);
        await page.evaluate(() => { window.__ombrastroBefore = true; });
        // As a link followed in the tab: the same page, a new fragment.
        const link = `${url}#${fragmentCarrying('p1.', words.join('\n'))}`;
        await page.evaluate((link) => { location.assign(link); }, link).catch(() => {});
        await until('the page to start again with the link', async () => {
            try {
                return await page.evaluate(() => !window.__ombrastroBefore && document.body.dataset.stato === 'gioco');
            } catch {
                return false; // the page is loading
            }
        }, { timeout: 60_000 });
        const message = await touchWindow(page, soft, titles.inizio, {
            message: true, ready: /^Questo link porta una lista di 3 parole\./u, timeout: 30_000,
        });
        const button = controlsOf(message).find((e) => e.tag === 'button' || e.role === 'button');
        expect(button, `${page.device}: the link's message has no button`);
        await tapOver(page, button.rect);
        await until('the link\'s message to close', async () => !(await shownWindows(page)).some((w) => w.id === message.id));
        await tapControl(page, await touchStart(page, soft), startButtons.file);
        await touchWindow(page, soft, titles.form2, { ready: 'Lettera A' });
        const { mask } = await tapKey(page, titles.form2, 'X', new Set());
        expect(words.some((word) => maskFits(mask, word)), `${page.device}: Form2 plays "${mask}", no word of the link's list`);
        return `${page.device}: Form2 plays "${mask}" after the link opened in the tab`;
    });

    check('the touch design: axe-core finds no critical or serious fault in the start window and Form1', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        const start = await touchStart(page, soft);
        await audit(page, soft, 'the start window in the touch design');
        await tapControl(page, start, startButtons.program);
        await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' });
        await tapKey(page, titles.form1, 'A', new Set());
        await audit(page, soft, 'Form1 during a game in the touch design');
    });

    check('on a computer with a mouse (1024×768) every window keeps its design: the start window 366x341, Form1 590x297, keys 17x17', async ({ open, soft }) => {
        const page = await open({ viewport: { width: 1024, height: 768 } });
        const start = await startWindow(page);
        soft((await pageDesign(page)) === 'progetto', `with a mouse at 1024x768 the page's design is "${await pageDesign(page)}", not "progetto"`);
        await clickAt(page, start, 'inizio', design.inizio.command1);
        const form1 = await waitForWindow(page, titles.form1, { size: design.form1.size });
        const keyed = await until('the keys in Form1\'s screen reader\'s view', async () => {
            const window = await windowByTitle(page, titles.form1);
            return window && [...'AMNZ'].every((l) => elementOf(window, `Lettera ${l}`)) && window;
        });
        for (const letter of 'AMNZ') {
            const element = elementOf(keyed, `Lettera ${letter}`);
            const [x, y, w, h] = keyRect('form1', letter);
            const at = await pagePoint(page, form1, 'form1', x, y);
            soft(near(element.rect.width, w, 1) && near(element.rect.height, h, 1),
                `the key "${letter}"'s element is ${element.rect.width.toFixed(1)}x${element.rect.height.toFixed(1)}, not 17x17`);
            soft(near(element.rect.x, at.x, 1) && near(element.rect.y, at.y, 1),
                `the key "${letter}"'s element lies at ${show(element.rect)}, not over its key at ${at.x.toFixed(0)},${at.y.toFixed(0)}`);
        }
        await clickAt(page, form1, 'form1', keyRect('form1', 'A'));
        await waitForGuessResult(page, 'A');
        expect((await pageState(page)) === 'gioco', `data-stato is "${await pageState(page)}"`);
    });
}
