// Links that carry the game's words in the page's address, after its "#":
// a list made into a link in "Le tue parole" and played by whoever opens it,
// in a browser that never saw the list; the link's QR code, on the screen
// and saved, read back by a QR reader (Debian's zbarimg); the copy to the
// clipboard and what the player is told where the browser refuses it; a
// friend's word made into a link in "Sfida un amico", opened straight into
// Form3; links cut, changed, of another version or crafted to unpack into
// too much text, each answered with its reason over the start window while
// the game plays on as without the link; the code that puts the game with
// its list into another site's page; axe-core's audit of the link windows;
// and the corner's "Sfida un amico" pressed over words not yet kept.
// check.mjs registers these checks with its own helpers:
// sharingChecks(check, helpers).

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { engineTitles } from './engines.mjs';
import {
    a11yElement, CheckFailure, clickAt, clickElement, describeWindows, expect, expectAccessible, maskFits, maskOf, openGame,
    pageFocus, pressButton, pressCloseBox, qtWindows, shownWindows, titles, until, waitForNoWindow, waitForWindow, windowByTitle,
} from './lib.mjs';
import { serveFolder } from './server.mjs';

// The windows' client sizes and the controls the checks press, in the
// windows' own pixels (app/ownwords/ownwordswindow.cpp, app/sharing/).
const layouts = {
    paroleTue: { title: 'Le tue parole', size: [480, 372], text1: [12, 60, 296, 256], share: [320, 224, 148, 33] },
    condividi: {
        title: 'Condividi le parole', size: [600, 608],
        copyLink: [460, 83, 128, 32], saveQr: [354, 284, 234, 32], copyEmbed: [460, 515, 128, 32], close: [460, 564, 128, 32],
    },
    sfida: { title: 'Sfida un amico', size: [600, 608], copyLink: [460, 143, 128, 32], saveQr: [354, 344, 234, 32], close: [460, 564, 128, 32] },
};

const keptKey = 'ombrastro.parole';

// The list a player types: 30 words, one with an accent, one in capitals,
// and an item that is no word, which the link leaves out.
const typedList = [
    'aquilone', 'balena', 'cammello', 'delfino', 'elefante', 'farfalla', 'giraffa', 'ippopotamo', 'lumaca', 'marmotta',
    'x',
    'nuvola', 'ombrello', 'pinguino', 'quercia', 'rinoceronte', 'scoiattolo', 'tartaruga', 'uragano', 'vulcano', 'Zebra',
    'arcobaleno', 'bicicletta', 'cioccolato', 'dromedario', 'fragola', 'gelato', 'lampone', 'montagna', 'orologio', 'caff\u00E8',
];
// The words the link must carry: in capitals, as the game plays them. None
// has an X, the letter each game is probed with.
const listWords = typedList.filter((item) => item.length > 1).map((item) => item.toLocaleUpperCase('it'));

// ---------------------------------------------------------------------------
// The link's format, as the checks write and read it: after "#", the kind
// ("p" a list, "s" a friend's word) and the version ("1"), a dot, then in
// base64url without padding: the length of the packed text (2 bytes, big
// endian), the text in UTF-8 packed by raw deflate, and the CRC-32 of the
// prefix's ASCII bytes followed by the length and the packed text (4 bytes).

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k)
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

