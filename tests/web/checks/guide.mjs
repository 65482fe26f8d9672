// The teacher's guide that the web folder carries, guida.html, made from
// docs/guida-insegnanti.md (dist/pages/), and the player's manual it links
// to: in the folder, in its zip and in the service worker's list, every link
// and picture of theirs found in the folder; axe-core's audit of both;
// "Guida per l'insegnante" of "Condividi le parole", which opens the guide
// in a new tab; the link to it on the page after the game; and the guide
// opened with no network after one visit.
//
// ./suite.mjs registers these checks: guideChecks(check, helpers).

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
    a11yElement, clickAt, expect, expectAccessible, isShown, pressCloseBox, until, waitForState,
} from '../lib.mjs';
import { inContexts, servedCopy, setOffline, waitForKeptVersion } from './offline/worker.mjs';
import { startWindow } from './play.mjs';
import { layouts, makeListLink, typedList } from './sharing/windows.mjs';

export const pages = ['guida.html', 'manuale.html'];
const guideCaption = 'Guida per l\'insegnante';

// Every address that a page of the folder links to or shows, relative to
// the folder, with no scheme and no anchor of its own.
function relativeTargets(html) {
    return [...html.matchAll(/\s(?:href|src)="([^"]*)"/gu)].map((match) => match[1])
        .filter((target) => !/^[a-z][a-z0-9+.-]*:/iu.test(target) && !target.startsWith('#'))
        .map((target) => target.split('#')[0]);
}

// The names of the files in a zip, by Python's own zipfile.
function zipNames(zip) {
    const run = spawnSync('python3', ['-c', 'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))', zip],
        { encoding: 'utf8' });
    expect(run.status === 0, `python3 cannot list ${zip}: ${run.stderr || run.error}`);
    return run.stdout.split('\n').filter(Boolean);
}

// Records the page's window.open() calls in window.ombrastroOpened; with
// `through`, the browser opens the tab as well.
const recordOpens = (through) => `(() => {
    const open = window.open.bind(window);
    window.ombrastroOpened = [];
    window.open = (url, target, features) => {
        window.ombrastroOpened.push({ url: String(url), target: String(target), features: String(features) });
        return ${through} ? open(url, target, features) : null;
    };
})();`;

