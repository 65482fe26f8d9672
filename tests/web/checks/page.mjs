// The page as it loads and draws, and as it ends: the built folder, the
// start window at its design size and crisp on a dense screen, the loading's
// progress and what a browser without WebAssembly or WebGL, or a page
// whose program did not come, is told, a trap at the start, the page
// after the last window's close box with its "Gioca ancora", and the windows
// on a phone's page, where a key answers a tap.

import fs from 'node:fs';
import path from 'node:path';
import { checked, folder } from '../built.mjs';
import {
    a11yElement, clickAt, clickElement, describeWindows, design, expect, expectAccessible, isShown, near, pageState,
    pressCloseBox, shownWindows, titles, until, waitForState, waitForWindow, windowByTitle, windowsByTitle, wordsOf,
} from '../lib.mjs';
import { startSize, startWindow, waitForGuessResult } from './play.mjs';

// What a browser may lack, taken away before the page's scripts run.
const missingFeatures = [
    { lacks: 'WebAssembly', take: () => { delete window.WebAssembly; } },
    { lacks: 'WebGL', take: () => { delete window.WebGLRenderingContext; delete window.WebGL2RenderingContext; } },
];

// A trap of the program made up before the page's scripts run, on the
// first `traps` loads of a tab: WebAssembly refuses to make the program
// (the start's trap), or the first drawing after the first window throws
// (a trap in a drawing). Each load counts itself in window.__caricamenti,
// and keeps the states that the page went through in the tab's
// sessionStorage, as "prova-stati-N" for load N.
const madeUpTrap = 'Out of bounds memory access (made up by the check)';
const countLoad = `
    const loads = Number(sessionStorage.getItem('prova-caricamenti') || 0) + 1;
    sessionStorage.setItem('prova-caricamenti', String(loads));
    window.__caricamenti = loads;
    const states = [];
    new MutationObserver(() => {
        const state = document.body?.dataset.stato;
        if (state && states.at(-1) !== state) {
            states.push(state);
            sessionStorage.setItem('prova-stati-' + loads, JSON.stringify(states));
        }
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-stato'] });`;
const trapAtStart = (traps) => `(() => {${countLoad}
    if (loads > ${traps})
        return;
    WebAssembly.instantiate = () => Promise.reject(new WebAssembly.RuntimeError('${madeUpTrap}'));
})();`;
const trapInFirstDrawing = `(() => {${countLoad}
    if (loads > 1)
        return;
    document.addEventListener('ombrastro-finestra', () => {
        const frame = window.requestAnimationFrame;
        window.requestAnimationFrame = () => {
            window.requestAnimationFrame = frame;
            return frame(() => { throw new WebAssembly.RuntimeError('${madeUpTrap}'); });
        };
    }, { once: true });
})();`;
const statesOfLoad = (page, load) =>
    page.evaluate((n) => JSON.parse(sessionStorage.getItem(`prova-stati-${n}`) || '[]'), load);

// Takes the made-up traps out of what the page said; the check counts them.
function takeMadeUpTraps(page) {
    const made = page.problems.filter((problem) => problem.includes(madeUpTrap));
    page.problems = page.problems.filter((problem) => !problem.includes(madeUpTrap));
    return made.length;
}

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

