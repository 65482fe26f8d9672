// The page as an app that a browser installs: the service worker's list of
// the program's files and their digests, and its version; the page's button
// "Scrivi le tue parole", in its corner; the manifest and icons, which
// Chromium takes as installable.
//
// ../suite.mjs registers these checks: installChecks(check, helpers).

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CheckFailure, expect, openGame, pressCloseBox, titles, until, waitForState, waitForWindow } from '../../lib.mjs';
import { serveFolder } from '../../server.mjs';
import { inContexts, programFiles, webSource, workerVersion, writeWorker } from './worker.mjs';

// The sizes a browser asks of an installable page's icons, at the least.
const manifestIconSizes = [192, 512];

// The width and height that a PNG file's header gives.
function pngSize(bytes) {
    const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature) || bytes.toString('latin1', 12, 16) !== 'IHDR')
        return null;
    return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// "#3a6e8f" as the browser writes a computed colour.
function cssRgb(hex) {
    const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex ?? '');
    return match ? `rgb(${match.slice(1).map((part) => parseInt(part, 16)).join(', ')})` : null;
}

export function installChecks(check, helpers) {
    const { folder, engine, ansi, startWindow, expectedErrors = [] } = helpers;
    const inContext = inContexts(helpers);

    check('the worker lists every program file with its digest, and its version follows them and its own code', async () => {
        const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-worker-'));
        const copy = path.join(scratch, 'sito');
        try {
            fs.cpSync(folder, copy, { recursive: true });
            const worker = path.join(copy, 'servizio.js');
            const listed = () => Object.fromEntries([...fs.readFileSync(worker, 'utf8')
                .matchAll(/^ {4}'([^']+)': '([0-9a-f]{64})',$/gmu)].map((match) => [match[1], match[2]]));
            const built = fs.readFileSync(worker);
            writeWorker(copy);
            expect(fs.readFileSync(worker).equals(built),
                'servizio.js written anew from the built folder differs from the built one: the install wrote it before ' +
                'every file was in place, or from another servizio.js.in than this tree\'s');
            const sameFiles = (a, b) => Object.keys(a).length === Object.keys(b).length &&
                Object.entries(a).every(([file, digest]) => b[file] === digest);
            const files = programFiles(copy);
            expect(sameFiles(listed(), files),
                `servizio.js lists ${JSON.stringify(listed())}, not the folder's files ${JSON.stringify(files)}`);
            const base = workerVersion(copy);

            // What gives a new version, and what does not: the site's own list is no program file.
            const template = path.join(scratch, 'servizio-altro.js.in');
            const changes = [
                { what: 'the site\'s Parole.txt beside the page', change: () => fs.writeFileSync(path.join(copy, 'Parole.txt'), ansi(['GATTO'])), same: true },
                { what: 'a byte of esempio/Parole.txt', change: () => fs.appendFileSync(path.join(copy, 'esempio/Parole.txt'), 'CANE\r\n') },
                { what: 'a new file', change: () => fs.writeFileSync(path.join(copy, 'nuovo.txt'), 'nuovo\n') },
                {
                    what: 'the worker\'s own code',
                    change: () => fs.writeFileSync(template, `${fs.readFileSync(path.join(webSource, 'servizio.js.in'), 'utf8')}\n// altro\n`),
                    template,
                },
            ];
            let previous = base;
            const seen = [];
            for (const { what, change, same = false, template: code } of changes) {
                change();
                writeWorker(copy, code);
                const version = workerVersion(copy);
                expect((version === previous) === same, `after a change of ${what}, the version went from ${previous} to ${version}`);
                expect(sameFiles(listed(), programFiles(copy)),
                    `after a change of ${what}, servizio.js lists ${Object.keys(listed()).join(', ')}`);
                seen.push(`${what}: ${version}`);
                previous = version;
            }
            return `${base}; ${seen.join('; ')}`;
        } finally {
            fs.rmSync(scratch, { recursive: true, force: true });
        }
    });

    // Records, at each value of data-stato, whether the corner button is disabled.
    const recordButton = () => {
        window.__paroleTue = [];
        const note = () => {
            const button = document.getElementById('parole-tue');
            const state = document.body?.dataset.stato;
            const seen = `${state}: ${button ? (button.disabled ? 'disabled' : 'enabled') : 'missing'}`;
            if (state !== undefined && window.__paroleTue.at(-1) !== seen)
                window.__paroleTue.push(seen);
        };
        new MutationObserver(note).observe(document, {
            subtree: true, childList: true, attributes: true, attributeFilter: ['data-stato', 'disabled'],
        });
    };

    // The largest window of the game, centred, must stay clear of the button
    // on a computer's page; on a phone's, laid out at the phone's width, where
    // the windows fill Qt's screen, the button has a strip of its own beside
    // that screen, and a finger's size.
    const layouts = [
        { name: 'a computer', options: { viewport: { width: 1280, height: 800 } } },
        { name: 'a phone', options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
    ];
    const widestWindow = [600, 440];

    check('"Scrivi le tue parole" waits in a corner for the program, clear of the windows', async () => {
        const site = await serveFolder(folder);
        const seen = [];
        try {
            for (const layout of layouts) {
                await inContext(async ({ open }) => {
                    const page = await open(site.url, { initScript: recordButton });
                    // A phone's screen, emulated or a window of its size, gives
                    // the windows their touch design.
                    const phone = Boolean(layout.options.isMobile);
                    const start = phone ? await waitForWindow(page, titles.inizio) : await startWindow(page);
                    const states = await page.evaluate(() => window.__paroleTue);
                    // "missing" until the page's parser has come to it.
                    expect(states.length > 0 && states.every((s) => !s.startsWith('caricamento') || !s.endsWith('enabled')) &&
                        states.at(-1) === 'gioco: enabled',
                    `on ${layout.name}, the button went through ${JSON.stringify(states)}: not disabled while loading and enabled once the game runs`);
                    const place = await page.evaluate(() => {
                        const button = document.getElementById('parole-tue');
                        const box = button.getBoundingClientRect();
                        const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
                        const screen = document.getElementById('schermo').getBoundingClientRect();
                        return {
                            text: button.textContent.trim(),
                            box: { x: box.x, y: box.y, width: box.width, height: box.height },
                            page: [document.documentElement.clientWidth, document.documentElement.clientHeight],
                            onTop: hit === button,
                            touch: document.body.dataset.disegno === 'tocco',
                            screen: { x: screen.x, y: screen.y, width: screen.width, height: screen.height },
                            fontSize: parseFloat(getComputedStyle(button).fontSize),
                        };
                    });
                    const { box, page: [width, height] } = place;
                    const centred = { x: (width - widestWindow[0]) / 2, y: (height - widestWindow[1]) / 2, width: widestWindow[0], height: widestWindow[1] };
                    const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
                    const show = (r) => `${Math.round(r.x)},${Math.round(r.y)} ${Math.round(r.width)}x${Math.round(r.height)}`;
                    expect(place.text === 'Scrivi le tue parole', `the button says "${place.text}"`);
                    expect(box.width > 0 && box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height,
                        `on ${layout.name}, the button at ${show(box)} is not inside the page of ${width}x${height}`);
                    expect(phone || apart(box, centred) && apart(box, start.frame),
                        `on ${layout.name}, the button at ${show(box)} covers a centred window ${show(centred)} or the start window ${show(start.frame)}`);
                    expect(!phone || place.touch && apart(box, place.screen) && apart(box, start.frame),
                        `on ${layout.name}, the button at ${show(box)} is not in a strip of its own beside Qt's screen ${show(place.screen)} and the start window ${show(start.frame)}`);
                    expect(!phone || box.width >= 44 && box.height >= 44 && place.fontSize >= 16,
                        `on ${layout.name}, the button is ${show(box)} with text of ${place.fontSize} pixels, not at least 44 x 44 with 16`);
                    expect(place.onTop, `on ${layout.name}, the button is covered by the game's screen`);
                    seen.push(`${layout.name}: ${show(box)} in ${width}x${height}`);

                    if (layout === layouts[0]) {
                        // Offered again beside "Gioca ancora" once the game is over.
                        await pressCloseBox(page, start);
                        await waitForState(page, 'fine');
                        const offered = await page.evaluate(() => [...document.querySelectorAll('#fine button')]
                            .some((button) => button.textContent.includes('Scrivi le tue parole') && !button.disabled &&
                                button.getClientRects().length > 0 && getComputedStyle(button).visibility !== 'hidden'));
                        expect(offered, '#fine offers no "Scrivi le tue parole"');
                    }
                }, { ...layout.options, serviceWorkers: 'block' });
            }
        } finally {
            await site.close();
        }
        const phone = engine().lacks.mobile;
        return `${seen.join('; ')}${phone ? `; the phone is a narrow window: ${phone}` : ''}`;
    });

    // In a browser with a profile of its own: Chromium installs no page from
    // an incognito context, which every other check uses.
    check('the page is an installable app: its manifest, icons and colours', async () => {
        const site = await serveFolder(folder);
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-profile-'));
        // An engine without a kept profile reads the manifest in a context.
        const options = { viewport: { width: 1280, height: 800 } };
        const context = engine().launchProfile ? await engine().launchProfile(profile, options) : await engine().newContext(options);
        try {
            const page = await openGame(context, site.url, { expectedErrors });
            const head = await page.evaluate(() => ({
                manifest: document.querySelector('link[rel="manifest"]')?.href ?? null,
                themeColour: document.querySelector('meta[name="theme-color"]')?.content ?? null,
                background: getComputedStyle(document.documentElement).backgroundColor,
            }));
            expect(head.manifest, 'the page links no manifest');
            const answer = await fetch(head.manifest);
            const type = answer.headers.get('content-type') ?? '';
            expect(answer.ok && /^application\/manifest\+json\b/.test(type),
                `the manifest ${head.manifest} answers ${answer.status} ${type}`);
            let manifest;
            try {
                manifest = JSON.parse(await answer.text());
            } catch (error) {
                throw new CheckFailure(`the manifest is no JSON: ${error.message}`);
            }
            const at = (address) => new URL(address, head.manifest).href;
            const wanted = {
                name: "Il Gioco dell'Ombrastro", short_name: 'Ombrastro', lang: 'it', display: 'standalone',
            };
            for (const [key, value] of Object.entries(wanted))
                expect(manifest[key] === value, `the manifest's ${key} is ${JSON.stringify(manifest[key])}, not ${JSON.stringify(value)}`);
            // Installed, it opens full screen where the browser can, in either orientation.
            expect(manifest.display_override?.[0] === 'fullscreen' && manifest.orientation === 'any',
                `the manifest's display_override is ${JSON.stringify(manifest.display_override)} and its orientation ${JSON.stringify(manifest.orientation)}, not fullscreen first and "any"`);
            expect(at(manifest.start_url) === site.url && at(manifest.scope) === site.url,
                `the manifest's start_url ${manifest.start_url} and scope ${manifest.scope} are not the page's folder`);
            for (const key of ['background_color', 'theme_color'])
                expect(cssRgb(manifest[key]) === head.background, `the manifest's ${key} ${manifest[key]} is not the page's background ${head.background}`);
            expect(head.themeColour?.toLowerCase() === manifest.theme_color?.toLowerCase(),
                `the page's theme-color ${head.themeColour} is not the manifest's ${manifest.theme_color}`);

            const sizes = [];
            for (const icon of manifest.icons ?? []) {
                const iconAnswer = await fetch(at(icon.src));
                const bytes = Buffer.from(await iconAnswer.arrayBuffer());
                const [width, height] = pngSize(bytes) ?? [];
                const iconType = iconAnswer.headers.get('content-type');
                expect(iconAnswer.ok && icon.type === 'image/png' && iconType === 'image/png',
                    `the icon ${icon.src} is declared ${icon.type} and answers ${iconAnswer.status} ${iconType}`);
                expect(icon.sizes === `${width}x${height}` && width === height,
                    `the icon ${icon.src} is declared ${icon.sizes}, and its PNG header says ${width}x${height}`);
                sizes.push(width);
            }
            const missing = manifestIconSizes.filter((size) => !sizes.includes(size));
            expect(missing.length === 0, `the manifest has no icon of ${missing.join(', ')} pixels (it has ${sizes.join(', ')})`);

            // What Chromium itself finds missing for installing the page;
            // another engine installs no page as an app.
            if (engine().lacks.installability) {
                expect(page.problems.length === 0, `the page said: ${page.problems.join('; ')}`);
                return `icons ${sizes.join(', ')}; ${engine().lacks.installability}: Chromium alone says whether it is installable`;
            }
            const cdp = await context.newCDPSession(page);
            const parsed = await cdp.send('Page.getAppManifest');
            expect(parsed.errors.length === 0, `Chromium reads the manifest with errors: ${JSON.stringify(parsed.errors)}`);
            const { installabilityErrors } = await until('Chromium to tell whether the page is installable', async () => {
                const answered = await cdp.send('Page.getInstallabilityErrors');
                return answered.installabilityErrors.some((e) => e.errorId === 'in-progress') ? null : answered;
            });
            expect(installabilityErrors.length === 0,
                `Chromium finds the page not installable: ${installabilityErrors.map((e) => e.errorId).join(', ')}`);
            expect(page.problems.length === 0, `the page said: ${page.problems.join('; ')}`);
            return `icons ${sizes.join(', ')}; Chromium: installable`;
        } finally {
            await context.close().catch(() => {});
            await site.close();
            fs.rmSync(profile, { recursive: true, force: true });
        }
    });
}
