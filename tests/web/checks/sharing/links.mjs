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
// ../suite.mjs registers these checks with its own helpers:
// sharingChecks(check, helpers).

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { engineTitles } from '../../engines.mjs';
import {
    CheckFailure, clickAt, describeWindows, expect, expectAccessible, maskFits, maskOf, pressButton, pressCloseBox,
    qtWindows, shownWindows, titles, until, waitForNoWindow, waitForState, waitForWindow, windowByTitle,
} from '../../lib.mjs';
import {
    carriesLines, fragmentCarrying, fragmentOf, fragmentOfLink, inScratchFolder, qrCodesOnScreen, readFragment, readQrCodes,
} from './format.mjs';
import {
    challengeWindow, challengeWith, expectFocusKept, fieldText, focusState, frameBridge, gameInFrame, hostSite,
    inBrowsers, keepListScript, keptList, layouts, listWords, makeListLink, openChallenge, openOwnWords, ownWordsText,
    pressCornerButton, recordClipboard, shownTexts, textMatching, typedList, typeList, waitForCopyStatus,
    waitForMessageOver,
} from './windows.mjs';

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

    // A link opened where the game is already open changes only the
    // fragment of the page's address: the page starts again with it, as a
    // new tab does, once; the page's own change of its address, and a
    // fragment that is no link of the game's, leave the game as it is.
    check('a list link opened in the tab of the game plays its list, as a new tab does', async ({ site, engine }) =>
        inBrowsers(engine, expectedErrors, async ({ open }) => {
            // Each load of the page in the tab, counted in the tab's own storage.
            const countLoads = () => sessionStorage.setItem('carichi', String(Number(sessionStorage.getItem('carichi') ?? 0) + 1));
            const page = await open(site.url, { initScripts: [countLoads] });
            const start = await startWindow(page);
            const reloads = async () => Number(await page.evaluate(() => sessionStorage.getItem('carichi'))) - 1;
            const words = ['ORSO', 'LUPO', 'VOLPE'];
            const fragment = fragmentCarrying('p1.', words.join('\n'));
            const other = fragmentCarrying('p1.', 'TASSO\nRICCIO');
            await page.evaluate(() => { window.__sempreAperta = true; });
            await page.evaluate((hash) => {
                history.replaceState(null, '', hash);
                location.hash = '#inizio';
            }, `#${other}`);
            await until('the fragment "#inizio"', () => page.evaluate(() => location.hash === '#inizio'));
            const kept = await page.evaluate(() => window.__sempreAperta === true && document.body.dataset.stato);
            const loads = await reloads();
            expect(kept === 'gioco' && loads === 0 && (await windowByTitle(page, titles.inizio))?.id === start.id,
                `the page's own change of its address, or an anchor, started the page again (${loads} loads, data-stato ${JSON.stringify(kept)})`);

            await page.evaluate((hash) => { location.hash = hash; }, `#${fragment}`);
            await until('the page to start again with the link', () => page.evaluate(() => !window.__sempreAperta).catch(() => false));
            await waitForState(page, 'gioco', 90_000);
            const again = await startWindow(page);
            const message = await waitForMessageOver(page, titles.inizio, startSize, /^Questo link porta una lista di 3 parole\./u);
            await pressCloseBox(page, message);
            await until('the message to close', async () => !(await shownWindows(page)).some((w) => w.id === message.id));
            await clickAt(page, again, 'inizio', design.inizio.command2);
            const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
            expect(words.some((word) => maskFits(mask, word)), `Form2 plays "${mask}", no word of the link's list`);
            const linkLoads = await reloads();
            expect(linkLoads === 1, `the page loaded ${linkLoads} times for one link`);
            return `Form2 "${mask}" after ${linkLoads} load`;
        }));
}