export function guideChecks(check, { folder, engine, expectedErrors = [] }) {
    const inContext = inContexts({ engine, expectedErrors });

    check('the teacher\'s guide and the player\'s manual are in the folder, its zip and the service worker\'s list, their links whole', async () => {
        const worker = fs.readFileSync(path.join(folder, 'servizio.js'), 'utf8');
        const zipped = zipNames(`${folder}.zip`);
        const faults = [];
        for (const page of pages) {
            const file = path.join(folder, page);
            if (!fs.existsSync(file)) {
                faults.push(`the folder has no ${page}`);
                continue;
            }
            if (!zipped.includes(page))
                faults.push(`the zip has no ${page}`);
            const html = fs.readFileSync(file, 'utf8');
            for (const target of new Set(relativeTargets(html))) {
                const name = decodeURIComponent(target);
                if (!fs.statSync(path.join(folder, name), { throwIfNoEntry: false })?.isFile())
                    faults.push(`${page} links to ${target}, which the folder lacks`);
                else if (!zipped.includes(name))
                    faults.push(`${page} links to ${target}, which the zip lacks`);
                else if (name !== 'index.html' && !worker.includes(`'${name}': '`))
                    faults.push(`${page} links to ${target}, which the service worker does not keep`);
            }
            if (!worker.includes(`'${page}': '`))
                faults.push(`the service worker does not keep ${page}`);
            if (!html.startsWith('<!doctype html>\n<html lang="it">'))
                faults.push(`${page} is not an Italian HTML page`);
            if (/<script|<link rel="stylesheet"|@import|url\(/u.test(html))
                faults.push(`${page} has a script or a style sheet of its own, or fetches something for its style`);
        }
        expect(faults.length === 0, faults.join('; '));
    });

    check('axe-core finds no critical or serious fault in the teacher\'s guide and the player\'s manual', async ({ open, site }) => {
        // The game started first: a page left while it loads logs the
        // download it lost.
        const page = await open();
        const titles = [];
        for (const name of pages) {
            await page.goto(`${site.url}${name}`, { waitUntil: 'load' });
            const head = await page.evaluate(() => ({
                lang: document.documentElement.lang,
                title: document.title,
                heading: document.querySelector('main h1')?.textContent ?? '',
                pictures: [...document.images].filter((image) => !image.complete || image.naturalWidth === 0).map((image) => image.src),
            }));
            expect(head.lang === 'it' && head.heading && head.title.startsWith(head.heading),
                `${name}: lang "${head.lang}", title "${head.title}", first heading "${head.heading}"`);
            expect(head.pictures.length === 0, `${name} shows no ${head.pictures.join(', ')}`);
            await expectAccessible(page, name);
            titles.push(head.title);
        }
        return titles.join('; ');
    });

    check('"Condividi le parole" opens the teacher\'s guide in a new tab, the game left as it is', async ({ open, site, engine }) => {
        // Chromium opens the tab itself, and the check finds it; in the
        // other engines, whose drivers see no tab the page opens, the page's
        // call is what is checked.
        const through = engine.name === 'chromium';
        const page = await open({ initScript: recordOpens(through) });
        const { window } = await makeListLink(page, typedList);
        const button = a11yElement(window, guideCaption);
        expect(button && !button.hidden, `"${layouts.condividi.title}" shows no "${guideCaption}"`);
        await clickAt(page, window, 'condividi', layouts.condividi.guide);
        const opened = await until('the page to open a tab', () => page.evaluate(() => window.ombrastroOpened?.[0]));
        expect(opened.url === `${site.url}guida.html` && opened.target === '_blank' && opened.features.includes('noopener'),
            `the page opened ${JSON.stringify(opened)}, not ${site.url}guida.html in a new tab`);
        if (through) {
            const tab = await until('the guide\'s tab', () => page.context().pages().find((p) => p.url() === `${site.url}guida.html`));
            await tab.waitForLoadState('load');
            const heading = await tab.evaluate(() => document.querySelector('main h1')?.textContent ?? '');
            expect(heading, 'the guide\'s tab shows no heading');
        }
        expect(await page.evaluate(() => document.body.dataset.stato) === 'gioco', 'the game is no longer on in its tab');
        return through ? 'the tab opened' : 'the page asked for the tab';
    });

    check('the page after the game links to the teacher\'s guide, in a new tab', async ({ open, site }) => {
        const page = await open();
        const start = await startWindow(page);
        await pressCloseBox(page, start);
        await waitForState(page, 'fine');
        expect(await isShown(page, '#fine-guida'), 'the page after the game shows no link to the guide');
        const link = await page.evaluate(() => {
            const a = document.getElementById('fine-guida');
            return { href: a.href, target: a.target, text: a.textContent.trim() };
        });
        expect(link.href === `${site.url}guida.html` && link.target === '_blank' && link.text === guideCaption,
            `the link is ${JSON.stringify(link)}`);
        const answer = await page.evaluate(async (href) => {
            const response = await fetch(href);
            return { status: response.status, type: response.headers.get('Content-Type') };
        }, link.href);
        expect(answer.status === 200 && /^text\/html/u.test(answer.type ?? ''), `guida.html answers ${JSON.stringify(answer)}`);
        await expectAccessible(page, 'the page after the game, with the link to the guide');
    });

    check('after one visit the teacher\'s guide opens with no network, its pictures too', async () => inContext(async ({ context, open }) => {
        const served = await servedCopy(folder);
        try {
            const page = await open(served.site.url);
            await waitForKeptVersion(page, served.folder, engine());
            await setOffline(context, served.site, true);
            const shown = [];
            for (const name of pages) {
                await page.goto(`${served.site.url}${name}`, { waitUntil: 'load' });
                const seen = await page.evaluate(() => ({
                    heading: document.querySelector('main h1')?.textContent ?? '',
                    pictures: [...document.images].map((image) => image.complete && image.naturalWidth > 0),
                }));
                expect(seen.heading && seen.pictures.every(Boolean),
                    `offline, ${name} shows ${JSON.stringify(seen)}`);
                shown.push(`${name} "${seen.heading}", ${seen.pictures.length} pictures`);
            }
            return `offline: ${shown.join('; ')}${engine().lacks.offline ? `; ${engine().lacks.offline}` : ''}`;
        } finally {
            await served.remove();
        }
    }));
}