export function pageChecks(check) {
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
        // The program is downloaded once (its service worker keeps a copy of
        // its own); the checked page's loader takes it again, for the
        // sanitizers' stacks (app/system/web/checked.pre.js).
        const downloads = site.requests.slice(asked).filter((r) => r.path === '/ombrastro.wasm' && !r.byWorker).length;
        expect(downloads === 1 || (checked && downloads > 1), `the page downloaded ombrastro.wasm ${downloads} times`);
        return `drawn after ${seconds.toFixed(1)} s, ${colours} colours`;
    });

    check('the page says how far the loading has come, and in Italian what a browser lacks or that the program did not come', async ({ open, site, soft }) => {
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

        // A program that does not come: the page says so, and no later
        // word of the loader's takes its place (read after the page's
        // turns that follow the error).
        site.answer('/ombrastro.wasm', () => ({ status: 503, body: '' }));
        const lost = await open({ waitForGame: false, expectedErrors: [/503|ombrastro\.wasm/u] });
        await waitForState(lost, 'errore', 60_000);
        const text = await lost.evaluate(() => new Promise((resolve) => setTimeout(() => requestAnimationFrame(() =>
            setTimeout(() => resolve(document.getElementById('errore-testo')?.textContent ?? ''))))));
        soft(text === 'Non riesco a caricare il gioco. Controlla la connessione, poi ricarica la pagina.',
            `without the program the page says "${text}"`);
        said.push(`without the program: "${text.split('.')[0]}."`);
        return `${percents.length} steps of progress; ${said.join('; ')}`;
    });

    check('a trap at the start: the page starts the game once more by itself; a second one is said', async ({ open }) => {
        const said = [];
        for (const [where, initScript] of [['in the start', trapAtStart(1)], ['in the first drawing', trapInFirstDrawing]]) {
            const page = await open({ waitForGame: false, initScript });
            await until(`the game started again after a trap ${where}`, async () =>
                (await page.evaluate(() => window.__caricamenti)) === 2 && (await pageState(page)) === 'gioco',
            { timeout: 90_000, seen: async () => `load ${await page.evaluate(() => window.__caricamenti)}, data-stato "${await pageState(page)}"` });
            await startWindow(page, 60_000);
            const traps = takeMadeUpTraps(page);
            expect(traps >= 1, `the trap ${where} was not on the console: ${page.problems.join('; ')}`);
            const first = await statesOfLoad(page, 1);
            expect(!first.includes('errore'), `the page said the trap ${where} stopped the game, then started it again (states ${first.join(', ')})`);
            said.push(`a trap ${where}: started again`);
        }
        const page = await open({ waitForGame: false, initScript: trapAtStart(2) });
        await until('the page stopped at a second trap', async () =>
            (await page.evaluate(() => window.__caricamenti)) === 2 && (await pageState(page)) === 'errore',
        { timeout: 90_000, seen: async () => `load ${await page.evaluate(() => window.__caricamenti)}, data-stato "${await pageState(page)}"` });
        const first = await statesOfLoad(page, 1);
        expect(!first.includes('errore'), `at the first of two traps the page said the game stopped (states ${first.join(', ')})`);
        const text = await page.evaluate(() => document.getElementById('errore-testo')?.textContent ?? '');
        expect(text === 'Il gioco si è fermato per un errore. Ricarica la pagina per giocare di nuovo.',
            `after two traps in a row the page says "${text}"`);
        expect((await page.evaluate(() => window.__caricamenti)) === 2, 'the page started more than once more');
        expect(takeMadeUpTraps(page) >= 2, 'the two traps were not on the console');
        said.push(`two in a row: "${text}"`);
        return said.join('; ');
    });

    check('crisp at device scale 2: the canvas has two pixels per CSS pixel', async ({ open }) => {
        const page = await open({ deviceScaleFactor: 2 });
        const start = await startWindow(page);
        expect(start.canvasPixels[0] === 2 * startSize[0] && start.canvasPixels[1] === 2 * startSize[1],
            `the start window's canvas has ${start.canvasPixels.join('x')} pixels for ${start.canvas.width}x${start.canvas.height} CSS pixels, not 732x682`);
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

    // An engine that lays out no phone's page (engine.lacks.mobile) plays the
    // taps on the page at its usual size, and says so. The page is laid out
    // at the phone's width, never shrunk, and every window fits it by
    // itself; each tap lands where the control's element of the screen
    // reader's view lies, over the control in either design.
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
        const tapOn = async (window, id) => {
            const element = window.a11y.find((e) => e.id.endsWith(id));
            expect(element?.box?.width > 0, `"${window.title}" has no element ${id} to tap`);
            await page.touchscreen.tap(element.box.x + element.box.width / 2, element.box.y + element.box.height / 2);
        };

        const laidOut = await page.evaluate(() => ({
            width: document.documentElement.clientWidth, scale: visualViewport.scale,
            tag: document.querySelector('meta[name="viewport"]').content,
        }));
        soft(!phone || (laidOut.width === 390 && laidOut.scale === 1),
            `the phone's page is laid out ${laidOut.width} wide at scale ${laidOut.scale}, not at the phone's 390 (viewport "${laidOut.tag}")`);
        const start = await until('the start window with its elements', async () => {
            const window = (await windowsByTitle(page, titles.inizio))[0];
            return window?.a11y.some((e) => e.id.endsWith('.Command1') && e.box.width > 0) && window;
        });
        const startView = await viewport();
        soft(!phone || inside(start.frame, startView), `the start window's frame ${show(start.frame)} is not inside the visual viewport ${show(startView)}`);
        await tapOn(start, '.Command1');
        const form1 = await until('Form1 with its elements', async () => {
            const window = await windowByTitle(page, titles.form1);
            return window?.canvas?.width > 0 && window.a11y.some((e) => e.id.endsWith('.Command1') && e.box.width > 0) && window;
        }, { seen: async () => describeWindows(await shownWindows(page)) });
        const view = await viewport();
        soft(!phone || inside(form1.frame, view), `Form1's frame ${show(form1.frame)} is not inside the visual viewport ${show(view)}`);
        await tapOn(form1, '.Command1');
        await until('the key A to go after its tap', async () =>
            a11yElement(await windowByTitle(page, titles.form1), 'Lettera A')?.hidden === true,
        { seen: async () => JSON.stringify(a11yElement(await windowByTitle(page, titles.form1), 'Lettera A')) });
        await waitForGuessResult(page, 'A');
        return `page ${laidOut.width} wide at scale ${laidOut.scale}; Form1 at ${show(form1.frame)} in ${show(view)}, canvas ${form1.canvasPixels.join('x')} pixels${
            phone ? '' : `; ${engine.lacks.mobile}`}${engine.lacks.touch ? `; ${engine.lacks.touch}` : ''}`;
    });
}
