// The three browser engines the page is checked in, from Debian's own
// packages, each behind the same small surface, so that a check is written
// once and runs in every engine:
//   chromium  Debian's Chromium, driven by playwright-core (its own protocol);
//   firefox   Firefox ESR, driven by puppeteer-core over WebDriver BiDi,
//             which Firefox speaks by itself (engines/firefox.mjs);
//   webkit    WebKitGTK's MiniBrowser, driven by WebKitGTK's own WebDriver
//             server (WebKitWebDriver) over classic W3C WebDriver, on the X
//             server that scripts/with-xserver gives (engines/webkit.mjs).
//
// launchEngine(name, initScripts[, options]) gives { name, label, version, lacks, newContext,
// close }. A context is a private browser profile: { addInitScript, newPage,
// close }, and a page answers the part of playwright's page that the checks
// use: evaluate, goto, reload, keyboard.press/type, mouse.click,
// touchscreen.tap, on('console' | 'pageerror' | 'crash'), addInitScript,
// close. For Chromium these are playwright's own objects, untouched.
//
// A page also answers waitForEvent('filechooser'), whose answer takes
// setFiles({ name, buffer }), and waitForEvent('download'), whose answer
// gives suggestedFilename() and path(), each by the means its engine has.
//
// `lacks` names, for each means that only some engines have, why this one
// lacks it; a check that needs one says so in its line and checks the same
// behaviour by the means the engine has.

import { createRequire } from 'node:module';
import { locale } from './engines/common.mjs';
import { launchFirefoxEngine } from './engines/firefox.mjs';
import { launchWebKitEngine } from './engines/webkit.mjs';

const require = createRequire(import.meta.url);

export const engineNames = ['chromium', 'firefox', 'webkit'];

export const engineTitles = { chromium: 'Chromium', firefox: 'Firefox ESR', webkit: 'WebKitGTK' };

// initScripts is the Map that the checks' servers read the init scripts
// from, for an engine whose driver cannot run them (see serveFolder in
// server.mjs): each WebKit context puts its own there under its own token.
// `options` go to the engine: WebKitGTK's `everyCompiler` (webkit.mjs).
export async function launchEngine(name, initScripts, options = {}) {
    if (name === 'chromium')
        return launchChromiumEngine();
    if (name === 'firefox')
        return launchFirefoxEngine();
    if (name === 'webkit')
        return launchWebKitEngine(initScripts, options);
    throw new Error(`no engine "${name}": one of ${engineNames.join(', ')}`);
}

// ---------------------------------------------------------------------------
// Chromium

// Debian's Chromium, headless, cut off from every network service it would
// call by itself (this machine has no network but the loopback). WebGL, which
// Qt draws with, comes from SwiftShader, ANGLE's software renderer: named here
// so that it does not depend on playwright-core's own defaults.
export const chromiumArgs = [
    '--headless',
    '--no-sandbox',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
];

export const chromiumPath = process.env.OMBRASTRO_CHROMIUM ?? '/usr/bin/chromium';

async function launchChromiumEngine() {
    const { chromium } = require('playwright-core');
    // playwright-core gives the browser a new empty profile of its own,
    // removed when the browser closes; each context is incognito in it.
    const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
    const version = browser.version();
    return {
        name: 'chromium',
        label: `Chromium ${version}`,
        version,
        browser,
        lacks: {},
        newContext: (options = {}) => browser.newContext({ locale, ...options }),
        // A browser of its own whose profile is kept in `folder`, as a
        // player's is; closing its context closes it.
        launchProfile: (folder, options = {}) => chromium.launchPersistentContext(folder, {
            executablePath: chromiumPath, headless: true, args: chromiumArgs, locale, ...options,
        }),
        close: () => browser.close(),
    };
}
