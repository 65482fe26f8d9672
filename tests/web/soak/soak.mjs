// The soak of the page in one browser engine, as scripts/soak-web runs it:
//   1. first visits: each in a new private profile (no service worker, no
//      cache, no storage), the page loaded and a short round played (the
//      start window, Form1 and two guesses, "Menu", Form2 and the example's
//      message, "Menu");
//   2. reloads of the page in one tab, each waiting for the start window
//      and a moment after it (WebKitGTK's traps came at a start, in the
//      program's first layout and drawing, about once in 300 reloads);
//   3. whole rounds of the windows in one tab, the service worker kept, for
//      a set time: the start window, Form1 and a whole game, "Menu", Form2
//      and the example's message, "Menu", Inser, Form3 and a guess, "Menu",
//      a class link opened in the tab, its list played in Form2, "Menu"; the
//      page reloaded after every tenth round.
// It counts rounds played and lost, page errors, traps of the program (a
// RuntimeError, an abort, a sanitizer's report), the focus lost by a window
// just opened, and crashes of the engine's own process, and samples the
// memory of the engine's page process after each round. A lost round, or a
// crash, goes on in a new profile.
//
// Usage: node soak.mjs ENGINE FOLDER REPORT.json [--minutes M] [--first-visits N] [--reloads N]
// Prints a line per visit and round, and writes its figures to REPORT.json.

import fs from 'node:fs';
import { launchEngine } from '../engines.mjs';
import { startXServer } from '../engines/xserver.mjs';
import {
    announcement, clickAt, design, keyRect, openGame, pressCloseBox, titles, until, waitForNoWindow,
    waitForState, waitForWindow, windowByTitle,
} from '../lib.mjs';
import { initScripts, serveFolder } from '../server.mjs';
import { noSiteWordFile, openFromStart, startWindow, waitForGuessResult } from '../checks/play.mjs';
import { fragmentCarrying } from '../checks/sharing/format.mjs';
import { waitForMessageOver } from '../checks/sharing/windows.mjs';
import { pageProcessMemory } from './memory.mjs';

const [engineName, folder, reportFile, ...rest] = process.argv.slice(2);
const option = (name, fallback) => {
    const at = rest.indexOf(name);
    return at >= 0 ? Number(rest[at + 1]) : fallback;
};
const minutes = option('--minutes', 30);
const firstVisits = option('--first-visits', 150);
const plannedReloads = option('--reloads', 300);

