// Checks the game's web build in one browser engine of Debian's, headless
// (engines.mjs: Chromium, Firefox ESR or WebKitGTK), as a player and a
// screen reader user meet it: the page loads and draws the start
// window at its design size, crisply on a dense screen, and wholly on a
// phone, where a key answers a tap; the keyboard starts on the first button
// and key, plays a whole game, types the companion's word with an accent and
// wins it; "Menu" goes back; the word-file game reads the site's Parole.txt
// (Windows-1252) anew at each opening, falls back on the example when the
// site has none, and answers hostile answers with a message, never a game
// or a hang; the last window's close box ends the game and "Gioca ancora"
// starts it again; the accessibility tree shows the word, each guess's
// result and the gallows; the page's focus goes from named control to named
// control, at the load and at every change of window (focus.mjs); the
// player's own list is written, kept and played (ownwords.mjs); a list or
// a friend's word travels in a link, its QR code and its embed code, and a
// bad link is answered with its reason (sharing.mjs); the page is an app
// that plays offline and updates itself whole (offline.mjs); axe-core
// finds no critical or serious fault in any state of the page, from its
// loading to its end; the page logs no error of its own.
//
// Usage: NODE_PATH=.../node_modules node check.mjs FOLDER [--engine NAME] [WORDS]
//   FOLDER is the folder scripts/web prints; NODE_PATH names the node_modules
//   that holds the drivers (scripts/check-web installs them and runs this);
//   NAME is chromium (the default), firefox or webkit, which needs an X
//   server (scripts/with-xserver); with WORDS, only the checks whose name
//   holds them run.
// Each check prints "ok - [ENGINE] NAME", "FAIL - [ENGINE] NAME: why", or
// "skip - [ENGINE] NAME: why" for a check that the engine cannot make; the
// last line counts them.

import fs from 'node:fs';
import path from 'node:path';
import {
    a11yElement, announcement, CheckFailure, clickAt, clickElement, design, describeWindows, expect, expectAccessible,
    isShown, keyRect, maskFits, maskOf, near, openGame, pageFocus, pageState, pressCloseBox, pressKeys,
    shownA11y, shownWindows, tapAt, titles, until, waitForNoWindow, waitForState,
    waitForWindow, windowByTitle, windowsByTitle, wordsOf,
} from './lib.mjs';
import { byWorker, initScripts, serveFolder } from './server.mjs';
import { engineNames, engineTitles, launchEngine } from './engines.mjs';
import { focusChecks } from './focus.mjs';
import { offlineChecks } from './offline.mjs';
import { ownWordsChecks } from './ownwords.mjs';
import { sharingChecks } from './sharing.mjs';

const args = process.argv.slice(2);
const engineAt = args.indexOf('--engine');
const engineName = engineAt >= 0 ? args.splice(engineAt, 2)[1] : 'chromium';
const [folder, only] = args;
if (!folder || !fs.existsSync(path.join(folder, 'index.html')) || !engineNames.includes(engineName)) {
    console.error(`usage: node check.mjs FOLDER [--engine ${engineNames.join('|')}] [WORDS]`);
    process.exit(2);
}

const checks = [];
// A check runs in every engine, unless it `needs` a means that the engine
// lacks (engine.lacks names it and why).
const check = (name, run, { needs } = {}) => checks.push({ name, run, needs });

// Console errors that no check accounted for, with the check that saw them.
const unexplained = [];

// Chromium logs the 404 of the word file that the site does not have, and
// each HTTP error a check asks for, as a console error of the page: the
// site has no Parole.txt until a teacher puts one there.
const noSiteWordFile = /^Failed to load resource: the server responded with a status of 404 .*\(http:\/\/127\.0\.0\.1:\d+\/Parole\.txt\)$/;

const startSize = design.inizio.size;

// The start window, shown and drawn at its design size.
async function startWindow(page, timeout) {
    return waitForWindow(page, titles.inizio, { size: startSize, timeout });
}

// Opens a window from the start window with a click on one of its buttons,
// as a player with a mouse does; the keyboard's own way in is checked apart.
async function openFromStart(page, button, title) {
    const start = await startWindow(page);
    await clickAt(page, start, 'inizio', design.inizio[button]);
    return waitForWindow(page, title);
}

// A guess's spoken result, as the page's live region says it.
const guessPattern = /^([A-Z]) (non c'è|c'è(?: (\d+) volte)?)\. Parola: (.*?)\. Errori: (\d+) su 6\./su;

