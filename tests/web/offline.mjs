// Checks the page's button "Scrivi le tue parole", and the page as an app
// that a browser installs and keeps: the service worker's list of the
// program's files and their digests, and its version; the manifest and
// icons, which Chromium takes as installable; the worker, which after one
// visit lets the game start and play with no network, the site's word list
// included; the site's new list, asked of the network first; and a new
// version of the folder, which replaces the kept files whole on the next
// visit, while a folder caught halfway through an update (its files not
// those that its worker lists) is never kept.
//
// check.mjs registers these checks: offlineChecks(check, helpers).

import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
    CheckFailure, clickAt, design, expect, maskFits, openGame, pressCloseBox, titles, until,
    waitForNoWindow, waitForState, waitForWindow, wordsOf,
} from './lib.mjs';
import { serveFolder } from './server.mjs';

const webSource = fileURLToPath(new URL('../../dist/web/', import.meta.url));
const programPrefix = 'ombrastro-programma-';
const siteCache = 'ombrastro-sito';

// The sizes a browser asks of an installable page's icons, at the least.
const manifestIconSizes = [192, 512];

function sha256(bytes) {
    return crypto.createHash('sha256').update(bytes).digest('hex');
}

// Every file of the folder that the worker must keep, by its path in the
// folder: all but the worker itself, the site's own word list and the
// files' compressed copies, which reach the page as the files themselves.
function programFiles(folder) {
    const files = {};
    const walk = (relative) => {
        for (const entry of fs.readdirSync(path.join(folder, relative), { withFileTypes: true })) {
            const name = relative ? `${relative}/${entry.name}` : entry.name;
            if (entry.isDirectory())
                walk(name);
            else if (name !== 'servizio.js' && name.toLowerCase() !== 'parole.txt' && !/\.(br|gz)$/u.test(name))
                files[name] = sha256(fs.readFileSync(path.join(folder, name)));
        }
    };
    walk('');
    return files;
}

// The version that the folder's worker names its cache after.
function workerVersion(folder) {
    const version = /const version = '([0-9a-f]+)';/.exec(fs.readFileSync(path.join(folder, 'servizio.js'), 'utf8'))?.[1];
    expect(version, `${folder}/servizio.js names no version`);
    return version;
}

// Writes the folder's worker anew, as the install does.
function writeWorker(folder, template = path.join(webSource, 'servizio.js.in')) {
    const run = spawnSync('cmake', [`-DFOLDER=${folder}`, `-DTEMPLATE=${template}`,
        '-P', path.join(webSource, 'servizio.cmake')], { encoding: 'utf8' });
    expect(run.status === 0, `cmake -P servizio.cmake failed: ${run.stderr || run.error}`);
}

// A copy of the built folder to change at will, served on its own port:
// its own origin, so its worker and caches are its own.
async function servedCopy(folder, change = () => {}) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-offline-'));
    fs.cpSync(folder, copy, { recursive: true });
    change(copy);
    const site = await serveFolder(copy);
    return {
        folder: copy,
        site,
        remove: async () => {
            await site.close();
            fs.rmSync(copy, { recursive: true, force: true });
        },
    };
}

// The worker's state, seen from a page of the site: its registration's
// workers and the caches it keeps.
async function workerState(page) {
    return page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return {
            active: registration?.active?.state ?? null,
            installing: registration?.installing?.state ?? null,
            waiting: registration?.waiting?.state ?? null,
            controlled: Boolean(navigator.serviceWorker.controller),
            caches: await caches.keys(),
        };
    });
}

// The digest of each answer kept in a cache, by its address in the folder
// ("./" is the folder itself).
async function keptDigests(page, cacheName) {
    return page.evaluate(async (name) => {
        const cache = await caches.open(name);
        const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
        const folder = new URL('./', location.href).href;
        const kept = {};
        for (const request of await cache.keys()) {
            const response = await cache.match(request);
            const key = request.url === folder ? './' : request.url.slice(folder.length);
            kept[key] = { status: response.status, digest: hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())) };
        }
        return kept;
    }, cacheName);
}

