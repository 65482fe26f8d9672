// The link windows as the link checks drive them: the list a player types,
// the windows' places, pages in browsers of their own, the fields, messages
// and copies of "Le tue parole", "Condividi le parole" and "Sfida un amico",
// and the game in a frame of another site's page.

import fs from 'node:fs';
import path from 'node:path';

import {
    a11yElement, clickAt, clickElement, expect, openGame, pageFocus, shownWindows, until, waitForWindow, windowByTitle,
} from '../../lib.mjs';
import { serveFolder } from '../../server.mjs';

// The windows' client sizes and the controls the checks press, in the
// windows' own pixels (app/ownwords/ownwordswindow.cpp, app/sharing/).
export const layouts = {
    paroleTue: { title: 'Le tue parole', size: [480, 372], text1: [12, 60, 296, 256], share: [320, 224, 148, 33] },
    condividi: {
        title: 'Condividi le parole', size: [600, 608],
        copyLink: [460, 83, 128, 32], saveQr: [354, 284, 234, 32], copyEmbed: [460, 515, 128, 32], close: [460, 564, 128, 32],
        guide: [12, 564, 200, 32],
    },
    sfida: { title: 'Sfida un amico', size: [600, 608], copyLink: [460, 143, 128, 32], saveQr: [354, 344, 234, 32], close: [460, 564, 128, 32] },
};

const keptKey = 'ombrastro.parole';

// The list a player types: 30 words, one with an accent, one in capitals,
// and an item that is no word, which the link leaves out.
export const typedList = [
    'aquilone', 'balena', 'cammello', 'delfino', 'elefante', 'farfalla', 'giraffa', 'ippopotamo', 'lumaca', 'marmotta',
    'x',
    'nuvola', 'ombrello', 'pinguino', 'quercia', 'rinoceronte', 'scoiattolo', 'tartaruga', 'uragano', 'vulcano', 'Zebra',
    'arcobaleno', 'bicicletta', 'cioccolato', 'dromedario', 'fragola', 'gelato', 'lampone', 'montagna', 'orologio', 'caff\u00E8',
];
// The words the link must carry: in capitals, as the game plays them. None
// has an X, the letter each game is probed with.
export const listWords = typedList.filter((item) => item.length > 1).map((item) => item.toLocaleUpperCase('it'));

// ---------------------------------------------------------------------------
// Pages in browsers of their own

// Runs `run` with open(url, options), which opens the game's page at `url`
// in a new context of the engine, a fresh browser profile, waiting until the
// game runs (waitForGame) after the context's init scripts (initScripts).
// Every context is closed whatever happens; the pages must log no error of
// their own. closeAll() closes the contexts so far.
export async function inBrowsers(engine, expectedErrors, run) {
    const contexts = [];
    const pages = [];
    const open = async (url, { initScripts = [], contextOptions = {}, waitForGame = true } = {}) => {
        const context = await engine.newContext({ viewport: { width: 1280, height: 800 }, ...contextOptions });
        contexts.push(context);
        for (const script of initScripts)
            await context.addInitScript(script);
        const page = await openGame(context, url, { expectedErrors, waitForGame });
        pages.push(page);
        return page;
    };
    const closeAll = async () => {
        for (const context of contexts.splice(0))
            await context.close().catch(() => {});
    };
    try {
        const result = await run({ open, closeAll });
        const problems = pages.flatMap((page) => page.problems);
        expect(problems.length === 0, `the page said: ${problems.join('; ')}`);
        return result;
    } finally {
        await closeAll();
    }
}

// Keeps a list in the browser before the page's scripts run, as an earlier
// visit's "Conserva" would have; a list already kept stays as it is.
export function keepListScript(list) {
    return `if (localStorage.getItem(${JSON.stringify(keptKey)}) === null) ` +
        `localStorage.setItem(${JSON.stringify(keptKey)}, ${JSON.stringify(list)});`;
}

export async function keptList(page) {
    return page.evaluate((key) => localStorage.getItem(key), keptKey);
}

// ---------------------------------------------------------------------------
// The windows

// What a field of a window shows, by its accessible name ("NAME: text").
export function fieldText(window, name) {
    const element = window && a11yElement(window, name);
    return element?.text.startsWith(`${name}: `) ? element.text.slice(name.length + 2) : null;
}

// The shown text of a window that starts as `pattern` says.
export function textMatching(window, pattern) {
    return window?.a11y.find((e) => !e.hidden && pattern.test(e.text))?.text ?? null;
}

export function shownTexts(windows) {
    return windows.map((w) => `"${w.title}": ${JSON.stringify(w.a11y.map((e) => e.text).filter(Boolean))}`).join('; ') || 'no window';
}