// Waits for the result of a guess of \`letter\` in #annuncio, or, with a
// set of letters instead, of any letter not in it (the next guess, whatever
// key had the focus).
// A text that #annuncio held before the guess (\`before\`) is not its result.
async function waitForGuessResult(page, letter, { before } = {}) {
    const wanted = (said) => (typeof letter === 'string' ? said === letter : !letter.has(said));
    const text = await until(`the result of ${typeof letter === 'string' ? `"${letter}"` : 'the next guess'} in #annuncio`, async () => {
        const said = await announcement(page);
        const match = said && said !== before && guessPattern.exec(said);
        return match && wanted(match[1]) ? said : null;
    }, { seen: async () => `#annuncio "${await announcement(page)}", the page's focus on ${await pageFocus(page)}` });
    const [, guessed, verdict, times, spelled, misses] = guessPattern.exec(text);
    return {
        text,
        letter: guessed,
        hits: verdict === "non c'è" ? 0 : Number(times ?? 1),
        mask: spelled.split(', ').map((part) => (part === 'trattino' ? '-' : part)).join(''),
        misses: Number(misses),
    };
}

// Windows-1252 (ANSI) text as Notepad saves it: CR LF line ends.
function ansi(lines) {
    return Buffer.from(lines.map((line) => line + '\r\n').join(''), 'latin1');
}

check('the built folder holds the page and no word file of the site', async () => {
    const required = ['index.html', 'ombrastro.js', 'ombrastro.wasm', 'qtloader.js', 'ombrastro.png',
        'esempio/Parole.txt'];
    const missing = required.filter((file) => !fs.statSync(path.join(folder, file), { throwIfNoEntry: false })?.isFile());
    expect(missing.length === 0, `the folder lacks ${missing.join(', ')}`);
    const siteList = fs.readdirSync(folder).filter((file) => file.toLowerCase() === 'parole.txt');
    expect(siteList.length === 0, `the folder has ${siteList.join(', ')} beside the page: the site has none until a teacher puts one there`);
    expect(wordsOf(fs.readFileSync(path.join(folder, 'esempio/Parole.txt'), 'latin1')).length > 0,
        'esempio/Parole.txt holds no word');
});

check('the page loads and draws the start window at its design size', async ({ open, site }) => {
    const loadStarted = Date.now();
    const asked = site.requests.length;
    const page = await open();
    const start = await startWindow(page, 60_000);
    const seconds = (Date.now() - loadStarted) / 1000;
    await expectAccessible(page, 'the start window');

    const head = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        title: document.title,
        icons: [...document.querySelectorAll('link[rel~="icon"]')].map((link) => link.href),
        states: window.__statiVisti,
    }));
    expect(head.lang === 'it', `<html lang> is "${head.lang}", not "it"`);
    expect(head.title === "Il Gioco dell'Ombrastro", `the page's title is "${head.title}"`);
    expect(head.icons.length > 0, 'the page has no <link rel="icon">');
    for (const href of head.icons) {
        expect(href.startsWith(site.url), `the icon ${href} is not on the site`);
        const icon = await fetch(href);
        expect(icon.ok && /^image\//.test(icon.headers.get('content-type') ?? ''),
            `the icon ${href} answers ${icon.status} ${icon.headers.get('content-type')}`);
    }
    expect(head.states[0] === 'caricamento' && head.states.includes('gioco') && !head.states.includes('errore'),
        `data-stato went through ${JSON.stringify(head.states)}, not "caricamento" then "gioco"`);

    const shown = await shownWindows(page);
    expect(shown.length === 1, `the page shows ${describeWindows(shown)} instead of the start window alone`);
    expect(start.titleBar && start.titleBar.height > 0 && start.titleBar.y + start.titleBar.height <= start.canvas.y + 1,
        'the start window has no title bar above its client area');
    expect(near(start.canvas.width, startSize[0]) && near(start.canvas.height, startSize[1]),
        `the start window's canvas is ${start.canvas.width}x${start.canvas.height} CSS pixels, not 366x341`);
    expect(start.canvasPixels[0] === startSize[0] && start.canvasPixels[1] === startSize[1],
        `the start window's canvas has ${start.canvasPixels.join('x')} pixels at scale 1, not 366x341`);
    const colours = await until('the start window to be drawn', () => canvasColours(page, start.id).then((n) => n >= 4 && n),
        { seen: async () => `${await canvasColours(page, start.id)} colours on its canvas` });
    // The program is downloaded once (its service worker keeps a copy of its own).
    const downloads = site.requests.slice(asked).filter((r) => r.path === '/ombrastro.wasm' && !r.byWorker).length;
    expect(downloads === 1, `the page downloaded ombrastro.wasm ${downloads} times`);
    return `drawn after ${seconds.toFixed(1)} s, ${colours} colours`;
});

// What a browser may lack, taken away before the page's scripts run.
const missingFeatures = [
    { lacks: 'WebAssembly', take: () => { delete window.WebAssembly; } },
    { lacks: 'WebGL', take: () => { delete window.WebGLRenderingContext; delete window.WebGL2RenderingContext; } },
];