// Waits until the folder's version is the worker's active one and its cache
// holds every program file of the folder, with the folder's bytes, and the
// page as "./"; no other version's cache may be left. Where the engine's
// page may go on seeing a worker that took over as "activating"
// (engine.lacks.workerState), a page that it serves counts as activated.
async function waitForKeptVersion(page, folder, engine) {
    const wanted = programFiles(folder);
    const name = programPrefix + workerVersion(folder);
    const stale = engine.lacks.workerState;
    let last;
    await until(`the worker's cache ${name} with the folder's ${Object.keys(wanted).length} files`, async () => {
        last = await workerState(page);
        const active = last.active === 'activated' || (stale && last.active === 'activating' && last.controlled);
        if (!active || last.installing || last.waiting)
            return false;
        const versions = last.caches.filter((cache) => cache.startsWith(programPrefix));
        if (versions.length !== 1 || versions[0] !== name)
            return false;
        const kept = await keptDigests(page, name);
        const expected = { ...wanted, './': wanted['index.html'] };
        const differing = Object.keys({ ...expected, ...kept }).filter((file) =>
            kept[file]?.digest !== expected[file] || kept[file]?.status !== 200);
        last.differing = differing;
        return differing.length === 0;
    }, { timeout: 60_000, seen: async () => JSON.stringify(last) });
}

// The answer kept for the site's word list, once there is one.
async function keptSiteList(page) {
    return page.evaluate(async (name) => {
        const kept = await (await caches.open(name)).match(new URL('Parole.txt', location.href).href);
        return kept ? { status: kept.status, body: [...new Uint8Array(await kept.arrayBuffer())] } : null;
    }, siteCache);
}

// Everything #avanzamento says in the tab, kept across its reloads.
const recordProgress = () => {
    const note = () => {
        const text = document.getElementById('avanzamento')?.textContent;
        const said = JSON.parse(sessionStorage.getItem('avanzamento') ?? '[]');
        if (text && said.at(-1) !== text)
            sessionStorage.setItem('avanzamento', JSON.stringify([...said, text]));
    };
    new MutationObserver(note).observe(document, { subtree: true, childList: true, characterData: true });
};

async function progressSaid(page) {
    return page.evaluate(() => JSON.parse(sessionStorage.getItem('avanzamento') ?? '[]'));
}

async function navigationType(page) {
    return page.evaluate(() => performance.getEntriesByType('navigation')[0]?.type);
}

// No network. Playwright's offline reaches the page and the worker's own
// fetches, but not the browser's check of the worker's script for a new
// version, which Chromium makes apart from both: the server drops every
// request too. Where the driver has no offline of its own, the server's
// is all.
async function setOffline(context, site, offline) {
    await context.setOffline?.(offline);
    site.setReachable(!offline);
}

// A new version of a page folder: a marker in the page and in its style sheet.
const marker = 'nuova';
function markNewVersion(folder) {
    const page = path.join(folder, 'index.html');
    const html = fs.readFileSync(page, 'utf8');
    expect(html.includes('<html lang="it">'), 'index.html has no <html lang="it">');
    fs.writeFileSync(page, html.replace('<html lang="it">', `<html lang="it" data-prova="${marker}">`));
    fs.appendFileSync(path.join(folder, 'pagina.css'), `\n:root { --prova: ${marker}; }\n`);
}

async function markersShown(page) {
    return page.evaluate(() => ({
        page: document.documentElement.dataset.prova ?? null,
        style: getComputedStyle(document.documentElement).getPropertyValue('--prova').trim() || null,
    }));
}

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