// A page's corner button, once the game lets it be pressed.
export async function pressCornerButton(page, id) {
    await until(`the page's #${id} to be ready`, () => page.evaluate((id) => {
        const button = document.getElementById(id);
        return Boolean(button && !button.disabled && button.getClientRects().length);
    }, id));
    await clickElement(page, `#${id}`);
}

// A message of the game's over the window of this title and size (a message
// shares its window's title), whose text matches `pattern`.
export async function waitForMessageOver(page, title, size, pattern) {
    const isWindow = (w) => w.canvas && Math.abs(w.canvas.width - size[0]) < 1 && Math.abs(w.canvas.height - size[1]) < 1;
    return until(`a message over "${title}" that says ${pattern}`, async () =>
        (await shownWindows(page)).find((w) => w.title === title && !isWindow(w) && w.a11y.some((e) => pattern.test(e.text))) ?? null,
    { timeout: 30_000, seen: async () => shownTexts(await shownWindows(page)) });
}

// "Le tue parole", from the page's corner.
export async function openOwnWords(page) {
    await pressCornerButton(page, 'parole-tue');
    return waitForWindow(page, layouts.paroleTue.title, { size: layouts.paroleTue.size });
}

export async function ownWordsText(page, start) {
    return textMatching(await windowByTitle(page, layouts.paroleTue.title, { size: layouts.paroleTue.size }), start);
}

// Types the list into "Le tue parole" in place of what its box held.
export async function typeList(page, window, lines) {
    await clickAt(page, window, 'paroleTue', layouts.paroleTue.text1);
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Delete');
    await page.keyboard.type(lines.join('\n'));
    const wanted = `Le tue parole, una per riga: ${lines.join('\n')}`;
    await until('the typed list in the box', async () => {
        const shown = await ownWordsText(page, /^Le tue parole, una per riga/u);
        return shown === wanted || shown === wanted.toLocaleUpperCase('it');
    }, { seen: async () => JSON.stringify(await ownWordsText(page, /^Le tue parole/u)) });
}

// The list made into a link: typed into "Le tue parole", then "Condividi
// con un link". Gives the link and the embed code, as their fields show them.
export async function makeListLink(page, lines) {
    const own = await openOwnWords(page);
    await typeList(page, own, lines);
    await clickAt(page, own, 'paroleTue', layouts.paroleTue.share);
    await waitForWindow(page, layouts.condividi.title, { size: layouts.condividi.size });
    const shareWindow = () => windowByTitle(page, layouts.condividi.title, { size: layouts.condividi.size });
    const link = await until('the link in the field "Il link"', async () => fieldText(await shareWindow(), 'Il link'),
        { seen: async () => shownTexts([await shareWindow()].filter(Boolean)) });
    const embed = fieldText(await shareWindow(), 'Il codice per un\'altra pagina');
    return { link, embed, window: await shareWindow() };
}

// "Sfida un amico", from the page's corner.
export async function openChallenge(page) {
    await pressCornerButton(page, 'sfida');
    return waitForWindow(page, layouts.sfida.title, { size: layouts.sfida.size });
}

export const challengeWindow = (page) => windowByTitle(page, layouts.sfida.title, { size: layouts.sfida.size });

// What the entry "Parola da far indovinare" holds: an entry's element has
// its name apart from its text.
function entryText(window) {
    const name = 'Parola da far indovinare';
    return window?.a11y.find((e) => e.tag === 'input' && (e.name === name || e.description === name))?.text ?? null;
}

// Types a word into the focused entry of "Sfida un amico", in place of
// what it held, and presses "Crea il link" from the keyboard: Tab, then
// Space (Enter in the entry presses nothing, as in the entry window).
export async function challengeWith(page, word) {
    await page.keyboard.press('Control+A');
    await page.keyboard.type(word);
    await until(`"${word}" in the entry`, async () => entryText(await challengeWindow(page)) === word, {
        seen: async () => `the entry holds ${JSON.stringify(entryText(await challengeWindow(page)))}, ` +
            `the page's focus on ${await pageFocus(page)}`,
    });
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
}

// The line under "Il link" after a copy: done, or refused by the browser.
const copyStatus = /^(Link copiato|Codice copiato|Il browser non lascia copiare)/u;

export async function waitForCopyStatus(page, pattern, { before } = {}) {
    const status = async () => textMatching(await windowByTitle(page, layouts.condividi.title, { size: layouts.condividi.size }), copyStatus);
    return until(`the status to say ${pattern}`, async () => {
        const said = await status();
        return said && said !== before && pattern.test(said) ? said : null;
    }, { seen: async () => JSON.stringify(await status()) });
}