check('the page says how far the loading has come, and in Italian what a browser lacks', async ({ open, site, soft }) => {
    // Over a slow network, so that the download has a middle to show.
    const program = fs.readFileSync(path.join(folder, 'ombrastro.wasm'));
    site.answer('/ombrastro.wasm', () => ({ contentType: 'application/wasm', body: program, pieces: 10 }));
    const page = await open({
        waitForGame: false,
        initScript: () => {
            window.__avanzamento = [];
            new MutationObserver(() => {
                const text = document.getElementById('avanzamento')?.textContent;
                if (text && window.__avanzamento.at(-1) !== text)
                    window.__avanzamento.push(text);
            }).observe(document, { subtree: true, childList: true, characterData: true });
        },
    });
    if (await pageState(page) === 'caricamento')
        await expectAccessible(page, 'the page loading');
    await waitForState(page, 'gioco', 90_000);
    const seen = await page.evaluate(() => window.__avanzamento);
    const percents = seen.map((text) => /^Caricamento del gioco: (\d+) %$/.exec(text)?.[1]).filter(Boolean).map(Number);
    soft(percents.length >= 2 && percents.at(-1) === 100 && percents.some((p) => p > 0 && p < 100),
        `#avanzamento said ${JSON.stringify(seen)}, not the download's progress up to 100 %`);

    const said = [];
    for (const { lacks, take } of missingFeatures) {
        const lacking = await open({ waitForGame: false, initScript: take });
        await waitForState(lacking, 'errore');
        const text = await lacking.evaluate(() => document.getElementById('errore-testo')?.textContent ?? '');
        soft(text.includes(`gli manca ${lacks}`) && /Aggiorna il browser/.test(text),
            `without ${lacks} the page says "${text}"`);
        const shown = await shownWindows(lacking);
        soft(shown.length === 0, `without ${lacks} the page shows ${describeWindows(shown)}`);
        said.push(`without ${lacks}: "${text.split('.')[0]}."`);
    }
    return `${percents.length} steps of progress; ${said.join('; ')}`;
});

// The number of distinct colours on a window's canvas (a blank one has one).
async function canvasColours(page, windowId) {
    return page.evaluate((id) => {
        const canvas = document.querySelector('#schermo #qt-shadow-container').shadowRoot
            .querySelector(`#${id} canvas`);
        const context = canvas.getContext('2d');
        if (!context)
            return -1;
        const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
        const colours = new Set();
        for (let i = 0; i < data.length && colours.size < 64; i += 4 * 7)
            colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return colours.size;
    }, windowId);
}

check('crisp at device scale 2: the canvas has two pixels per CSS pixel', async ({ open }) => {
    const page = await open({ deviceScaleFactor: 2 });
    const start = await startWindow(page);
    expect(start.canvasPixels[0] === 2 * startSize[0] && start.canvasPixels[1] === 2 * startSize[1],
        `the start window's canvas has ${start.canvasPixels.join('x')} pixels for ${start.canvas.width}x${start.canvas.height} CSS pixels, not 732x682`);
});

check('the keyboard starts on the start window\'s first button: Space opens Form1', async ({ open }) => {
    const page = await open();
    await startWindow(page);
    await pressKeys(page, 'Space');
    const opened = await until('a window in place of the start window', async () =>
        (await shownWindows(page)).find((w) => w.title !== titles.inizio && w.canvas?.width > 0));
    expect(opened.title === titles.form1, `Space opened "${opened.title}", not Form1: the focus is not on the first button`);
    await waitForNoWindow(page, titles.inizio);
    expect(near(opened.canvas.width, design.form1.size[0]) && near(opened.canvas.height, design.form1.size[1]),
        `Form1's canvas is ${opened.canvas.width}x${opened.canvas.height}, not 590x297`);
});

check('Form1 starts with the focus on "A" and every key in the accessibility tree', async ({ open }) => {
    const page = await open();
    await openFromStart(page, 'command1', titles.form1);
    const keys = await until('the 26 letter keys in Form1\'s accessibility elements', async () => {
        const window = await windowByTitle(page, titles.form1);
        const shown = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'].filter((letter) => shownA11y(window, `Lettera ${letter}`));
        return shown.length === 26 && shown;
    }, { seen: async () => JSON.stringify((await windowByTitle(page, titles.form1))?.a11y.map((e) => e.text)) });
    expect(keys.length === 26, 'keys missing');
    await pressKeys(page, 'Space');
    const result = await waitForGuessResult(page, new Set());
    expect(result.letter === 'A', `Space in a new Form1 guessed "${result.letter}", not "A": the focus is not on the first key`);
});

