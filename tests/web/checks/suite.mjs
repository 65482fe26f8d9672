// The page's checks in one browser engine, as node's own runner (node:test)
// runs them: a suite named after the engine, one test per check of the
// modules here, over one server of the built folder and one browser.
//
// check(name, run, { needs }) makes a check a test of the suite (it()):
// run({ open, site, soft, engine }) plays it in browser contexts of its own,
// which open() makes and the check's end closes, and may give a note on
// what it saw, which the test's report carries. A fault that later steps can
// work around is noted with soft(condition, message), and the check goes on
// to find what else is wrong; it fails at its end. A check that `needs` a
// means that the engine lacks (engine.lacks) is skipped, saying why.

import { after, before, describe, it } from 'node:test';
import { folder, notBuilt } from '../built.mjs';
import { engineTitles, launchEngine } from '../engines.mjs';
import { startXServer } from '../engines/xserver.mjs';
import { CheckFailure, design, expect, openGame, slowness } from '../lib.mjs';
import { initScripts, serveFolder } from '../server.mjs';
import { focusChecks } from './focus.mjs';
import { gameChecks } from './game.mjs';
import { guideChecks } from './guide.mjs';
import { installChecks } from './offline/install.mjs';
import { visitChecks } from './offline/visits.mjs';
import { ownWordsChecks } from './ownwords.mjs';
import { pageChecks } from './page.mjs';
import { ansi, maskByGuess, noSiteWordFile, openFromStart, startWindow } from './play.mjs';
import { sharingChecks } from './sharing/links.mjs';
import { touchChecks } from './touch.mjs';
import { wordFileChecks } from './wordfile.mjs';

// A check that has not ended after five minutes fails (fifteen on the
// checked page, which plays slower).
const checkTimeout = 300_000 * slowness;

// The screen of the X server that the suite starts for an engine that draws
// on one.
const screens = { webkit: '1600x1200x24' };

export function pageSuite(engineName) {
    describe(engineTitles[engineName], { skip: notBuilt() ?? false }, () => {
        let site;
        let engine;
        let xserver;
        // Console errors that no check accounted for, with the check that saw them.
        const unexplained = [];

        before(async () => {
            if (screens[engineName]) {
                xserver = await startXServer(screens[engineName]);
                Object.assign(process.env, xserver.env);
                delete process.env.WAYLAND_DISPLAY;
            }
            site = await serveFolder(folder);
            engine = await launchEngine(engineName, initScripts);
            console.log(`${engine.label}, the folder served at ${site.url}`);
        });

        after(async () => {
            await engine?.close();
            await site?.close();
            await xserver?.stop();
        });

        const check = (name, run, { needs } = {}) => it(name, { timeout: checkTimeout }, async (t) => {
            if (needs && engine.lacks[needs]) {
                t.skip(`cannot be checked in this engine: ${engine.lacks[needs]}`);
                return;
            }
            await playOnceMore(t, name, run, { site, engine, unexplained });
        });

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
        guideChecks(check, offline);
        touchChecks(check, { engineName });

        check('the page logs no console error of its own', async () => {
            expect(unexplained.length === 0, unexplained.join('\n  '));
        });
    });
}

// An error that says the browser's own process for the page died under it
// (WebKitGTK's "WebProcess CRASHED", Chromium's "Target crashed"), which no
// page can cause or catch, unlike a trap or an exception of the program.
const engineCrash = /WebProcess CRASHED|Target crashed|Page crashed/u;

// Plays a check; one whose engine's process died under it is played once
// more, in new contexts, and its report says so with the engine's words. A
// second death fails it, and so does every fault of the page or of the
// program (a trap, an exception, a console error), the first time.
async function playOnceMore(t, name, run, options) {
    const problems = [];
    try {
        await play(t, name, run, { ...options, unexplained: problems });
    } catch (error) {
        if (!engineCrash.test(String(error?.message ?? error)) || t.signal.aborted)
            throw error;
        t.diagnostic(`the engine's process crashed: ${String(error.message).split('\n')[0].slice(0, 300)}; ` +
                     'the check is played once more in new contexts');
        problems.length = 0;
        await play(t, name, run, { ...options, unexplained: problems });
    } finally {
        options.unexplained.push(...problems);
    }
}

// Plays one check for its test `t`. Its contexts close when it ends, or
// when it runs out of time and the runner goes on to the next test.
async function play(t, name, run, { site, engine, unexplained }) {
    const contexts = [];
    const pages = [];
    let ended = null;
    const open = async ({ expectedErrors = [], waitForGame = true, initScript, ...contextOptions } = {}) => {
        if (ended)
            throw new CheckFailure('the check has run out of time');
        const context = await engine.newContext({ viewport: { width: 1280, height: 800 }, ...contextOptions });
        contexts.push(context);
        if (initScript)
            await context.addInitScript(initScript);
        const page = await openGame(context, site.url, { expectedErrors: [noSiteWordFile, ...expectedErrors], waitForGame });
        pages.push(page);
        return page;
    };
    const faults = [];
    const soft = (condition, message) => {
        if (!condition)
            faults.push(message);
        return condition;
    };
    const end = () => (ended ??= (async () => {
        for (const page of pages) {
            if (!page.problemsChecked)
                unexplained.push(...page.problems.map((problem) => `${name}: ${problem}`));
        }
        for (const context of contexts)
            await context.close().catch(() => {});
        for (const pathname of site.answered())
            site.answer(pathname, null);
    })());
    t.signal.addEventListener('abort', end, { once: true });
    try {
        const note = await run({ open, site, soft, engine });
        if (faults.length)
            throw new CheckFailure(faults.join('; '));
        if (note)
            t.diagnostic(note);
    } catch (error) {
        // A check that waited in vain on a page whose process had died.
        const crash = contexts.map((context) => context.crashed?.()).find(Boolean);
        if (crash && !engineCrash.test(error?.message ?? ''))
            error.message = `${error.message}; the browser said: ${crash}`;
        for (const page of pages) {
            for (const problem of page.problems)
                t.diagnostic(`the page said: ${problem}`);
        }
        const why = error instanceof CheckFailure ? error.message : (error.stack ?? String(error));
        if (faults.length && !why.startsWith(faults[0]))
            throw new CheckFailure(`${faults.join('; ')}; then: ${why}`);
        throw error;
    } finally {
        await end();
    }
}
