// The player's own list in the page: the window "Le tue parole" that writes
// it, the browser's storage that keeps it across reloads, the device's files
// it comes from and goes to, and what the player is told when the browser
// keeps nothing. suite.mjs registers these checks with its own helpers.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {
    clickAt, clickElement, describeWindows, expect, expectAccessible, maskFits, openGame, pageFocus, pageState,
    pressButton, pressCloseBox, shownWindows, titles, until, waitForNoWindow, waitForState, waitForWindow, windowByTitle,
} from '../lib.mjs';

const title = 'Le tue parole';
// The window's client size and its controls, in its own pixels
// (app/ownwords/ownwordswindow.cpp).
const layout = {
    size: [480, 372],
    text1: [12, 60, 296, 256],
    keep: [320, 60, 148, 33],
    open: [320, 101, 148, 33],
    save: [320, 142, 148, 33],
    site: [320, 183, 148, 33],
    close: [320, 283, 148, 33],
};
const storageKey = 'ombrastro.parole';

// clickAt() finds a window's design by its form's name.
const form = 'ownWords';

export function ownWordsChecks(check, { design, startWindow, openFromStart, maskByGuess, ansi, expectedErrors }) {
    design[form] = layout;

    // The window, from the page's own "Scrivi le tue parole".
    async function openWindow(page) {
        await until('the page\'s "Scrivi le tue parole" to be ready', () =>
            page.evaluate(() => {
                const button = document.getElementById('parole-tue');
                return Boolean(button && !button.disabled && button.getClientRects().length);
            }));
        await clickElement(page, '#parole-tue');
        return waitForWindow(page, title, { size: layout.size });
    }

    // What a window's box or label shows, by the start of its accessible text.
    function shown(window, start) {
        return window.a11y.find((e) => e.text.startsWith(start))?.text ?? null;
    }

    async function statusOf(page) {
        const window = await windowByTitle(page, title, { size: layout.size });
        return window ? shown(window, 'Si gioca') ?? shown(window, 'In questo browser') ?? shown(window, 'Ci sono') : null;
    }

    async function waitForStatus(page, pattern) {
        return until(`the window's status to match ${pattern}`, async () => {
            const status = await statusOf(page);
            return status && pattern.test(status) ? status : null;
        }, { seen: async () => `"${await statusOf(page)}"` });
    }

    // Replaces the list with \`lines\`, typed as a player types them.
    async function typeList(page, window, lines) {
        await clickAt(page, window, form, layout.text1);
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Delete');
        await page.keyboard.type(lines.join('\n'));
        await until('the typed list in the box', async () => {
            const text = shown(await windowByTitle(page, title, { size: layout.size }), 'Le tue parole, una per riga');
            return text?.endsWith(lines.at(-1).toUpperCase()) || text?.endsWith(lines.at(-1));
        }, { seen: async () => JSON.stringify(shown(await windowByTitle(page, title, { size: layout.size }), 'Le tue parole')) });
    }

    async function kept(page) {
        return page.evaluate((key) => localStorage.getItem(key), storageKey);
    }

    // A message of the game's shown over the window, by its text.
    async function waitForMessage(page, pattern) {
        return until(`a message that says ${pattern}`, async () =>
            (await shownWindows(page)).find((w) => w.title === title && !(w.canvas && Math.abs(w.canvas.width - layout.size[0]) < 1)
                && w.a11y.some((e) => pattern.test(e.text))) ?? null,
        { seen: async () => (await shownWindows(page)).map((w) =>
            `"${w.title}": ${JSON.stringify(w.a11y.map((e) => e.text).filter(Boolean))}`).join('; ') || 'no window' });
    }

    async function messageText(window) {
        return window.a11y.map((e) => e.text).filter(Boolean).join(' | ');
    }

    // Counts the page's requests that the browser keep the site's data
    // (persistent storage), which this browser has not granted yet.
    const countPersistRequests = () => {
        window.__persistAsked = 0;
        const storage = navigator.storage;
        if (!storage?.persist)
            return;
        const persist = storage.persist.bind(storage);
        storage.persisted = () => Promise.resolve(false);
        storage.persist = () => {
            ++window.__persistAsked;
            return persist();
        };
    };

    check('the player\'s own list: written, kept over a reload, played by Form2, then the site\'s again', async ({ open, site }) => {
        const page = await open({ initScript: countPersistRequests });
        await startWindow(page);
        let window = await openWindow(page);
        // The window it replaces closes once the focus is in the new one.
        const beside = async () => (await shownWindows(page)).filter((w) => w.id !== window.id);
        await until(`the windows beside "${title}" to close`, async () => (await beside()).length === 0,
            { seen: async () => describeWindows(await beside()) });
        const start = shown(window, 'Le tue parole, una per riga') ?? '';
        expect(/CANE/.test(start), `a new list does not start from the example: ${JSON.stringify(start)}`);
        await waitForStatus(page, /nessuna lista tua/);

        await typeList(page, window, ['zebra', 'GIRAFFA']);
        await waitForStatus(page, /non ancora conservate/);
        await clickAt(page, window, form, layout.keep);
        await waitForStatus(page, /^Si gioca la tua lista: 2 parole/);
        const stored = await kept(page);
        expect(stored === 'ZEBRA\nGIRAFFA', `the browser keeps ${JSON.stringify(stored)}, not the list in capitals`);
        // A browser without the storage manager (WebKitGTK's MiniBrowser)
        // cannot be asked; the list is kept all the same.
        const canAsk = await page.evaluate(() => Boolean(navigator.storage?.persist));
        if (canAsk)
            await until('the page to ask the browser to keep the site\'s data', () => page.evaluate(() => window.__persistAsked > 0));

        // Closed with nothing left to keep, it leads to the start window.
        await clickAt(page, window, form, layout.close);
        await waitForNoWindow(page, title, { size: layout.size });
        await startWindow(page);

        await page.reload();
        await waitForState(page, 'gioco', 90_000);
        const asked = site.requests.length;
        await openFromStart(page, 'command2', titles.form2);
        const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
        expect(maskFits(mask, 'ZEBRA') || maskFits(mask, 'GIRAFFA'), `Form2 plays "${mask}", not a word of the kept list`);
        // The page's own requests: the service worker keeps the example
        // among the program's files, whenever it installs.
        const fetched = site.requests.slice(asked).filter((r) => r.path.endsWith('Parole.txt') && !r.byWorker);
        expect(fetched.length === 0, `with a list of the player's, the game still asked the site for ${fetched.map((r) => r.path).join(', ')}`);

        // Back to the site's list: asked first, then the list leaves the browser.
        window = await openWindow(page);
        await waitForStatus(page, /^Si gioca la tua lista: 2 parole/);
        await clickAt(page, window, form, layout.site);
        const question = await waitForMessage(page, /sarà tolta da questo browser/);
        await pressButton(page, question, 'Usa le parole del sito');
        await waitForStatus(page, /nessuna lista tua/);
        expect((await kept(page)) === null, `the browser still keeps ${JSON.stringify(await kept(page))}`);
        await pressCloseBox(page, window);
        await waitForNoWindow(page, title, { size: layout.size });
        await openFromStart(page, 'command2', titles.form2);
        const example = await waitForWindow(page, titles.example);

        // Once the game is over, the page offers the window beside "Gioca ancora".
        await pressCloseBox(page, example);
        await waitForNoWindow(page, titles.example);
        await pressCloseBox(page, await waitForWindow(page, titles.form2));
        await waitForState(page, 'fine');
        await clickElement(page, '#fine-parole-tue');
        await waitForWindow(page, title, { size: layout.size });
        expect((await pageState(page)) === 'gioco', `with "${title}" open the page is in state "${await pageState(page)}"`);
        return `"${mask}", then the example${canAsk ? '' : '; this browser has no navigator.storage.persist(), which the page asks only where there is one'}`;
    });

    check('the keyboard alone: the page\'s button opens the window, the words go into the box, Tab reaches "Conserva"', async ({ open }) => {
        const page = await open();
        await startWindow(page);
        // Qt gives the focus to its start window once it is shown; a player
        // reaches the page's button after that. Before it, Qt would take the
        // focus back, and the Enter below would start a game.
        await until('Qt to give the start window the focus', () =>
            page.evaluate(() => document.getElementById('schermo').contains(document.activeElement)),
        { seen: async () => `the focus on ${await pageFocus(page)}` });
        // On a slow machine Qt may still be settling its first window's
        // focus and take it back once: the player then moves to the button
        // again, as the check does until the button keeps it.
        await until('the page\'s "Scrivi le tue parole" to have the focus', async () => {
            if ((await pageFocus(page)) === '<button#parole-tue>')
                return true;
            await page.evaluate(() => document.getElementById('parole-tue').focus());
            return false;
        }, { seen: async () => `the focus on ${await pageFocus(page)}` });
        await page.keyboard.press('Enter');
        await waitForWindow(page, title, { size: layout.size });
        // The box has the focus, with the example in it.
        await page.keyboard.press('Control+A');
        await page.keyboard.type('ORSO\nLUPO');
        await until('the typed words in the box', async () =>
            shown(await windowByTitle(page, title, { size: layout.size }), 'Le tue parole, una per riga') === 'Le tue parole, una per riga: ORSO\nLUPO',
        { seen: async () => JSON.stringify(shown(await windowByTitle(page, title, { size: layout.size }), 'Le tue parole')) });
        await page.keyboard.press('Tab');
        await page.keyboard.press('Space');
        await waitForStatus(page, /^Si gioca la tua lista: 2 parole/);
        expect((await kept(page)) === 'ORSO\nLUPO', `the browser keeps ${JSON.stringify(await kept(page))}`);
    });

    // Pasting a list into the box. A page that forbids pasting stops every
    // paste event, a script's too (as an audit tests it): the game's must
    // go on. A real paste, of the clipboard by Ctrl+V, needs a clipboard the
    // check can fill: Chromium's, with its permissions granted; elsewhere
    // the empty paste alone is checked.
    check('a list pasted into the box is taken, and a paste with nothing in it is not stopped', async ({ open, engine }) => {
        const readable = engine.name === 'chromium';
        const page = await open(readable ? { permissions: ['clipboard-read', 'clipboard-write'] } : {});
        await startWindow(page);
        // On the start window, whose focus is on a button: at every text
        // input of the page, Qt's hidden one among them, and at the focus.
        const stopped = await page.evaluate(() => {
            const host = document.querySelector('#qt-shadow-container');
            const targets = [...document.querySelectorAll('input, textarea'),
                ...(host?.shadowRoot?.querySelectorAll('input, textarea') ?? []), document.activeElement, document.body];
            return targets.filter((target) => !target.dispatchEvent(new ClipboardEvent('paste', { cancelable: true })))
                .map((target) => target.outerHTML.slice(0, 80));
        });
        expect(stopped.length === 0, `a paste with nothing in it is stopped at ${stopped.join(', ')}`);
        const window = await openWindow(page);
        await clickAt(page, window, form, layout.text1);
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Delete');
        if (!readable)
            return 'the clipboard by Ctrl+V is checked in Chromium, whose clipboard the check can fill';
        await page.evaluate(() => navigator.clipboard.writeText('CAVALLO\nPECORA\nCAPRA'));
        await page.keyboard.press('Control+V');
        const text = await until('the pasted list in the box', async () => {
            const box = shown(await windowByTitle(page, title, { size: layout.size }), 'Le tue parole, una per riga');
            return box === 'Le tue parole, una per riga: CAVALLO\nPECORA\nCAPRA' ? box : null;
        }, { seen: async () => JSON.stringify(shown(await windowByTitle(page, title, { size: layout.size }), 'Le tue parole')) });
        return `"${text.split(': ')[1].replaceAll('\n', ', ')}"`;
    });

    // The device's file chooser and the download, by the means each engine
    // has (engines.mjs).
    check('a Parole.txt of the device in ANSI with CRLF is taken, and the list saved to the device holds its words', async ({ open, engine }) => {
        const page = await open();
        await startWindow(page);
        const window = await openWindow(page);

        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), clickAt(page, window, form, layout.open)]);
        await chooser.setFiles({ name: 'Parole.txt', mimeType: 'text/plain', buffer: ansi(['perch\u00E8', 'CAFF\u00C8', 'X']) });
        // The line that is no word is named, as the word-file game names it.
        const warning = await waitForMessage(page, /Riga 3: "X"/);
        await pressCloseBox(page, warning);
        const list = await until('the file\'s words in the box', async () => {
            const text = shown(await windowByTitle(page, title, { size: layout.size }), 'Le tue parole, una per riga');
            return text && !/CANE/.test(text) ? text : null;
        });
        expect(/PERCH\u00C8\nCAFF\u00C8/u.test(list), `the box shows ${JSON.stringify(list)}, not PERCHÈ and CAFFÈ read as Windows-1252`);
        await waitForStatus(page, /non ancora conservate/);

        const [download] = await Promise.all([page.waitForEvent('download'), clickAt(page, window, form, layout.save)]);
        expect(download.suggestedFilename() === 'Parole.txt', `the download is named "${download.suggestedFilename()}"`);
        const saved = await fs.promises.readFile(await download.path());
        expect(saved.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf])), 'the saved file has no UTF-8 byte-order mark');
        const text = saved.subarray(3).toString('utf8');
        expect(text === 'PERCH\u00C8\r\nCAFF\u00C8\r\n', `the saved file holds ${JSON.stringify(text)}`);

        // A file over the reader's limit is refused by its size, and the list stays.
        const [large] = await Promise.all([page.waitForEvent('filechooser'), clickAt(page, window, form, layout.open)]);
        await large.setFiles({ name: 'Grande.txt', mimeType: 'text/plain', buffer: Buffer.from('CANE\r\n'.repeat(200_000)) });
        const refused = await waitForMessage(page, /Grande\.txt" è troppo grande/);
        await pressCloseBox(page, refused);
        const after = shown(await windowByTitle(page, title, { size: layout.size }), 'Le tue parole, una per riga');
        expect(after === list, `after the large file the box shows ${JSON.stringify(after?.slice(0, 80))}`);
        const means = engine.lacks.deviceFiles ?? engine.lacks.fileChooser;
        return `${saved.length} bytes saved${means ? `; ${means}` : ''}`;
    });

    // What a browser can answer when asked to keep the list, and what the
    // player must be told of the cause.
    const refusals = [
        { name: 'QuotaExceededError', says: /lo spazio che il browser riserva ai dati di questo sito è pieno/ },
        { name: 'SecurityError', says: /non permette a questo sito di conservare dati/ },
    ];

    check('a browser that refuses to keep the list: the cause is said, and the list kept before stays', async ({ open }) => {
        const page = await open();
        await startWindow(page);
        const window = await openWindow(page);

        // A storage with no room even for a first entry, as some browsers give
        // a private window, is a storage that keeps nothing.
        await page.evaluate(() => {
            window.__setItem = Storage.prototype.setItem;
            Storage.prototype.setItem = function () {
                throw new DOMException('no room at all, for the check', 'QuotaExceededError');
            };
        });
        await typeList(page, window, ['PRIMA']);
        await clickAt(page, window, form, layout.keep);
        const noRoom = await messageText(await waitForMessage(page, /non permette a questo sito di conservare dati/));
        expect(/finestra privata/.test(noRoom) && /non c'era nessuna lista tua/.test(noRoom),
            `with no room at all the message says: ${noRoom}`);
        await pressCloseBox(page, await waitForMessage(page, /non permette a questo sito/));
        await page.evaluate(() => { Storage.prototype.setItem = window.__setItem; });

        await clickAt(page, window, form, layout.keep);
        await waitForStatus(page, /^Si gioca la tua lista: 1 parola/);

        const said = [];
        for (const refusal of refusals) {
            await page.evaluate((name) => {
                window.__setItem ??= Storage.prototype.setItem;
                Storage.prototype.setItem = function () {
                    throw new DOMException('refused for the check', name);
                };
            }, refusal.name);
            await typeList(page, window, ['DOPO', 'ANCORA']);
            await clickAt(page, window, form, layout.keep);
            const message = await waitForMessage(page, refusal.says);
            if (!said.length)
                await expectAccessible(page, '"Le tue parole" with a refusal');
            const text = await messageText(message);
            expect(/La lista conservata prima è rimasta com'era/.test(text), `the message for ${refusal.name} does not say that the old list stays: ${text}`);
            expect((await kept(page)) === 'PRIMA', `after ${refusal.name} the browser keeps ${JSON.stringify(await kept(page))}`);
            await pressCloseBox(page, message);
            await waitForStatus(page, /non ancora conservate/);
            said.push(refusal.name);
        }

        // A list with no word the game can play is not kept either.
        await page.evaluate(() => { Storage.prototype.setItem = window.__setItem; });
        await typeList(page, window, ['X', '-A']);
        await clickAt(page, window, form, layout.keep);
        const noWord = await waitForMessage(page, /non contiene nessuna parola valida/);
        await pressCloseBox(page, noWord);
        expect((await kept(page)) === 'PRIMA', `a list without words replaced the kept one: ${JSON.stringify(await kept(page))}`);

        // Closing with changes not kept asks first; "Non conservare" closes.
        await pressCloseBox(page, window);
        const question = await waitForMessage(page, /non sono state conservate/);
        expect(await windowByTitle(page, title, { size: layout.size }), 'the window closed before the player answered');
        await pressButton(page, question, 'Non conservare');
        await waitForNoWindow(page, title, { size: layout.size });
        await startWindow(page);

        await page.reload();
        await waitForState(page, 'gioco', 90_000);
        await openFromStart(page, 'command2', titles.form2);
        const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
        expect(mask === 'P---A', `after the refusals Form2 plays "${mask}", not PRIMA`);
        expect((await pageState(page)) === 'gioco', 'the page left the game');
        return `no room at all, ${said.join(', ')}`;
    });

    // A browser with a profile of its own, as a player's is, closed and
    // started again.
    check('the player\'s own list outlives a restart of the browser', async ({ site, engine }) => {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-profile-'));
        const options = { viewport: { width: 1280, height: 800 } };
        try {
            let context = await engine.launchProfile(profile, options);
            let page = await openGame(context, site.url, { expectedErrors });
            await startWindow(page);
            const window = await openWindow(page);
            await typeList(page, window, ['VIOLA']);
            await clickAt(page, window, form, layout.keep);
            await waitForStatus(page, /^Si gioca la tua lista: 1 parola/);
            let problems = page.problems;
            await context.close();
            expect(problems.length === 0, problems.join('; '));

            context = await engine.launchProfile(profile, options);
            page = await openGame(context, site.url, { expectedErrors });
            await openFromStart(page, 'command2', titles.form2);
            const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
            problems = page.problems;
            await context.close();
            expect(mask === 'V---A', `after the restart Form2 plays "${mask}", not VIOLA`);
            expect(problems.length === 0, problems.join('; '));
            return `"${mask}"`;
        } finally {
            fs.rmSync(profile, { recursive: true, force: true });
        }
    }, { needs: 'profile' });
}