// The CRC-32 of zlib and PNG over the buffers one after the other.
function crc32(...buffers) {
    let c = 0xffffffff;
    for (const buffer of buffers) {
        for (const byte of buffer)
            c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
}

// A fragment (without "#") that carries these packed bytes after `prefix`.
function fragmentOf(prefix, packed) {
    const length = Buffer.alloc(2);
    length.writeUInt16BE(packed.length);
    const body = Buffer.concat([length, packed]);
    const check = Buffer.alloc(4);
    check.writeUInt32BE(crc32(Buffer.from(prefix, 'ascii'), body));
    return prefix + Buffer.concat([body, check]).toString('base64url');
}

// A fragment that carries this text, packed as the game packs it.
function fragmentCarrying(prefix, text) {
    return fragmentOf(prefix, zlib.deflateRawSync(Buffer.from(text, 'utf8'), { level: 9 }));
}

// What a link's fragment carries: its kind and text, read by the format
// above; anything else fails the check with what is wrong.
function readFragment(fragment) {
    const match = /^([ps])1\.([A-Za-z0-9_-]+)$/u.exec(fragment);
    expect(match, `the fragment "${fragment.slice(0, 80)}" is not "p1." or "s1." and base64url`);
    const [, kind, encoded] = match;
    const bytes = Buffer.from(encoded, 'base64url');
    expect(bytes.toString('base64url') === encoded, `the fragment's base64url is not written as an encoder writes it: ${encoded.slice(0, 40)}…`);
    expect(bytes.length >= 6, `the fragment carries only ${bytes.length} bytes`);
    const packedLength = bytes.readUInt16BE(0);
    expect(bytes.length === 2 + packedLength + 4, `the fragment carries ${bytes.length} bytes for ${packedLength} packed ones`);
    const body = bytes.subarray(0, 2 + packedLength);
    expect(bytes.readUInt32BE(2 + packedLength) === crc32(Buffer.from(`${kind}1.`, 'ascii'), body),
        'the fragment\'s CRC-32 is not that of its prefix, length and packed text');
    let text;
    try {
        text = zlib.inflateRawSync(body.subarray(2)).toString('utf8');
    } catch (error) {
        expect(false, `the fragment's text is no raw deflate stream: ${error.message}`);
    }
    return { kind, text };
}

function fragmentOfLink(link) {
    return link.slice(link.indexOf('#') + 1);
}

// Whether a text carries these lines, one per line (a last line end allowed).
function carriesLines(text, lines) {
    return text.replace(/\n$/u, '') === lines.join('\n');
}

// ---------------------------------------------------------------------------
// The QR reader

// The texts of the QR codes that zbarimg finds in a picture file, one for each.
function readQrCodes(file) {
    const run = spawnSync('zbarimg', ['-q', '--raw', file], { encoding: 'utf8' });
    expect(!run.error, () => `zbarimg (Debian's zbar-tools) could not run: ${run.error.message}`);
    // zbarimg ends with 4 when it finds no code.
    expect(run.status === 0 || run.status === 4, `zbarimg ended with ${run.status}: ${run.stderr}`);
    return run.stdout.split('\n').filter(Boolean);
}

// The QR codes on the page as drawn: the window's canvas is painted a frame
// after its accessibility view shows the link, so screenshots are taken
// until one holds a code (or the wait ends, and what the last one held is
// returned).
async function qrCodesOnScreen(page, file) {
    let codes = [];
    try {
        await until('a QR code drawn on the page', async () => {
            await page.screenshot({ path: file });
            codes = readQrCodes(file);
            return codes.length > 0;
        }, { timeout: 10_000 });
    } catch (error) {
        if (!(error instanceof CheckFailure))
            throw error;
    }
    return codes;
}

async function inScratchFolder(run) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-link-'));
    try {
        return await run(folder);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// ---------------------------------------------------------------------------
// Pages in browsers of their own

// Runs `run` with open(url, options), which opens the game's page at `url`
// in a new context of the engine, a fresh browser profile, waiting until the
// game runs (waitForGame) after the context's init scripts (initScripts).
// Every context is closed whatever happens; the pages must log no error of
// their own. closeAll() closes the contexts so far.
async function inBrowsers(engine, expectedErrors, run) {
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
function keepListScript(list) {
    return `if (localStorage.getItem(${JSON.stringify(keptKey)}) === null) ` +
        `localStorage.setItem(${JSON.stringify(keptKey)}, ${JSON.stringify(list)});`;
}

async function keptList(page) {
    return page.evaluate((key) => localStorage.getItem(key), keptKey);
}

// ---------------------------------------------------------------------------
// The windows

// What a field of a window shows, by its accessible name ("NAME: text").
function fieldText(window, name) {
    const element = window && a11yElement(window, name);
    return element?.text.startsWith(`${name}: `) ? element.text.slice(name.length + 2) : null;
}

// The shown text of a window that starts as `pattern` says.
function textMatching(window, pattern) {
    return window?.a11y.find((e) => !e.hidden && pattern.test(e.text))?.text ?? null;
}

function shownTexts(windows) {
    return windows.map((w) => `"${w.title}": ${JSON.stringify(w.a11y.map((e) => e.text).filter(Boolean))}`).join('; ') || 'no window';
}

// A page's corner button, once the game lets it be pressed.
async function pressCornerButton(page, id) {
    await until(`the page's #${id} to be ready`, () => page.evaluate((id) => {
        const button = document.getElementById(id);
        return Boolean(button && !button.disabled && button.getClientRects().length);
    }, id));
    await clickElement(page, `#${id}`);
}

// A message of the game's over the window of this title and size (a message
// shares its window's title), whose text matches `pattern`.
async function waitForMessageOver(page, title, size, pattern) {
    const isWindow = (w) => w.canvas && Math.abs(w.canvas.width - size[0]) < 1 && Math.abs(w.canvas.height - size[1]) < 1;
    return until(`a message over "${title}" that says ${pattern}`, async () =>
        (await shownWindows(page)).find((w) => w.title === title && !isWindow(w) && w.a11y.some((e) => pattern.test(e.text))) ?? null,
    { timeout: 30_000, seen: async () => shownTexts(await shownWindows(page)) });
}

// "Le tue parole", from the page's corner.
async function openOwnWords(page) {
    await pressCornerButton(page, 'parole-tue');
    return waitForWindow(page, layouts.paroleTue.title, { size: layouts.paroleTue.size });
}

async function ownWordsText(page, start) {
    return textMatching(await windowByTitle(page, layouts.paroleTue.title, { size: layouts.paroleTue.size }), start);
}

// Types the list into "Le tue parole" in place of what its box held.
async function typeList(page, window, lines) {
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
async function makeListLink(page, lines) {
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
async function openChallenge(page) {
    await pressCornerButton(page, 'sfida');
    return waitForWindow(page, layouts.sfida.title, { size: layouts.sfida.size });
}

const challengeWindow = (page) => windowByTitle(page, layouts.sfida.title, { size: layouts.sfida.size });

// What the entry "Parola da far indovinare" holds: an entry's element has
// its name apart from its text.
function entryText(window) {
    const name = 'Parola da far indovinare';
    return window?.a11y.find((e) => e.tag === 'input' && (e.name === name || e.description === name))?.text ?? null;
}

// Types a word into the focused entry of "Sfida un amico", in place of
// what it held, and presses "Crea il link" from the keyboard: Tab, then
// Space (Enter in the entry presses nothing, as in the entry window).
async function challengeWith(page, word) {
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

async function waitForCopyStatus(page, pattern, { before } = {}) {
    const status = async () => textMatching(await windowByTitle(page, layouts.condividi.title, { size: layouts.condividi.size }), copyStatus);
    return until(`the status to say ${pattern}`, async () => {
        const said = await status();
        return said && said !== before && pattern.test(said) ? said : null;
    }, { seen: async () => JSON.stringify(await status()) });
}

// Where the keyboard focus is: whether the browser gives it to the page, and
// whether it is in the game.
async function focusState(page) {
    return page.evaluate(() => ({
        page: document.hasFocus(),
        game: document.getElementById('schermo').contains(document.activeElement),
    }));
}

// Fails if the page lost the focus it had before (`before`), or the game
// lost it to the page's other elements.
async function expectFocusKept(page, before, when) {
    const after = await focusState(page);
    expect(after.game && (after.page || !before.page), `${when}, the page's focus is on ${await pageFocus(page)}${
        after.page ? '' : ': the page has lost the browser\'s focus'}`);
}

// Records, in a browser whose clipboard the checks cannot read, each text
// the page hands to the clipboard and whether the browser took it.
const recordClipboard = () => {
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
const frameBridge = () => {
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
async function gameInFrame(page, siteUrl) {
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
async function hostSite(folder, html) {
    fs.writeFileSync(path.join(folder, 'index.html'), html);
    return serveFolder(folder);
}

// ---------------------------------------------------------------------------

export function sharingChecks(check, { design, startWindow, maskByGuess, expectedErrors = [] }) {
    for (const [form, layout] of Object.entries(layouts))
        design[form] = layout;

    const startSize = design.inizio.size;

    // Menu from Form2, back to the start window.
    async function backToStart(page) {
        await clickAt(page, await waitForWindow(page, titles.form2), 'form2', design.form2.command28);
        return startWindow(page);
    }

    check('a list made into a link plays in Form2 in a fresh browser, and "Le tue parole" shows it', async ({ site, engine }) =>
        inBrowsers(engine, expectedErrors, async ({ open }) => {
            // A page address with a query and a fragment of its own, which the link drops.
            const address = `${site.url}?classe=3A`;
            const maker = await open(`${address}#inizio`);
            await startWindow(maker);
            const { link, window } = await makeListLink(maker, typedList);
            expect(link.startsWith(`${address}#p1.`), `the link "${link}" is not the page's address ${address} with "#p1."`);
            const fragment = fragmentOfLink(link);
            const readable = listWords.filter((word) => fragment.toLocaleUpperCase('it').includes(word));
            expect(readable.length === 0, `the link shows ${readable.join(', ')} as they are: ${link}`);
            const carried = readFragment(fragment);
            expect(carried.kind === 'p' && carriesLines(carried.text, listWords),
                `the link carries ${JSON.stringify(carried.text)}, not the 30 words in capitals, one per line`);
            const said = textMatching(window, /^Chi apre questo link/u);
            expect(said?.includes('30 parole'), `"${layouts.condividi.title}" says ${JSON.stringify(said)}`);

            // A browser that never saw the list.
            const asked = site.requests.length;
            const page = await open(link);
            const start = await startWindow(page);
            const message = await waitForMessageOver(page, titles.inizio, startSize, /^Questo link porta una lista di 30 parole\./u);
            await pressCloseBox(page, message);
            await until('the message to close', async () => !(await shownWindows(page)).some((w) => w.id === message.id));
            await clickAt(page, start, 'inizio', design.inizio.command2);
            const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
            expect(listWords.some((word) => maskFits(mask, word)), `Form2 plays "${mask}", no word of the link's list`);
            const fetched = site.requests.slice(asked).filter((r) => r.path.endsWith('Parole.txt') && !r.byWorker).map((r) => r.path);
            expect(fetched.length === 0, `with the link's list, the game asked the site for ${fetched.join(', ')}`);
            expect(await keptList(page) === null, `the link's list went into the browser's storage: ${JSON.stringify(await keptList(page))}`);

            await backToStart(page);
            await openOwnWords(page);
            const status = await until('the status of the link\'s list', () => ownWordsText(page, /^Si gioca la lista del link: 30 parole\./u),
                { seen: async () => JSON.stringify(await ownWordsText(page, /^(Si gioca|In questo|Ci sono)/u)) });
            const box = await ownWordsText(page, /^Le tue parole, una per riga/u);
            expect(box === `Le tue parole, una per riga: ${listWords.join('\n')}`, `"Le tue parole" shows ${JSON.stringify(box)}, not the link's list`);
            return `${link.length} characters; Form2 "${mask}"; "${status.split('.')[0]}."`;
        }));

    check('the list link\'s QR code, on the screen and saved as a PNG, reads as the link', async ({ site, engine }) =>
        inBrowsers(engine, expectedErrors, async ({ open }) => inScratchFolder(async (folder) => {
            const page = await open(site.url);
            await startWindow(page);
            const { link, window } = await makeListLink(page, typedList);
            const onScreen = await qrCodesOnScreen(page, path.join(folder, 'schermo.png'));
            expect(onScreen.length === 1 && onScreen[0] === link,
                `zbarimg reads ${JSON.stringify(onScreen)} in a screenshot of "${layouts.condividi.title}", not the link ${link}`);

            const [download] = await Promise.all([page.waitForEvent('download'), clickAt(page, window, 'condividi', layouts.condividi.saveQr)]);
            expect(download.suggestedFilename() === 'Parole-codice-QR.png', `the download is named "${download.suggestedFilename()}"`);
            const saved = await download.path();
            const bytes = fs.readFileSync(saved);
            expect(bytes.subarray(1, 4).toString('latin1') === 'PNG', 'the saved QR code is no PNG picture');
            const inFile = readQrCodes(saved);
            expect(inFile.length === 1 && inFile[0] === link, `zbarimg reads ${JSON.stringify(inFile)} in the saved PNG, not the link`);
            const [width, height] = [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
            expect(width === height, `the saved QR code is ${width}x${height} pixels, not square`);
            const means = engine.lacks.deviceFiles;
            return `${link.length} characters, a PNG of ${width}x${height} pixels${means ? `; ${means}` : ''}`;
        })));

    check('"Copia il link" puts the link on the clipboard, or says to copy it by hand and keeps the focus', async ({ site, engine }) =>
        inBrowsers(engine, expectedErrors, async ({ open }) => {
            // Chromium's clipboard is read back; elsewhere the page's own
            // call to the clipboard is recorded, which is all a driver sees.
            const readable = engine.name === 'chromium';
            const page = await open(site.url, readable
                ? { contextOptions: { permissions: ['clipboard-read', 'clipboard-write'] } }
                : { initScripts: [recordClipboard] });
            await startWindow(page);
            const { link, embed, window } = await makeListLink(page, ['orso', 'lupo', 'volpe']);
            const copies = [
                { name: 'the link', button: layouts.condividi.copyLink, done: /^Link copiato/u, text: link },
                { name: 'the embed code', button: layouts.condividi.copyEmbed, done: /^Codice copiato/u, text: embed },
            ];
            const said = [];
            let before = null;
            for (const copy of copies) {
                const focus = await focusState(page);
                await clickAt(page, window, 'condividi', copy.button);
                const status = await waitForCopyStatus(page, new RegExp(`${copy.done.source}|^Il browser non lascia copiare`, 'u'), { before });
                before = status;
                if (readable) {
                    expect(copy.done.test(status), `after copying ${copy.name} Chromium's page says "${status}"`);
                    const held = await page.evaluate(() => navigator.clipboard.readText());
                    expect(held === copy.text, `the clipboard holds ${JSON.stringify(held)}, not ${copy.name} ${JSON.stringify(copy.text)}`);
                } else if (copy.done.test(status)) {
                    const handed = await page.evaluate(() => window.__ombrastroCopies.at(-1) ?? null);
                    expect(handed?.text === copy.text && handed.outcome === 'written',
                        `the page says "${status}" and handed the clipboard ${JSON.stringify(handed)}, not ${copy.name}`);
                } else {
                    await expectFocusKept(page, focus, `after the browser refused to copy ${copy.name}`);
                }
                said.push(`${copy.name}: "${status.split(':')[0]}"`);
            }

            // A browser that refuses, as one does on a site without HTTPS.
            await page.evaluate(() => {
                Object.defineProperty(navigator, 'clipboard', {
                    configurable: true,
                    value: { writeText: () => Promise.reject(new DOMException('refused for the check', 'NotAllowedError')) },
                });
            });
            const focus = await focusState(page);
            await clickAt(page, window, 'condividi', layouts.condividi.copyLink);
            const refused = await waitForCopyStatus(page, /^Il browser non lascia copiare/u, { before });
            expect(/copialo tu con Ctrl\+C/u.test(refused), `the refusal says "${refused}", not how to copy it by hand`);
            await expectFocusKept(page, focus, 'after a refused copy of the link');
            expect(fieldText(await windowByTitle(page, layouts.condividi.title, { size: layouts.condividi.size }), 'Il link') === link,
                'after the refusal the field no longer shows the link');
            return `${said.join('; ')}; refused: the focus stays${focus.page ? '' : ' (the browser had not given the page its focus)'}${readable ? '' : `; ${engineTitles[engine.name]}'s clipboard cannot be read by its driver: the page's call to it is recorded instead`}`;
        }));

    check('a friend\'s word made into a link opens Form3 with it; a word of one letter makes no link', async ({ site, engine }) =>
        inBrowsers(engine, expectedErrors, async ({ open }) => inScratchFolder(async (folder) => {
            const page = await open(site.url);
            await startWindow(page);
            await openChallenge(page);
            await waitForNoWindow(page, titles.inizio, { size: startSize });

            // The entry has the focus as the window opens.
            await challengeWith(page, 'a');
            await until('the problem with the word', async () =>
                textMatching(await challengeWindow(page), /^Scrivi una parola di almeno due lettere\.$/u),
            { seen: async () => shownTexts([await challengeWindow(page)].filter(Boolean)) });
            const early = (await challengeWindow(page)).a11y.filter((e) => e.text.includes('#s1.'));
            expect(early.length === 0, `a word of one letter made a link: ${JSON.stringify(early.map((e) => e.text))}`);

            await challengeWith(page, 'bicicletta');
            const link = await until('the link in the field "Il link"', async () => fieldText(await challengeWindow(page), 'Il link'),
                { seen: async () => shownTexts([await challengeWindow(page)].filter(Boolean)) });
            expect(link.startsWith(`${site.url}#s1.`), `the link "${link}" is not the page's address with "#s1."`);
            expect(!/bicicletta/iu.test(link), `the link shows the word: ${link}`);
            const carried = readFragment(fragmentOfLink(link));
            expect(carried.kind === 's' && carried.text === 'BICICLETTA', `the link carries ${JSON.stringify(carried.text)}, not "BICICLETTA"`);
            const told = textMatching(await challengeWindow(page), /^Manda il link/u);
            expect(told?.includes('10 lettere'), `"${layouts.sfida.title}" says ${JSON.stringify(told)}`);

            const codes = await qrCodesOnScreen(page, path.join(folder, 'sfida.png'));
            expect(codes.length === 1 && codes[0] === link, `zbarimg reads ${JSON.stringify(codes)} in a screenshot of "${layouts.sfida.title}"`);

            // "Chiudi" leads back to the start window.
            await clickAt(page, await challengeWindow(page), 'sfida', layouts.sfida.close);
            await startWindow(page);
            await waitForNoWindow(page, layouts.sfida.title);

            // The friend's browser opens straight into Form3, with the word.
            const friend = await open(link);
            const form3 = await until('Form3 with the word "B--------A"', async () => {
                const window = await windowByTitle(friend, titles.form3, { size: design.form3.size });
                return window && maskOf(window) === 'B--------A' ? window : null;
            }, { seen: async () => shownTexts(await shownWindows(friend)) });
            const others = (await shownWindows(friend)).filter((w) => w.id !== form3.id);
            expect(others.length === 0, `beside Form3 the page shows ${describeWindows(others)}`);
            await clickAt(friend, form3, 'form3', design.form3.command28);
            await startWindow(friend);
            await waitForNoWindow(friend, titles.form3);
            const after = await shownWindows(friend);
            expect(after.length === 1, `after "Menu" the page shows ${describeWindows(after)}, not the start window alone`);
            return `${link.length} characters`;
        })));

    // Links that cannot be played, and what each must say first.
    const playsOn = 'Intanto il gioco va avanti come sempre, senza le parole del link.';
    const badLinks = [
        { name: 'the list link with its last 10 characters cut', link: (good) => good.slice(0, -10), says: /^Il link è incompleto/u },
        {
            name: 'the list link with one character changed',
            link: (good) => {
                const at = good.indexOf('#p1.') + 4 + Math.floor((good.length - good.indexOf('#p1.') - 4) / 2);
                return good.slice(0, at) + (good[at] === 'A' ? 'B' : 'A') + good.slice(at + 1);
            },
            says: /^Il link è stato cambiato/u,
        },
        { name: 'the list link marked as of version 2', link: (good) => good.replace('#p1.', '#p2.'), says: /^Il link è stato fatto da un'altra versione/u },
        { name: 'the list link with text added to its end', link: (good) => good + 'A'.repeat(4096), says: /^Il link è troppo lungo/u },
        {
            name: 'a list that unpacks into 2 MB',
            link: (good, site) => `${site.url}#${fragmentOf('p1.', zlib.deflateRawSync(Buffer.alloc(2 * 1024 * 1024, 'A'), { level: 9 }))}`,
            says: /^Il link porta più testo/u,
        },
        { name: 'an empty list', link: (good, site) => `${site.url}#${fragmentCarrying('p1.', '')}`, says: /^Il link non porta nessuna parola da giocare\./u },
        { name: 'a friend\'s word of one letter', link: (good, site) => `${site.url}#${fragmentCarrying('s1.', 'A')}`, says: /^La parola di questo link non si può giocare/u },
    ];
    const kept = ['PLATANO', 'OLIVO'];

    check('a bad link: the start window says why, and the game plays the kept list as without the link', async ({ site, engine, soft }) => {
        const good = await inBrowsers(engine, expectedErrors, async ({ open }) => {
            const page = await open(site.url);
            await startWindow(page);
            return (await makeListLink(page, typedList)).link;
        });
        const seen = [];
        for (const row of badLinks) {
            const link = row.link(good, site);
            try {
                await inBrowsers(engine, expectedErrors, async ({ open }) => {
                    const page = await open(link, { initScripts: [keepListScript(kept.join('\n'))] });
                    const start = await startWindow(page);
                    const message = await waitForMessageOver(page, titles.inizio, startSize, row.says);
                    const text = textMatching(message, row.says);
                    expect(text.endsWith(playsOn), `the message does not end with "${playsOn}": ${JSON.stringify(text)}`);
                    await pressCloseBox(page, message);
                    await until('the message to close', async () => !(await shownWindows(page)).some((w) => w.id === message.id));
                    await clickAt(page, start, 'inizio', design.inizio.command2);
                    const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
                    expect(kept.some((word) => maskFits(mask, word)), `Form2 plays "${mask}", not a word of the kept list`);
                    const now = await keptList(page);
                    expect(now === kept.join('\n'), `the kept list became ${JSON.stringify(now)}`);
                    seen.push(`${row.name} (${link.length} characters): "${text.split(/[:.]/u)[0]}"`);
                });
            } catch (error) {
                if (!(error instanceof CheckFailure))
                    throw error;
                soft(false, `${row.name}: ${error.message}`);
            }
        }
        return seen.join('; ');
    });

    check('the embed code puts the game with the link\'s list into another site\'s page', async ({ site, engine }) =>
        inBrowsers(engine, expectedErrors, async ({ open, closeAll }) => inScratchFolder(async (folder) => {
            const maker = await open(site.url);
            await startWindow(maker);
            const { link, embed } = await makeListLink(maker, typedList);
            const source = /^<iframe src="([^"]*)"/u.exec(embed ?? '')?.[1]?.replaceAll('&quot;', '"').replaceAll('&amp;', '&');
            expect(source === link, `the embed code ${JSON.stringify(embed)} does not frame the link ${link}`);
            await closeAll();

            const host = await hostSite(folder, '<!DOCTYPE html>\n<html lang="it">\n<head>\n<meta charset="utf-8">\n' +
                '<title>La pagina della classe</title>\n<link rel="icon" href="data:,">\n</head>\n<body>\n<h1>La pagina della classe</h1>\n' +
                `<p>Il gioco di questa settimana:</p>\n${embed}\n</body>\n</html>\n`);
            try {
                expect(new URL(host.url).origin !== new URL(site.url).origin, 'the host page has the game\'s origin');
                const page = await open(host.url, { initScripts: [frameBridge], waitForGame: false });
                const game = await gameInFrame(page, site.url);
                const start = await waitForWindow(game, titles.inizio, { size: startSize, timeout: 90_000 });
                const message = await waitForMessageOver(game, titles.inizio, startSize, /^Questo link porta una lista di 30 parole\./u);
                await pressCloseBox(game, message);
                await until('the message to close', async () => !(await shownWindows(game)).some((w) => w.id === message.id));
                await clickAt(game, start, 'inizio', design.inizio.command2);
                const mask = await maskByGuess(game, titles.form2, 'form2', 'X');
                expect(listWords.some((word) => maskFits(mask, word)), `in the frame Form2 plays "${mask}", no word of the link's list`);
                return `Form2 "${mask}" in a frame of another origin, reached by ${game.means}`;
            } finally {
                await host.close();
            }
        })));

    check('axe-core finds no critical or serious fault in "Sfida un amico" with a link nor in "Condividi le parole"', async ({ site, engine }) =>
        inBrowsers(engine, expectedErrors, async ({ open }) => {
            const page = await open(site.url);
            await startWindow(page);
            await openChallenge(page);
            await waitForNoWindow(page, titles.inizio, { size: startSize });
            await challengeWith(page, 'volpe');
            await until('the link in "Sfida un amico"', async () => fieldText(await challengeWindow(page), 'Il link'));
            await expectAccessible(page, `"${layouts.sfida.title}" showing a link`);
            await clickAt(page, await challengeWindow(page), 'sfida', layouts.sfida.close);
            await startWindow(page);
            await waitForNoWindow(page, layouts.sfida.title);

            await makeListLink(page, ['orso', 'lupo']);
            await expectAccessible(page, `"${layouts.condividi.title}" over "${layouts.paroleTue.title}"`);
        }));

    // The page's corner button leads away from "Le tue parole", which asks
    // first about words not kept; the player who cancels stays with them.
    check('"Sfida un amico" pressed over words not kept: "Annulla" leaves "Le tue parole" in sight with them', async ({ site, engine }) =>
        inBrowsers(engine, expectedErrors, async ({ open }) => {
            const page = await open(site.url);
            await startWindow(page);
            const own = await openOwnWords(page);
            const typed = ['orso', 'lupo'];
            await typeList(page, own, typed);
            await pressCornerButton(page, 'sfida');
            const question = await waitForMessageOver(page, layouts.paroleTue.title, layouts.paroleTue.size, /non sono state conservate/u);
            await pressButton(page, question, 'Annulla');
            await until('the question to close', async () => !(await shownWindows(page)).some((w) => w.id === question.id));
            const box = await until('"Le tue parole" in sight with the words not kept', async () => {
                const text = await ownWordsText(page, /^Le tue parole, una per riga/u);
                return text && text.toLocaleUpperCase('it') === `LE TUE PAROLE, UNA PER RIGA: ${typed.join('\n').toLocaleUpperCase('it')}` && text;
            }, { timeout: 10_000, seen: async () => `${describeWindows(await shownWindows(page))}; hidden: ${describeWindows((await qtWindows(page)).filter((w) => !w.shown))}` });
            return JSON.stringify(box);
        }));
}