export function offlineChecks(check, helpers) {
    const { folder, engine, ansi, maskByGuess, openFromStart, startWindow, expectedErrors = [] } = helpers;

    // A new context of the browser, with the checks' usual page, closed
    // whatever happens; the pages it opens must log no error of their own.
    async function inContext(run, options = {}) {
        const context = await engine().newContext({ viewport: { width: 1280, height: 800 }, ...options });
        const pages = [];
        const open = async (url, { initScript, waitForGame = true } = {}) => {
            if (initScript)
                await context.addInitScript(initScript);
            const page = await openGame(context, url, { expectedErrors, waitForGame });
            pages.push(page);
            return page;
        };
        try {
            const result = await run({ context, open });
            const problems = pages.flatMap((page) => page.problems);
            expect(problems.length === 0, `the page said: ${problems.join('; ')}`);
            return result;
        } finally {
            await context.close().catch(() => {});
        }
    }

    // Opens the word-file game from the start window and returns the word
    // it plays, as a guess of a letter it lacks shows it; back to the start.
    async function wordFileGame(page, letter) {
        await openFromStart(page, 'command2', titles.form2);
        const mask = await maskByGuess(page, titles.form2, 'form2', letter);
        await clickAt(page, await waitForWindow(page, titles.form2), 'form2', design.form2.command28);
        await startWindow(page);
        return mask;
    }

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

    // The largest window of the game, centred, must stay clear of the button:
    // on a computer's page and on a phone's, which is laid out 680 wide.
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
                    const start = await startWindow(page);
                    const states = await page.evaluate(() => window.__paroleTue);
                    // "missing" until the page's parser has come to it.
                    expect(states.length > 0 && states.every((s) => !s.startsWith('caricamento') || !s.endsWith('enabled')) &&
                        states.at(-1) === 'gioco: enabled',
                    `on ${layout.name}, the button went through ${JSON.stringify(states)}: not disabled while loading and enabled once the game runs`);
                    const place = await page.evaluate(() => {
                        const button = document.getElementById('parole-tue');
                        const box = button.getBoundingClientRect();
                        const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
                        return {
                            text: button.textContent.trim(),
                            box: { x: box.x, y: box.y, width: box.width, height: box.height },
                            page: [document.documentElement.clientWidth, document.documentElement.clientHeight],
                            onTop: hit === button,
                        };
                    });
                    const { box, page: [width, height] } = place;
                    const centred = { x: (width - widestWindow[0]) / 2, y: (height - widestWindow[1]) / 2, width: widestWindow[0], height: widestWindow[1] };
                    const apart = (a, b) => a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
                    const show = (r) => `${Math.round(r.x)},${Math.round(r.y)} ${Math.round(r.width)}x${Math.round(r.height)}`;
                    expect(place.text === 'Scrivi le tue parole', `the button says "${place.text}"`);
                    expect(box.width > 0 && box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height,
                        `on ${layout.name}, the button at ${show(box)} is not inside the page of ${width}x${height}`);
                    expect(apart(box, centred) && apart(box, start.frame),
                        `on ${layout.name}, the button at ${show(box)} covers a centred window ${show(centred)} or the start window ${show(start.frame)}`);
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

    // The site's list, in ANSI as Notepad saves it.
    const siteList = ['CAFF\u00C8'];
    const siteMask = 'C---\u00C8';

    check('after one visit the game starts and plays with no network, the site\'s list included', async () => inContext(async ({ context, open }) => {
        const served = await servedCopy(folder, (copy) => fs.writeFileSync(path.join(copy, 'Parole.txt'), ansi(siteList)));
        try {
            const page = await open(served.site.url);
            await waitForKeptVersion(page, served.folder, engine());
            // The site's list is taken when the worker installs, before any game asks for it.
            const list = await until('the site\'s list in the worker\'s cache', () => keptSiteList(page));
            expect(list.status === 200 && Buffer.from(list.body).equals(ansi(siteList)),
                `the worker keeps the site's list as ${list.status} ${JSON.stringify(Buffer.from(list.body).toString('latin1'))}`);

            // No network: the page and its worker ask the server for
            // nothing; the browser's own update check finds nobody.
            const asked = served.site.requests.length;
            await setOffline(context, served.site, true);
            // With a query, as a shared link may have: still the kept page.
            await page.goto(`${served.site.url}?da=collegamento`, { waitUntil: 'domcontentloaded' });
            await waitForState(page, 'gioco', 90_000);
            expect(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), 'the reloaded page has no worker');
            const form1 = await openFromStart(page, 'command1', titles.form1);
            const mask = await maskByGuess(page, titles.form1, 'form1', 'A');
            await clickAt(page, form1, 'form1', design.form1.command28);
            await startWindow(page);
            const word = await wordFileGame(page, 'X');
            expect(word === siteMask, `offline, the word-file game plays "${word}", not "${siteMask}" of the site's list`);
            // Where the browser's offline does not reach the worker, its
            // requests come to the server, which leaves them unanswered.
            const lacks = engine().lacks.offline;
            const reached = served.site.requests.slice(asked)
                .filter((r) => r.path !== '/servizio.js' && !(lacks && r.status === 0)).map((r) => r.path);
            expect(reached.length === 0, `offline, the server was asked for ${reached.join(', ')}`);
            return `offline: Form1 "${mask}", Form2 "${word}"${lacks ? `; ${lacks}` : ''}`;
        } finally {
            await served.remove();
        }
    }));

    check('the word-file game asks the network first: the site\'s new list plays at once, and offline the last one kept', async () => inContext(async ({ context, open }) => {
        const served = await servedCopy(folder, (copy) => fs.writeFileSync(path.join(copy, 'Parole.txt'), ansi(siteList)));
        const siteFile = path.join(served.folder, 'Parole.txt');
        const examples = wordsOf(fs.readFileSync(path.join(served.folder, 'esempio/Parole.txt'), 'latin1'));
        try {
            const first = await open(served.site.url);
            await waitForKeptVersion(first, served.folder, engine());
            await first.close();
            // A page that the worker serves.
            const page = await open(served.site.url);
            expect(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), 'the second visit has no worker');
            const before = await wordFileGame(page, 'X');
            expect(before === siteMask, `the word-file game plays "${before}", not "${siteMask}" of the site's list`);

            // A word that the example lacks.
            fs.writeFileSync(siteFile, ansi(['ZUCCA']));
            const changed = await wordFileGame(page, 'X');
            expect(changed === 'Z---A', `after the site's list changed, the word-file game plays "${changed}", not ZUCCA`);

            // Offline, the list last read is played.
            await setOffline(context, served.site, true);
            await page.reload({ waitUntil: 'domcontentloaded' });
            await waitForState(page, 'gioco', 90_000);
            const kept = await wordFileGame(page, 'X');
            expect(kept === 'Z---A', `offline, the word-file game plays "${kept}", not ZUCCA, the site's last list`);

            // A site that no longer has a list: the example, online and
            // then offline too, where the kept answer is "there is none".
            await setOffline(context, served.site, false);
            fs.rmSync(siteFile);
            const played = [];
            for (const offline of [false, true]) {
                await setOffline(context, served.site, offline);
                if (offline) {
                    await page.reload({ waitUntil: 'domcontentloaded' });
                    await waitForState(page, 'gioco', 90_000);
                }
                await openFromStart(page, 'command2', titles.form2);
                const message = await waitForWindow(page, titles.example);
                await pressCloseBox(page, message);
                await waitForNoWindow(page, titles.example);
                const mask = await maskByGuess(page, titles.form2, 'form2', 'X');
                expect(examples.some((word) => maskFits(mask, word)),
                    `${offline ? 'offline' : 'online'}, with no site list, Form2 plays "${mask}", no example word`);
                await clickAt(page, await waitForWindow(page, titles.form2), 'form2', design.form2.command28);
                await startWindow(page);
                played.push(mask);
            }
            return `"${before}", then "${changed}", offline "${kept}"; no list: "${played.join('", offline "')}"`;
        } finally {
            await served.remove();
        }
    }));

    check('a new version replaces the kept files whole at the next visit', async () => inContext(async ({ open }) => {
        const served = await servedCopy(folder);
        try {
            const first = await open(served.site.url);
            await waitForKeptVersion(first, served.folder, engine());
            const oldVersion = workerVersion(served.folder);
            await first.close();

            markNewVersion(served.folder);
            writeWorker(served.folder);
            const newVersion = workerVersion(served.folder);
            expect(newVersion !== oldVersion, `the worker of the changed folder has the old version ${oldVersion}`);

            // The page updates itself and reloads once, before the game starts.
            const page = await open(served.site.url, { initScript: recordProgress, waitForGame: false });
            await until('the page to reload with the new version', async () => (await navigationType(page)) === 'reload' &&
                (await markersShown(page)).page === marker, { timeout: 60_000 });
            await waitForState(page, 'gioco', 90_000);
            await startWindow(page);
            const said = await progressSaid(page);
            const unheard = engine().lacks.workerPages;
            expect(unheard || said.includes('Aggiornamento del gioco…'), `#avanzamento said ${JSON.stringify(said)}, never "Aggiornamento del gioco…"`);
            const shown = await markersShown(page);
            expect(shown.page === marker && shown.style === marker, `the page shows the markers ${JSON.stringify(shown)}, not the new page and style`);
            await waitForKeptVersion(page, served.folder, engine());
            return `${oldVersion} → ${newVersion}${unheard ? `; ${unheard}` : ''}`;
        } finally {
            await served.remove();
        }
    }));

    check('a folder caught halfway through an update is not kept: the old version plays on', async () => inContext(async ({ open }) => {
        const served = await servedCopy(folder);
        try {
            const first = await open(served.site.url);
            await waitForKeptVersion(first, served.folder, engine());
            const oldFiles = programFiles(served.folder);
            const oldVersion = workerVersion(served.folder);
            await first.close();

            // The new worker and style sheet are there; the page is still the old one.
            const page = path.join(served.folder, 'index.html');
            const oldPage = fs.readFileSync(page);
            markNewVersion(served.folder);
            writeWorker(served.folder);
            const newPage = fs.readFileSync(page);
            fs.writeFileSync(page, oldPage);

            const mixed = await open(served.site.url, { initScript: recordProgress });
            await startWindow(mixed);
            const said = await progressSaid(mixed);
            const unheard = engine().lacks.workerPages;
            expect(unheard || said.includes('Aggiornamento del gioco…'), `#avanzamento said ${JSON.stringify(said)}: no new version was tried`);
            expect(await navigationType(mixed) === 'navigate', `the page was reloaded (${await navigationType(mixed)})`);
            const shown = await markersShown(mixed);
            expect(!shown.page && !shown.style, `the page shows the new version's markers ${JSON.stringify(shown)}`);
            let state;
            await until('the failed version to be dropped', async () => {
                state = await workerState(mixed);
                return !state.installing && !state.waiting;
            }, { seen: async () => JSON.stringify(state) });
            const versions = state.caches.filter((cache) => cache.startsWith(programPrefix));
            expect(versions.length === 1 && versions[0] === programPrefix + oldVersion,
                `the worker keeps ${JSON.stringify(versions)}, not the old version's ${programPrefix + oldVersion} alone`);
            const kept = await keptDigests(mixed, versions[0]);
            const changed = Object.keys(oldFiles).filter((file) => kept[file]?.digest !== oldFiles[file]);
            expect(changed.length === 0, `the old version's files changed in the cache: ${changed.join(', ')}`);
            await mixed.close();

            // Once the update is whole, it is taken.
            fs.writeFileSync(page, newPage);
            const updated = await open(served.site.url, { waitForGame: false });
            await until('the page to reload with the new version', async () => (await markersShown(updated)).page === marker, { timeout: 60_000 });
            await waitForState(updated, 'gioco', 90_000);
            await waitForKeptVersion(updated, served.folder, engine());
            return `${oldVersion} kept over a mixed folder, then ${workerVersion(served.folder)}${unheard ? `; ${unheard}` : ''}`;
        } finally {
            await served.remove();
        }
    }));
}