// Where the keyboard focus is: whether the browser gives it to the page, and
// whether it is in the game.
export async function focusState(page) {
    return page.evaluate(() => ({
        page: document.hasFocus(),
        game: document.getElementById('schermo').contains(document.activeElement),
    }));
}

// Fails if the page lost the focus it had before (`before`), or the game
// lost it to the page's other elements.
export async function expectFocusKept(page, before, when) {
    const after = await focusState(page);
    expect(after.game && (after.page || !before.page), `${when}, the page's focus is on ${await pageFocus(page)}${
        after.page ? '' : ': the page has lost the browser\'s focus'}`);
}

// Records, in a browser whose clipboard the checks cannot read, each text
// the page hands to the clipboard and whether the browser took it.
export const recordClipboard = () => {
    window.__ombrastroCopies = [];
    const clipboard = navigator.clipboard;
    if (!clipboard || typeof clipboard.writeText !== 'function')
        return;
    const write = clipboard.writeText.bind(clipboard);
    clipboard.writeText = (text) => {
        const copy = { text: String(text), outcome: 'pending' };
        window.__ombrastroCopies.push(copy);
        return write(text).then((value) => {
            copy.outcome = 'written';
            return value;
        }, (error) => {
            copy.outcome = `refused: ${error?.name ?? error}`;
            throw error;
        });
    };
};

// ---------------------------------------------------------------------------
// A page in a frame of another site's page

// In the game's page inside a frame, answers the evaluations that the host
// page asks by a message (askFrame), with their result: the means a driver
// that cannot reach into a frame of another origin has.
export const frameBridge = () => {
    if (window.top === window)
        return;
    window.addEventListener('message', (event) => {
        const id = event.data?.ombrastroAsk;
        if (!id || event.source !== window.parent)
            return;
        Promise.resolve().then(() => (0, eval)(`(${event.data.source})`)(event.data.arg)).then(
            (value) => event.source.postMessage({ ombrastroAnswer: id, value: value ?? null }, '*'),
            (error) => event.source.postMessage({ ombrastroAnswer: id, error: String(error?.stack ?? error) }, '*'));
    });
};

// Runs in the host page: asks the frame's page to evaluate a function.
const askFrame = ({ source, arg }) => new Promise((resolve, reject) => {
    const id = `${Date.now()}-${Math.random()}`;
    const hear = (event) => {
        if (event.data?.ombrastroAnswer !== id)
            return;
        clearTimeout(timer);
        removeEventListener('message', hear);
        if (event.data.error !== undefined)
            reject(new Error(`in the frame: ${event.data.error}`));
        else
            resolve(event.data.value);
    };
    const timer = setTimeout(() => {
        removeEventListener('message', hear);
        reject(new Error('the frame\'s page did not answer'));
    }, 5000);
    addEventListener('message', hear);
    document.querySelector('iframe').contentWindow.postMessage({ ombrastroAsk: id, source, arg }, '*');
});

// The game's page in the host page's frame, as the helpers of lib.mjs drive
// a page: evaluated in the frame (by playwright's own frame where the driver
// has one, else by the frame's bridge), and clicked through the host page at
// the frame's place.
export async function gameInFrame(page, siteUrl) {
    const offset = await until('the frame to be laid out in the host page', () => page.evaluate(() => {
        const frame = document.querySelector('iframe');
        const r = frame?.getBoundingClientRect();
        return r && r.width > 0 ? { x: r.x + frame.clientLeft, y: r.y + frame.clientTop } : null;
    }));
    let evaluate;
    let means;
    if (typeof page.frames === 'function') {
        const frame = await until('the frame of the game in the host page', () =>
            page.frames().find((f) => f !== page.mainFrame() && f.url().startsWith(siteUrl)));
        evaluate = (fn, arg) => frame.evaluate(fn, arg);
        means = 'the driver\'s own frame';
    } else {
        evaluate = (fn, arg) => page.evaluate(askFrame, { source: String(fn), arg: arg ?? null });
        means = 'messages between the host page and the frame (the driver reaches no frame of another origin)';
    }
    return {
        means,
        problems: [],
        evaluate,
        keyboard: page.keyboard,
        mouse: { click: (x, y) => page.mouse.click(offset.x + x, offset.y + y) },
    };
}

// Another site, at another port (another origin), whose page holds `html`:
// served as the game's folder is (serveFolder), init scripts included.
export async function hostSite(folder, html) {
    fs.writeFileSync(path.join(folder, 'index.html'), html);
    return serveFolder(folder);
}