check('a whole game by the keyboard, to its end message and "Ancora"', async ({ open }) => {
    const page = await open();
    await openFromStart(page, 'command1', titles.form1);
    // The first Space guesses the focused key; the second falls within the
    // one-second lock and must do nothing. Each later Space guesses the key
    // after the last one guessed, where the focus goes back after the lock.
    await pressKeys(page, 'Space', 'Space');
    const guessed = new Set();
    let result;
    let mask;
    for (;;) {
        result = await waitForGuessResult(page, guessed);
        const { letter } = result;
        const last = [...guessed].at(-1);
        expect(!last || letter > last, `after "${last}" Space guessed "${letter}", not a key after it`);
        guessed.add(letter);
        const inner = [...result.mask].slice(1, -1);
        expect(inner.filter((c) => c === letter).length === result.hits,
            `"${letter}" was said to be there ${result.hits} times; the mask "${result.mask}" shows it otherwise`);
        expect(!mask || [...mask].every((c, i) => c === '-' || c === result.mask[i]), `the mask went from "${mask}" to "${result.mask}"`);
        mask = result.mask;
        const form1 = await windowByTitle(page, titles.form1);
        expect(a11yElement(form1, `Lettera ${letter}`)?.hidden !== false, `the key of ${letter} is still shown after its guess`);
        if (guessed.size === 1 && letter < 'Z') {
            const next = String.fromCharCode(letter.charCodeAt(0) + 1);
            expect(shownA11y(form1, `Lettera ${next}`), `${next} was guessed too: the second Space was not held by the lock`);
        }
        if (guessed.size === 1)
            await expectAccessible(page, 'Form1 during a game');
        if (result.text.includes('Per giocare ancora'))
            break;
        expect(guessed.size < 26 && result.misses < 6 && mask.includes('-'),
            `the game did not end: "${mask}", ${result.misses} misses: ${result.text}`);
        await pressKeys(page, 'Space');
    }
    const won = !mask.includes('-');
    if (won) {
        expect(result.text.includes('HAI INDOVINATO'), `the word "${mask}" is guessed, and #annuncio says "${result.text}"`);
    } else {
        expect(result.misses === 6, `the game ended with "${mask}" and ${result.misses} misses`);
        const word = /LA PAROLA ERA : ?(\S+?)\./u.exec(result.text)?.[1];
        expect(word && maskFits(mask, word), `the loss does not name a word that fits "${mask}": ${result.text}`);
    }
    await until('"Ancora" in Form1', async () => shownA11y(await windowByTitle(page, titles.form1), 'Ancora'));
    await expectAccessible(page, 'Form1 at the end of a game, with its message');
    return `${won ? 'won' : 'lost'} at "${mask}" with ${result.misses} misses, ${guessed.size} guesses`;
});

check('"Menu" returns to the start window, even during a lock', async ({ open }) => {
    const page = await open();
    const form1 = await openFromStart(page, 'command1', titles.form1);
    await clickAt(page, form1, 'form1', keyRect('form1', 'A'));
    await until('the key A to go', async () => a11yElement(await windowByTitle(page, titles.form1), 'Lettera A')?.hidden === true);
    await clickAt(page, form1, 'form1', design.form1.command28);
    await startWindow(page);
    await waitForNoWindow(page, titles.form1);
});

// How many presses of Tab take the focus from one key to another: the keys
// already guessed are gone from the tab order.
function tabsBetween(from, to, guessed) {
    let tabs = 0;
    for (let code = from.charCodeAt(0); code < to.charCodeAt(0); ++code) {
        if (!guessed.has(String.fromCharCode(code + 1)))
            ++tabs;
    }
    return tabs;
}

const entryRect = [24, 64, 297, 33]; // Text1 in Frame1, in Inser's pixels
const vaiRect = [138, 120, 73, 33]; // Command1, "Vai"

check('the companion\'s word: typed with an accent, played in Form3 and won by the keyboard', async ({ open, soft }) => {
    const page = await open();
    const inser = await openFromStart(page, 'command3', titles.inser);
    expect(near(inser.canvas.width, design.inser.size[0]) && near(inser.canvas.height, design.inser.size[1]),
        `Inser's canvas is ${inser.canvas.width}x${inser.canvas.height}, not 349x188`);
    await expectAccessible(page, 'Inser');
    // The entry has the focus: the word goes straight into it.
    const entry = async () => a11yElement(await windowByTitle(page, titles.inser), 'perché');
    await page.keyboard.type('perché');
    if (!soft(await until('the word in the entry', entry, { timeout: 3000 }).catch(() => null),
        'the word typed in a new Inser did not reach its entry: the entry has not the focus')) {
        await clickAt(page, inser, 'inser', entryRect);
        await page.keyboard.type('perché');
        await until('the word in the entry, after a click on it', entry);
    }
    // "Vai", pressed with the mouse: the keyboard's way through the windows
    // is checked in Form1.
    await clickAt(page, await windowByTitle(page, titles.inser), 'inser', vaiRect);
    await waitForWindow(page, titles.form3);
    await waitForNoWindow(page, titles.inser);
    await expectAccessible(page, 'Form3');

    // The first guess shows the word's mask; the focus is then on the key
    // after the one guessed, and Tab moves along the keys still shown.
    await pressKeys(page, 'Space');
    let result = await waitForGuessResult(page, new Set());
    expect(result.mask === 'P----É', `Form3 plays "${result.mask}", not "P----É" (the word "perché" in capitals)`);
    const guessed = new Set([result.letter]);
    let focus = String.fromCharCode(result.letter.charCodeAt(0) + 1);
    for (const letter of ['C', 'E', 'H', 'R'].filter((l) => !guessed.has(l))) {
        await pressKeys(page, ...Array(tabsBetween(focus, letter, guessed)).fill('Tab'), 'Space');
        result = await waitForGuessResult(page, letter);
        expect(result.hits === 1, `"${letter}" in PERCHÉ: ${result.text}`);
        guessed.add(letter);
        focus = String.fromCharCode(letter.charCodeAt(0) + 1);
    }
    expect(result.mask === 'PERCHÉ', `the mask is "${result.mask}" after C, E, H, R`);
    expect(result.text.includes('HAI INDOVINATO'), `the win is not announced: ${result.text}`);
    await until('"Ancora" in Form3', async () => shownA11y(await windowByTitle(page, titles.form3), 'Ancora'));
    // "Ancora" in Form3 asks the companion for the next word.
    await clickAt(page, await windowByTitle(page, titles.form3), 'form3', design.form3.command27);
    await waitForWindow(page, titles.inser);
});

