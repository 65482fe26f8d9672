// Checks the game's web build in one browser engine of Debian's, headless
// (engines.mjs: Chromium, Firefox ESR or WebKitGTK), as a player and a
// screen reader user meet it: the page loads and draws the start
// window at its design size, crisply on a dense screen, and wholly on a
// phone, where a key answers a tap; the keyboard starts on the first button
// and key, plays a whole game, types the companion's word with an accent and
// wins it; "Menu" goes back; the word-file game reads the site's Parole.txt
// (Windows-1252) anew at each opening, falls back on the example when the
// site has none, and answers hostile answers with a message, never a game
// or a hang; the last window's close box ends the game and "Gioca ancora"
// starts it again; the accessibility tree shows the word, each guess's
// result and the gallows; the page's focus goes from named control to named
// control, at the load and at every change of window (focus.mjs); the
// player's own list is written, kept and played (ownwords.mjs); a list or
// a friend's word travels in a link, its QR code and its embed code, and a
// bad link is answered with its reason (sharing.mjs); the page is an app
// that plays offline and updates itself whole (offline.mjs); axe-core
// finds no critical or serious fault in any state of the page, from its
// loading to its end; the page logs no error of its own.
//
// Usage: NODE_PATH=.../node_modules node check.mjs FOLDER [--engine NAME] [WORDS]
//   FOLDER is the folder scripts/web prints; NODE_PATH names the node_modules
//   that holds the drivers (scripts/check-web installs them and runs this);
//   NAME is chromium (the default), firefox or webkit, which needs an X
//   server (scripts/with-xserver); with WORDS, only the checks whose name
//   holds them run.
// Each check prints "ok - [ENGINE] NAME", "FAIL - [ENGINE] NAME: why", or
// "skip - [ENGINE] NAME: why" for a check that the engine cannot make; the
// last line counts them.

import fs from 'node:fs';
import path from 'node:path';
import { CheckFailure, design, expect, openGame } from './lib.mjs';
import { initScripts, serveFolder } from './server.mjs';
import { engineNames, engineTitles, launchEngine } from './engines.mjs';
import { focusChecks } from './checks/focus.mjs';
import { gameChecks } from './checks/game.mjs';
import { installChecks } from './checks/offline/install.mjs';
import { visitChecks } from './checks/offline/visits.mjs';
import { ownWordsChecks } from './checks/ownwords.mjs';
import { pageChecks } from './checks/page.mjs';
import { ansi, maskByGuess, noSiteWordFile, openFromStart, startWindow } from './checks/play.mjs';
import { sharingChecks } from './checks/sharing/links.mjs';
import { wordFileChecks } from './checks/wordfile.mjs';

const args = process.argv.slice(2);
const engineAt = args.indexOf('--engine');
const engineName = engineAt >= 0 ? args.splice(engineAt, 2)[1] : 'chromium';
const [folder, only] = args;
if (!folder || !fs.existsSync(path.join(folder, 'index.html')) || !engineNames.includes(engineName)) {
    console.error(`usage: node check.mjs FOLDER [--engine ${engineNames.join('|')}] [WORDS]`);
    process.exit(2);
}

const checks = [];
// A check runs in every engine, unless it `needs` a means that the engine
// lacks (engine.lacks names it and why).
const check = (name, run, { needs } = {}) => checks.push({ name, run, needs });

// Console errors that no check accounted for, with the check that saw them.
const unexplained = [];

const expectedErrors = [noSiteWordFile];
pageChecks(check);
gameChecks(check);
wordFileChecks(check);
ownWordsChecks(check, { design, startWindow, openFromStart, maskByGuess, ansi, expectedErrors });
focusChecks(check, { expectedErrors });
sharingChecks(check, { design, startWindow, maskByGuess, expectedErrors });
const offline = { folder, engine: () => engine, ansi, maskByGuess, openFromStart, startWindow, expectedErrors };
installChecks(check, offline);
visitChecks(check, offline);

check('the page logs no console error of its own', async () => {
    expect(unexplained.length === 0, unexplained.join('\n  '));
});

// ---------------------------------------------------------------------------

const stepTimeout = 300_000;
const site = await serveFolder(folder);
const engine = await launchEngine(engineName, initScripts);
console.log(`${engine.label}, the folder served at ${site.url}`);

let passed = 0;
let failed = 0;
let impossible = 0;
for (const { name, run, needs } of checks.filter((c) => !only || c.name.includes(only))) {
    const line = `[${engineTitles[engine.name]}] ${name}`;
    if (needs && engine.lacks[needs]) {
        ++impossible;
        console.log(`skip - ${line}: cannot be checked in this engine: ${engine.lacks[needs]}`);
        continue;
    }
    const contexts = [];
    const pages = [];
    const open = async ({ expectedErrors = [], waitForGame = true, initScript, ...contextOptions } = {}) => {
        const context = await engine.newContext({ viewport: { width: 1280, height: 800 }, ...contextOptions });
        contexts.push(context);
        if (initScript)
            await context.addInitScript(initScript);
        const page = await openGame(context, site.url, { expectedErrors: [noSiteWordFile, ...expectedErrors], waitForGame });
        pages.push(page);
        return page;
    };
    // A fault that later steps can work around is noted, and the check goes
    // on to find what else is wrong; it fails at its end.
    const faults = [];
    const soft = (condition, message) => {
        if (!condition)
            faults.push(message);
        return condition;
    };
    let timer;
    try {
        const note = await Promise.race([
            run({ open, site, soft, engine }).then((result) => {
                if (faults.length)
                    throw new CheckFailure(faults.join('; '));
                return result;
            }),
            new Promise((_, reject) => {
                timer = setTimeout(() => reject(new CheckFailure(`no end after ${stepTimeout / 1000} s`)), stepTimeout);
            }),
        ]);
        ++passed;
        console.log(`ok - ${line}${note ? ` (${note})` : ''}`);
    } catch (error) {
        ++failed;
        let why = error instanceof CheckFailure ? error.message : (error.stack ?? String(error));
        if (faults.length && !why.startsWith(faults[0]))
            why = `${faults.join('; ')}; then: ${why}`;
        console.log(`FAIL - ${line}: ${why}`);
        for (const page of pages) {
            if (page.problems.length)
                console.log(`  the page said: ${page.problems.join('\n  the page said: ')}`);
        }
    } finally {
        clearTimeout(timer);
        for (const page of pages) {
            if (!page.problemsChecked)
                unexplained.push(...page.problems.map((problem) => `${name}: ${problem}`));
        }
        for (const context of contexts)
            await context.close().catch(() => {});
        for (const pathname of site.answered())
            site.answer(pathname, null);
    }
}
await engine.close();
await site.close();
console.log(`web page in ${engine.label}: ${passed} passed, ${failed} failed${impossible ? `, ${impossible} not possible in it` : ''}`);
process.exit(failed ? 1 : 0);
