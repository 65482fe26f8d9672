// The word-file game and the site's Parole.txt: read in Windows-1252 anew at
// each opening of Form2, the example's words when the site has none, and a
// message, never a game or a hang, for what a site may answer in its place.

import fs from 'node:fs';
import path from 'node:path';
import { folder } from '../built.mjs';
import {
    CheckFailure, clickAt, describeWindows, design, expect, expectAccessible, maskFits, maskOf, near, pageState, pressCloseBox,
    shownWindows, titles, until, waitForNoWindow, waitForWindow, windowByTitle, wordsOf,
} from '../lib.mjs';
import { byWorker } from '../server.mjs';
import { ansi, maskByGuess, openFromStart, startSize, startWindow } from './play.mjs';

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
function hostileAnswers() {
    return [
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
}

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

export function wordFileChecks(check) {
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

    check('Form2 answers hostile word files with the word-file message', async ({ open, site, soft }) => {
        const seen = [];
        for (const row of hostileAnswers()) {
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
}