// The word a game window plays, as a guess shows it: a click on the key of
// a letter the word lacks, and the mask that #annuncio then spells.
async function maskByGuess(page, title, form, letter) {
    const window = await waitForWindow(page, title);
    const before = await announcement(page);
    await clickAt(page, window, form, keyRect(form, letter));
    return (await waitForGuessResult(page, letter, { before })).mask;
}

check('Form2 reads the site\'s ANSI word file anew each time it opens', async ({ open, site }) => {
    const page = await open();
    let answer = ansi(['CAFF\u00C8', 'PERCH\u00C8']);
    let fetched = 0;
    // The page's own requests: the service worker, which keeps the site's
    // list as it installs, asks for it too, from its own script.
    site.answer('/Parole.txt', (url, request) => {
        if (!byWorker(request))
            ++fetched;
        return { status: 200, contentType: 'text/plain', body: answer };
    });
    const form2 = await openFromStart(page, 'command2', titles.form2);
    const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
    expect(maskFits(mask, 'CAFFÈ') || maskFits(mask, 'PERCHÈ'),
        `Form2 plays "${mask}", not CAFFÈ or PERCHÈ from the file in Windows-1252`);
    const others = (await shownWindows(page)).filter((w) => w.id !== form2.id);
    expect(others.length === 0, `beside Form2 the page shows ${describeWindows(others)}`);

    await clickAt(page, form2, 'form2', design.form2.command28);
    await startWindow(page);
    answer = ansi(['GATTO']);
    await openFromStart(page, 'command2', titles.form2);
    const second = await maskByGuess(page, titles.form2, 'form2', 'Z');
    expect(fetched === 2, `Parole.txt was fetched ${fetched} times for two openings of Form2 (the second played "${second}")`);
    expect(second === 'G---O', `the second opening plays "${second}", not GATTO from the changed file`);
    return `"${mask}", then "${second}"`;
});

check('Form2 without a site word file plays the example words and says so', async ({ open, site }) => {
    const page = await open();
    const examples = wordsOf(fs.readFileSync(path.join(folder, 'esempio/Parole.txt'), 'latin1'));
    await openFromStart(page, 'command2', titles.form2);
    const message = await waitForWindow(page, titles.example);
    await expectAccessible(page, 'Form2 with the example\'s message');
    const text = message.a11y.map((e) => e.text).join(' ');
    expect(/esempio/iu.test(text), `the "Parole di esempio" message says nothing of the example: ${JSON.stringify(text)}`);
    const asked = site.requests.filter((r) => r.path.endsWith('/Parole.txt')).map((r) => `${r.path} ${r.status}`);
    expect(asked.includes('/Parole.txt 404') && asked.includes('/esempio/Parole.txt 200'),
        `the server saw ${JSON.stringify(asked)}`);
    // The message goes with its close box; the game beneath plays an example word.
    await pressCloseBox(page, message);
    await waitForNoWindow(page, titles.example);
    const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
    expect(examples.some((word) => maskFits(mask, word)), `Form2 plays "${mask}", which is no word of esempio/Parole.txt`);
    return `"${mask}"`;
});

// Deterministic bytes that look like no text: every value, NULs included.
function binaryBytes(size) {
    const bytes = Buffer.alloc(size);
    let state = 0x2545f491;
    for (let i = 0; i < size; ++i) {
        state ^= state << 13; state ^= state >>> 17; state ^= state << 5;
        bytes[i] = state & 0xff;
    }
    for (let i = 0; i < size; i += 61)
        bytes[i] = 0;
    return bytes;
}

