// The page's service worker as the offline checks see it: the program's
// files and their digests, the worker's version and what it keeps, written
// anew as the install writes it; a copy of the folder served on its own
// origin; no network; a new version of the folder; and new contexts of
// the engine whose pages must log no error of their own.

import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, openGame, until } from '../../lib.mjs';
import { serveFolder } from '../../server.mjs';

export const webSource = fileURLToPath(new URL('../../../../dist/web/', import.meta.url));
export const programPrefix = 'ombrastro-programma-';
const siteCache = 'ombrastro-sito';


function sha256(bytes) {
    return crypto.createHash('sha256').update(bytes).digest('hex');
}

// Every file of the folder that the worker must keep, by its path in the
// folder: all but the worker itself, the site's own word list and the
// files' compressed copies, which reach the page as the files themselves.
export function programFiles(folder) {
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
export function workerVersion(folder) {
    const version = /const version = '([0-9a-f]+)';/.exec(fs.readFileSync(path.join(folder, 'servizio.js'), 'utf8'))?.[1];
    expect(version, `${folder}/servizio.js names no version`);
    return version;
}

// Writes the folder's worker anew, as the install does.
export function writeWorker(folder, template = path.join(webSource, 'servizio.js.in')) {
    const run = spawnSync('cmake', [`-DFOLDER=${folder}`, `-DTEMPLATE=${template}`,
        '-P', path.join(webSource, 'servizio.cmake')], { encoding: 'utf8' });
    expect(run.status === 0, `cmake -P servizio.cmake failed: ${run.stderr || run.error}`);
}

// A copy of the built folder to change at will, served on its own port:
// its own origin, so its worker and caches are its own.
export async function servedCopy(folder, change = () => {}) {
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
export async function workerState(page) {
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
export async function keptDigests(page, cacheName) {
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
export async function waitForKeptVersion(page, folder, engine) {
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
export async function keptSiteList(page) {
    return page.evaluate(async (name) => {
        const kept = await (await caches.open(name)).match(new URL('Parole.txt', location.href).href);
        return kept ? { status: kept.status, body: [...new Uint8Array(await kept.arrayBuffer())] } : null;
    }, siteCache);
}

// Everything #avanzamento says in the tab, kept across its reloads.
export const recordProgress = () => {
    const note = () => {
        const text = document.getElementById('avanzamento')?.textContent;
        const said = JSON.parse(sessionStorage.getItem('avanzamento') ?? '[]');
        if (text && said.at(-1) !== text)
            sessionStorage.setItem('avanzamento', JSON.stringify([...said, text]));
    };
    new MutationObserver(note).observe(document, { subtree: true, childList: true, characterData: true });
};

export async function progressSaid(page) {
    return page.evaluate(() => JSON.parse(sessionStorage.getItem('avanzamento') ?? '[]'));
}

export async function navigationType(page) {
    return page.evaluate(() => performance.getEntriesByType('navigation')[0]?.type);
}

// No network. Playwright's offline reaches the page and the worker's own
// fetches, but not the browser's check of the worker's script for a new
// version, which Chromium makes apart from both: the server drops every
// request too. Where the driver has no offline of its own, the server's
// is all.
export async function setOffline(context, site, offline) {
    await context.setOffline?.(offline);
    site.setReachable(!offline);
}

// A new version of a page folder: a marker in the page and in its style sheet.
export const marker = 'nuova';
export function markNewVersion(folder) {
    const page = path.join(folder, 'index.html');
    const html = fs.readFileSync(page, 'utf8');
    expect(html.includes('<html lang="it">'), 'index.html has no <html lang="it">');
    fs.writeFileSync(page, html.replace('<html lang="it">', `<html lang="it" data-prova="${marker}">`));
    fs.appendFileSync(path.join(folder, 'pagina.css'), `\n:root { --prova: ${marker}; }\n`);
}

export async function markersShown(page) {
    return page.evaluate(() => ({
        page: document.documentElement.dataset.prova ?? null,
        style: getComputedStyle(document.documentElement).getPropertyValue('--prova').trim() || null,
    }));
}

// inContext(run, options) for the checks: a new context of the browser
// (helpers.engine()), with the checks' usual page, closed whatever happens;
// the pages it opens must log no error of their own but the expected ones.
export function inContexts({ engine, expectedErrors = [] }) {
    return async function inContext(run, options = {}) {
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
    };
}