// A trap of the program, as WebAssembly, Emscripten's run time or a
// sanitizer reports it; any other console error or uncaught exception is a
// page error.
const trap = /RuntimeError|memory access out of bounds|Out of bounds memory access|unreachable|Aborted\(|AddressSanitizer|UndefinedBehaviorSanitizer|runtime error:/iu;
// The engine's own process gone, which no page can cause or catch.
const engineCrash = /WebProcess CRASHED|Target crashed|Page crashed|the page crashed|invalid session id/u;

const figures = {
    engine: engineName, folder, minutes, firstVisits: { planned: firstVisits, played: 0, lost: 0 },
    starts: { planned: plannedReloads, played: 0, lost: 0 },
    rounds: { played: 0, lost: 0 }, reloads: 0, pageErrors: [], traps: [], lostFocus: [], crashes: [], memory: [],
};

const screens = { webkit: '1600x1200x24' };
const xserver = screens[engineName] ? await startXServer(screens[engineName]) : null;
if (xserver) {
    Object.assign(process.env, xserver.env);
    delete process.env.WAYLAND_DISPLAY;
}
const site = await serveFolder(folder);
// Every compiler of the engine, as a player's browser has them.
const engine = await launchEngine(engineName, initScripts, { everyCompiler: true });
console.log(`${engine.label}: the folder ${folder} served at ${site.url}`);

// Sorts what the page said: traps and page errors, with where they came.
function takeProblems(page, where) {
    for (const problem of page?.problems?.splice(0) ?? []) {
        const entry = { where, problem: problem.slice(0, 2000) };
        if (trap.test(problem))
            figures.traps.push(entry);
        else if (engineCrash.test(problem))
            figures.crashes.push(entry);
        else
            figures.pageErrors.push(entry);
    }
}

// Whether the page's keyboard focus is in Qt's screen, where the window
// just opened takes the keys.
async function focusInGame(page) {
    return page.evaluate(() => {
        let element = document.activeElement;
        while (element?.shadowRoot?.activeElement)
            element = element.shadowRoot.activeElement;
        return Boolean(element?.closest?.('#schermo') || document.activeElement?.closest?.('#schermo'));
    });
}

async function expectFocus(page, where) {
    const kept = await until('the focus in the game', () => focusInGame(page), { timeout: 3000 }).catch(() => false);
    if (!kept)
        figures.lostFocus.push({ where });
}

async function guess(page, title, form, letter) {
    const window = await waitForWindow(page, title);
    const before = await announcement(page);
    await clickAt(page, window, form, keyRect(form, letter));
    return waitForGuessResult(page, letter, { before });
}

async function menu(page, title, form) {
    await clickAt(page, await waitForWindow(page, title), form, design[form].command28);
    await startWindow(page);
    await waitForNoWindow(page, title);
}

// Form2 opened from the start window: the site has no word file, so a
// message says that it plays the example's words; its close box shuts it.
async function exampleGame(page, where) {
    await openFromStart(page, 'command2', titles.form2);
    const message = await waitForWindow(page, titles.example);
    await pressCloseBox(page, message);
    await waitForNoWindow(page, titles.example);
    await expectFocus(page, `${where}: Form2 after the example's message`);
    await guess(page, titles.form2, 'form2', 'E');
    await menu(page, titles.form2, 'form2');
}

// The letters in the order that ends a game of Italian words soonest.
const letters = [...'AEIOLRNTSCMPDUGVBFZHQKJWXY'];

async function wholeGame(page, where) {
    await openFromStart(page, 'command1', titles.form1);
    await expectFocus(page, `${where}: Form1`);
    for (const letter of letters) {
        const result = await guess(page, titles.form1, 'form1', letter);
        if (result.text.includes('Per giocare ancora'))
            return;
    }
    throw new Error('Form1\'s game did not end after every letter');
}

async function companionGame(page, where) {
    const inser = await openFromStart(page, 'command3', titles.inser);
    await expectFocus(page, `${where}: Inser`);
    await clickAt(page, inser, 'inser', [24, 64, 297, 33]);
    await page.keyboard.type('ombra');
    await clickAt(page, await windowByTitle(page, titles.inser), 'inser', [138, 120, 73, 33]);
    await waitForWindow(page, titles.form3);
    await expectFocus(page, `${where}: Form3`);
    await guess(page, titles.form3, 'form3', 'R');
    await menu(page, titles.form3, 'form3');
}

// A class link opened in the tab: the page starts again with its list,
// which Form2 plays; the plain address afterwards, for the next round.
const classLists = [['ORSO', 'LUPO', 'VOLPE'], ['TASSO', 'RICCIO', 'CERVO', 'DAINO']];

async function classLink(page, round) {
    const list = classLists[round % classLists.length];
    await page.evaluate(() => { window.__primaDelLink = true; });
    await page.evaluate((hash) => { location.hash = hash; }, `#${fragmentCarrying('p1.', list.join('\n'))}`);
    await until('the page to start again with the link', () =>
        page.evaluate(() => !window.__primaDelLink).catch(() => false), { timeout: 30_000 });
    await waitForState(page, 'gioco', 90_000);
    const start = await startWindow(page, 60_000);
    const message = await waitForMessageOver(page, titles.inizio, design.inizio.size,
        new RegExp(`^Questo link porta una lista di ${list.length} parole\\.`, 'u'));
    await pressCloseBox(page, message);
    await until('the message to close', async () => !(await windowByTitle(page, message.title))?.a11y
        .some((e) => /^Questo link/u.test(e.text)) || (await windowByTitle(page, titles.inizio))?.id === start.id);
    await clickAt(page, await startWindow(page), 'inizio', design.inizio.command2);
    await guess(page, titles.form2, 'form2', 'O');
    await menu(page, titles.form2, 'form2');
}

async function sampleMemory(page, round) {
    const sample = { round, at: Date.now(), ...(await pageProcessMemory(engineName)) };
    figures.memory.push(sample);
    return sample;
}

const mb = (bytes) => (bytes / 1048576).toFixed(0);

async function newPage() {
    const context = await engine.newContext({ viewport: { width: 1280, height: 800 } });
    try {
        return { context, page: await openGame(context, site.url, { expectedErrors: [noSiteWordFile] }) };
    } catch (error) {
        await context.close().catch(() => {});
        throw error;
    }
}

// What a lost visit or round was: a crash of the engine, or a fault.
function lost(error, page, where) {
    takeProblems(page, where);
    const message = String(error?.message ?? error).slice(0, 2000);
    if (engineCrash.test(message))
        figures.crashes.push({ where, problem: message });
    else if (trap.test(message))
        figures.traps.push({ where, problem: message });
    console.log(`${where} LOST ${message.split('\n')[0].slice(0, 300)}`);
}

// 1. First visits.
for (let visit = 1; visit <= firstVisits; ++visit) {
    const where = `first visit ${visit}`;
    const started = Date.now();
    let opened = null;
    try {
        opened = await newPage();
        const { page } = opened;
        await startWindow(page, 60_000);
        await openFromStart(page, 'command1', titles.form1);
        await expectFocus(page, `${where}: Form1`);
        await guess(page, titles.form1, 'form1', 'E');
        await guess(page, titles.form1, 'form1', 'A');
        await menu(page, titles.form1, 'form1');
        await exampleGame(page, where);
        takeProblems(page, where);
        figures.firstVisits.played += 1;
        console.log(`${where} ok in ${Date.now() - started} ms`);
    } catch (error) {
        figures.firstVisits.lost += 1;
        lost(error, opened?.page, where);
    }
    await opened?.context.close().catch(() => {});
}

// 2. Reloads: the program started again and again in one tab.
{
    let opened = null;
    for (let start = 1; start <= plannedReloads; ++start) {
        const where = `reload ${start}`;
        try {
            if (!opened)
                opened = await newPage();
            else
                await opened.page.reload();
            const { page } = opened;
            await waitForState(page, 'gioco', 90_000);
            await startWindow(page, 60_000);
            // The first drawings and the screen reader's view come just after.
            await new Promise((resolve) => setTimeout(resolve, 300));
            for (const problem of page.problems)
                console.log(`${where}: ${problem.split('\n')[0].slice(0, 300)}`);
            takeProblems(page, where);
            figures.starts.played += 1;
        } catch (error) {
            figures.starts.lost += 1;
            lost(error, opened?.page, where);
            await opened?.context.close().catch(() => {});
            opened = null;
        }
        if (start % 50 === 0)
            console.log(`${start} reloads, ${figures.traps.length} traps so far`);
    }
    await opened?.context.close().catch(() => {});
}

// 3. Rounds for the set time, in one tab while it lasts.
const end = Date.now() + minutes * 60_000;
let opened = null;
for (let round = 1; Date.now() < end; ++round) {
    const where = `round ${round}`;
    const started = Date.now();
    try {
        if (!opened)
            opened = await newPage();
        const { page } = opened;
        if (await page.evaluate(() => location.hash !== '')) {
            await page.goto(site.url, { waitUntil: 'domcontentloaded' });
            await waitForState(page, 'gioco', 90_000);
        }
        await startWindow(page, 60_000);
        await wholeGame(page, where);
        await menu(page, titles.form1, 'form1');
        await exampleGame(page, where);
        await companionGame(page, where);
        await classLink(page, round);
        if (round % 10 === 0) {
            await page.goto(site.url, { waitUntil: 'domcontentloaded' });
            await waitForState(page, 'gioco', 90_000);
            figures.reloads += 1;
        }
        takeProblems(page, where);
        figures.rounds.played += 1;
        const sample = await sampleMemory(page, round);
        console.log(`${where} ok in ${Date.now() - started} ms; the page's process ${mb(sample.pageRss)} MB, ` +
            `the engine's ${mb(sample.allRss)} MB`);
    } catch (error) {
        figures.rounds.lost += 1;
        lost(error, opened?.page, where);
        await opened?.context.close().catch(() => {});
        opened = null;
    }
}
await opened?.context.close().catch(() => {});
await engine.close().catch(() => {});
await site.close();
await xserver?.stop();
fs.writeFileSync(reportFile, JSON.stringify(figures, null, 2));
console.log(`${engine.label}: ${figures.firstVisits.played} first visits, ${figures.starts.played} reloads and ` +
    `${figures.rounds.played} rounds played, ${figures.firstVisits.lost + figures.starts.lost + figures.rounds.lost} lost; ${figures.traps.length} traps, ` +
    `${figures.pageErrors.length} page errors, ${figures.lostFocus.length} lost focus, ${figures.crashes.length} crashes`);
process.exit(0);