// What a site can answer where the word file belongs, and what the player
// must be told. Each would give a game on garbage, or hang, if taken as a list.
const hostileAnswers = [
    {
        name: 'a binary file with NULs',
        answer: { status: 200, contentType: 'text/plain', body: binaryBytes(4096) },
        says: /Parole\.txt/i,
    },
    {
        // Its signature begins "\x89PNG\r\n": read as a list, as on the
        // desktop, its first line is a word of four characters, and every
        // other line is left out with the word-file message over Form2.
        name: 'the site\'s icon, a PNG picture',
        answer: { status: 200, contentType: 'text/plain', body: fs.readFileSync(path.join(folder, 'ombrastro.png')) },
        says: /Alcune righe del file "[^"]*Parole\.txt"/,
        over: 'form2',
    },
    {
        name: 'a word list of 3 MB',
        answer: { status: 200, contentType: 'text/plain', body: Buffer.from('CANE\r\n'.repeat(524_288)) },
        says: /troppo grande/,
    },
    {
        name: 'an HTML error page with status 200',
        answer: {
            status: 200, contentType: 'text/html; charset=utf-8',
            body: '<!DOCTYPE html>\n<html>\n<head>\n<title>Pagina non trovata</title>\n</head>\n<body>\nCANE\nGATTO\n</body>\n</html>\n',
        },
        says: /Parole\.txt/i,
    },
    {
        name: 'HTTP 500',
        answer: { status: 500, contentType: 'text/plain', body: 'CANE\r\nGATTO\r\n' },
        says: /Parole\.txt/i,
        expectedErrors: [/^Failed to load resource: the server responded with a status of 500 .*\/Parole\.txt\)$/],
    },
];

// One hostile answer: the word-file message over the start window, then its
// close box, and the game goes on. Returns the message's first line.
async function answerHostile(page, site, row) {
    site.answer('/Parole.txt', () => row.answer);
    await clickAt(page, await startWindow(page), 'inizio', design.inizio.command2);
    const isStart = (w) => w.title === titles.inizio && near(w.canvas?.width ?? 0, startSize[0]) && near(w.canvas?.height ?? 0, startSize[1]);
    const over = row.over ?? 'inizio';
    const message = await until('a word-file message', async () => {
        const shown = await shownWindows(page);
        const form2 = shown.find((w) => w.title === titles.form2 && w.a11y.some((e) => /^Lettera A$/.test(e.text)));
        if (form2 && over !== 'form2')
            throw new CheckFailure(`Form2 opened and plays "${maskOf(form2)}": the answer was taken for a word list`);
        return shown.find((w) => !isStart(w) && w !== form2 && w.a11y.some((e) => row.says.test(e.text))) ?? null;
    }, {
        seen: async () => (await shownWindows(page)).map((w) =>
            `"${w.title}": ${JSON.stringify(w.a11y.map((e) => e.text).filter(Boolean))}`).join('; ') || 'no window',
    });
    expect(message.title === titles[over], `the message is titled "${message.title}", not like ${over}`);
    if (over === 'inizio')
        expect(await windowByTitle(page, titles.inizio, { size: startSize }), 'the start window is not under the message');
    expect((await pageState(page)) === 'gioco', `data-stato is "${await pageState(page)}"`);

    await pressCloseBox(page, message);
    await until('the message to close', async () => !(await shownWindows(page)).some((w) => w.id === message.id));
    if (over === 'inizio') {
        await clickAt(page, await startWindow(page), 'inizio', design.inizio.command1);
        await waitForWindow(page, titles.form1);
    }
    expect(page.problems.length === 0, page.problems.join('; '));
    return message.a11y.map((e) => e.text).find((t) => row.says.test(t)).split('\n')[0];
}

check('Form2 answers hostile word files with the word-file message', async ({ open, site, soft }) => {
    const seen = [];
    for (const row of hostileAnswers) {
        const page = await open({ expectedErrors: row.expectedErrors ?? [] });
        page.problemsChecked = true;
        try {
            seen.push(`${row.name}: "${await answerHostile(page, site, row)}"`);
        } catch (error) {
            if (!(error instanceof CheckFailure))
                throw error;
            soft(false, `${row.name}: ${error.message}`);
        }
        await page.close();
    }
    return seen.join('; ');
});

check('the close box of the last window ends the game; "Gioca ancora" starts it again', async ({ open }) => {
    const page = await open();
    const start = await startWindow(page);
    await pressCloseBox(page, start);
    await waitForState(page, 'fine');
    expect(await isShown(page, '#fine'), '#fine is not shown after the last window closed');
    await expectAccessible(page, 'the page after the game, with "Gioca ancora"');
    expect((await shownWindows(page)).length === 0, `windows are still shown: ${describeWindows(await shownWindows(page))}`);
    const label = await page.evaluate(() => document.querySelector('#fine button#gioca-ancora')?.textContent?.trim());
    expect(label === 'Gioca ancora', 'the button in #fine is not "Gioca ancora"');
    await clickElement(page, '#fine button#gioca-ancora');
    await waitForState(page, 'gioco');
    const again = await startWindow(page);
    expect(!(await isShown(page, '#fine')), '#fine is still shown with the start window back');

    // A game window's close box, too, when it is the last window.
    await clickAt(page, again, 'inizio', design.inizio.command1);
    const form1 = await waitForWindow(page, titles.form1);
    await pressCloseBox(page, form1);
    await waitForState(page, 'fine');
});

