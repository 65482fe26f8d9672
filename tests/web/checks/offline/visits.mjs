// The game on a later visit, as its service worker keeps it: started and
// played with no network, the site's word list included; the site's new
// list, asked of the network first; and a new version of the folder, which
// replaces the kept files whole, while a folder caught halfway through an
// update (its files not those that its worker lists) is never kept.
//
// ../suite.mjs registers these checks: visitChecks(check, helpers).

import fs from 'node:fs';
import path from 'node:path';
import {
    clickAt, design, expect, maskFits, pressCloseBox, titles, until, waitForNoWindow, waitForState, waitForWindow, wordsOf,
} from '../../lib.mjs';
import {
    inContexts, keptDigests, keptSiteList, marker, markersShown, markNewVersion, navigationType, programFiles, programPrefix,
    progressSaid, recordProgress, servedCopy, setOffline, waitForKeptVersion, workerState, workerVersion, writeWorker,
} from './worker.mjs';

export function visitChecks(check, helpers) {
    const { folder, engine, ansi, maskByGuess, openFromStart, startWindow } = helpers;
    const inContext = inContexts(helpers);

    // Opens the word-file game from the start window and returns the word
    // it plays, as a guess of a letter it lacks shows it; back to the start.
    async function wordFileGame(page, letter) {
        await openFromStart(page, 'command2', titles.form2);
        const mask = await maskByGuess(page, titles.form2, 'form2', letter);
        await clickAt(page, await waitForWindow(page, titles.form2), 'form2', design.form2.command28);
        await startWindow(page);
        return mask;
    }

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