// The nodes of the page's accessibility tree, as the browser gives them to a
// screen reader: Chromium's own over its debugging protocol; in an engine
// without it, the page's accessibility elements (Qt's and #annuncio) that no
// aria-hidden hides, with the role, name, value and description that their
// attributes give.
async function accessibilityTree(page, engine) {
    if (engine.lacks.cdp) {
        return () => page.evaluate(() => {
            const root = document.querySelector('#schermo #qt-shadow-container')?.shadowRoot;
            const elements = [document.getElementById('annuncio'),
                ...(root?.querySelectorAll('.qt-window-a11y-container *') ?? [])].filter(Boolean);
            const hidden = (e) => Boolean(e.closest('[aria-hidden="true"], [hidden], [inert]'));
            const field = (e) => e.tagName === 'INPUT' || e.tagName === 'TEXTAREA';
            return elements.filter((e) => !hidden(e)).map((e) => ({
                role: { value: e.getAttribute('role') ?? (e.tagName === 'BUTTON' ? 'button' : field(e) ? 'textbox' : 'generic') },
                name: { value: e.getAttribute('aria-label') ?? (field(e) ? '' : e.textContent) },
                value: { value: field(e) ? e.value : '' },
                description: { value: e.getAttribute('aria-description') ?? '' },
            }));
        });
    }
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    return async () => (await cdp.send('Accessibility.getFullAXTree')).nodes.filter((n) => !n.ignored);
}

check('the accessibility tree shows the masked word, each guess\'s result and the gallows', async ({ open, soft, engine }) => {
    const page = await open();
    await openFromStart(page, 'command1', titles.form1);
    const tree = await accessibilityTree(page, engine);
    const nameOf = (node) => String(node.name?.value ?? '');
    const shows = (node, text) => nameOf(node).includes(text) || String(node.value?.value ?? '').includes(text) ||
        String(node.description?.value ?? '').includes(text);

    const live = await page.evaluate(() => document.getElementById('annuncio')?.getAttribute('aria-live'));
    expect(live === 'polite' || live === 'assertive', `#annuncio has aria-live="${live}"`);
    let nodes = await tree();
    expect(nodes.some((n) => n.role?.value === 'button' && nameOf(n) === 'Lettera X'),
        'the accessibility tree has no button "Lettera X"');

    // A guess: its result is read out, and the word's box shows the new mask.
    const form1 = await windowByTitle(page, titles.form1);
    await clickAt(page, form1, 'form1', keyRect('form1', 'X'));
    const result = await waitForGuessResult(page, 'X');
    nodes = await until('the result of X in the accessibility tree', async () => {
        const now = await tree();
        return now.some((n) => shows(n, result.text)) && now;
    });
    const maskNode = nodes.find((n) => shows(n, result.mask) && !shows(n, result.text));
    soft(maskNode, `no node of the accessibility tree but #annuncio shows the mask "${result.mask}": the box "Parola da indovinare" says ${JSON.stringify(
        nodes.filter((n) => nameOf(n).startsWith('Parola da indovinare')).map(nameOf))}`);
    const after = await windowByTitle(page, titles.form1);
    soft(maskOf(after) === result.mask, `the box "Parola da indovinare" holds ${JSON.stringify(a11yElement(after, 'Parola da indovinare')?.text)}, not the mask "${result.mask}"`);

    // The gallows picture shown is named after the misses so far.
    const stage = `Forca: ${result.misses} ${result.misses === 1 ? 'errore' : 'errori'} su 6`;
    const pictures = after.a11y.filter((e) => e.text.startsWith('Forca:') && !e.hidden).map((e) => e.text);
    soft(pictures.length === 1 && pictures[0] === stage, `after "${result.text}" the gallows shown is named ${JSON.stringify(pictures)}, not "${stage}"`);
    const onKey = after.a11y.find((e) => e.description.includes(result.text));
    return `"${result.text}" in #annuncio${onKey ? ` and on "${onKey.text}"` : ''}; the word's box: ${maskNode ? `"${nameOf(maskNode) || String(maskNode.value?.value ?? '')}"` : 'no mask'}${
        engine.lacks.cdp ? `; ${engine.lacks.cdp}` : ''}`;
});

// An engine that lays out no phone's page (engine.lacks.mobile) plays the
// taps on the page at its usual size, and says so.
check('on a phone, the windows fit the page and a key answers a tap', async ({ open, soft, engine }) => {
    const phone = !engine.lacks.mobile;
    const page = await open(phone
        ? { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }
        : { hasTouch: true });
    const viewport = () => page.evaluate(() => ({
        x: visualViewport.offsetLeft, y: visualViewport.offsetTop, width: visualViewport.width, height: visualViewport.height,
    }));
    const inside = (box, view) => box.x >= view.x - 0.5 && box.y >= view.y - 0.5 &&
        box.x + box.width <= view.x + view.width + 0.5 && box.y + box.height <= view.y + view.height + 0.5;
    const show = (box) => `${box.x.toFixed(1)},${box.y.toFixed(1)} ${box.width.toFixed(1)}x${box.height.toFixed(1)}`;

    const start = await until('the start window', async () => (await windowsByTitle(page, titles.inizio))[0]);
    const startView = await viewport();
    soft(!phone || inside(start.frame, startView), `the start window's frame ${show(start.frame)} is not inside the visual viewport ${show(startView)}`);
    await tapAt(page, start, 'inizio', design.inizio.command1);
    const form1 = await waitForWindow(page, titles.form1);
    const view = await viewport();
    soft(!phone || inside(form1.frame, view), `Form1's frame ${show(form1.frame)} is not inside the visual viewport ${show(view)}`);
    await tapAt(page, form1, 'form1', keyRect('form1', 'A'));
    await until('the key A to go after its tap', async () =>
        a11yElement(await windowByTitle(page, titles.form1), 'Lettera A')?.hidden === true,
    { seen: async () => JSON.stringify(a11yElement(await windowByTitle(page, titles.form1), 'Lettera A')) });
    await waitForGuessResult(page, 'A');
    return `Form1 at ${show(form1.frame)} in ${show(view)}, canvas ${form1.canvasPixels.join('x')} pixels${
        phone ? '' : `; ${engine.lacks.mobile}`}${engine.lacks.touch ? `; ${engine.lacks.touch}` : ''}`;
});

ownWordsChecks(check, { design, startWindow, openFromStart, maskByGuess, ansi, expectedErrors: [noSiteWordFile] });
focusChecks(check, { expectedErrors: [noSiteWordFile] });
sharingChecks(check, { design, startWindow, maskByGuess, expectedErrors: [noSiteWordFile] });

offlineChecks(check, {
    folder, engine: () => engine, ansi, maskByGuess, openFromStart, startWindow, expectedErrors: [noSiteWordFile],
});

check('the page logs no console error of its own', async () => {
    expect(unexplained.length === 0, unexplained.join('\n  '));
});

// ---------------------------------------------------------------------------

const stepTimeout = 300_000;
const site = await serveFolder(folder);
const engine = await launchEngine(engineName, initScripts);
console.log(`${engine.label}, the folder served at ${site.url}`);

let passed = 0;
let failed = 0;
let impossible = 0;
for (const { name, run, needs } of checks.filter((c) => !only || c.name.includes(only))) {
    const line = `[${engineTitles[engine.name]}] ${name}`;
    if (needs && engine.lacks[needs]) {
        ++impossible;
        console.log(`skip - ${line}: cannot be checked in this engine: ${engine.lacks[needs]}`);
        continue;
    }
    const contexts = [];
    const pages = [];
    const open = async ({ expectedErrors = [], waitForGame = true, initScript, ...contextOptions } = {}) => {
        const context = await engine.newContext({ viewport: { width: 1280, height: 800 }, ...contextOptions });
        contexts.push(context);
        if (initScript)
            await context.addInitScript(initScript);
        const page = await openGame(context, site.url, { expectedErrors: [noSiteWordFile, ...expectedErrors], waitForGame });
        pages.push(page);
        return page;
    };
    // A fault that later steps can work around is noted, and the check goes
    // on to find what else is wrong; it fails at its end.
    const faults = [];
    const soft = (condition, message) => {
        if (!condition)
            faults.push(message);
        return condition;
    };
    let timer;
    try {
        const note = await Promise.race([
            run({ open, site, soft, engine }).then((result) => {
                if (faults.length)
                    throw new CheckFailure(faults.join('; '));
                return result;
            }),
            new Promise((_, reject) => {
                timer = setTimeout(() => reject(new CheckFailure(`no end after ${stepTimeout / 1000} s`)), stepTimeout);
            }),
        ]);
        ++passed;
        console.log(`ok - ${line}${note ? ` (${note})` : ''}`);
    } catch (error) {
        ++failed;
        let why = error instanceof CheckFailure ? error.message : (error.stack ?? String(error));
        if (faults.length && !why.startsWith(faults[0]))
            why = `${faults.join('; ')}; then: ${why}`;
        console.log(`FAIL - ${line}: ${why}`);
        for (const page of pages) {
            if (page.problems.length)
                console.log(`  the page said: ${page.problems.join('\n  the page said: ')}`);
        }
    } finally {
        clearTimeout(timer);
        for (const page of pages) {
            if (!page.problemsChecked)
                unexplained.push(...page.problems.map((problem) => `${name}: ${problem}`));
        }
        for (const context of contexts)
            await context.close().catch(() => {});
        for (const pathname of site.answered())
            site.answer(pathname, null);
    }
}
await engine.close();
await site.close();
console.log(`web page in ${engine.label}: ${passed} passed, ${failed} failed${impossible ? `, ${impossible} not possible in it` : ''}`);
process.exit(failed ? 1 : 0);
