// Firefox ESR, driven by puppeteer-core over WebDriver BiDi, which Firefox
// speaks by itself, behind the surface that engines.mjs describes.

import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { until } from '../lib.mjs';
import { chord, fileChooserCatcher, fileOnDisk, locale } from './common.mjs';

const require = createRequire(import.meta.url);

export const firefoxPath = process.env.OMBRASTRO_FIREFOX ?? '/usr/bin/firefox-esr';

// Firefox's own settings for a profile that calls no service of its own and
// asks for Italian pages.
const firefoxPrefs = {
    'intl.accept_languages': locale,
    'app.update.enabled': false,
    'browser.shell.checkDefaultBrowser': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.enabled': false,
    'network.captive-portal-service.enabled': false,
    'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false,
    'extensions.update.enabled': false,
    'browser.search.update': false,
};

// A Firefox; with a folder, its profile is kept there.
async function launchFirefox(userDataDir) {
    const puppeteer = require('puppeteer-core');
    return puppeteer.launch({
        browser: 'firefox',
        executablePath: firefoxPath,
        headless: true,
        protocol: 'webDriverBiDi',
        extraPrefsFirefox: firefoxPrefs,
        ...(userDataDir ? { userDataDir } : {}),
    });
}

// A context that downloads into a new folder of its own.
async function firefoxContext(browser, options, { own = false } = {}) {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-downloads-'));
    const behavior = { downloadBehavior: { policy: 'allow', downloadPath: downloads } };
    const context = own ? browser.defaultBrowserContext() : await browser.createBrowserContext(behavior);
    return puppeteerContext(context, options, downloads, own ? () => browser.close() : () => context.close());
}

export async function launchFirefoxEngine() {
    const browser = await launchFirefox();
    const version = (await browser.version()).replace(/^firefox\//iu, '');
    return {
        name: 'firefox',
        label: `Firefox ESR ${version}`,
        version,
        browser,
        lacks: {
            cdp: 'Firefox has no Chromium debugging protocol: the accessibility elements of the page are read instead',
            installability: 'Firefox installs no page as an app',
            offline: 'Firefox\'s offline under WebDriver BiDi holds back the page\'s requests but not its service worker\'s: ' +
                'those reach the server, which drops them unanswered, as a network that is gone would',
            fileChooser: 'headless Firefox answers its own file chooser at once with "cancel": the page\'s file input takes the file as WebDriver BiDi gives files to an input',
            mobile: 'Firefox ESR is a desktop browser and lays out no page by its viewport tag, as Firefox for Android does ' +
                '(the setting that would make it do so stops headless Firefox 153): the phone\'s layout is checked in Chromium only',
        },
        newContext: (options = {}) => firefoxContext(browser, options),
        // A Firefox of its own whose profile is kept in `folder`, as a
        // player's is; closing its context closes it.
        launchProfile: async (folder, options = {}) => firefoxContext(await launchFirefox(folder), options, { own: true }),
        close: () => browser.close(),
    };
}

function puppeteerContext(context, options, downloads, closeContext) {
    const initScripts = [];
    const pages = [];
    let offline = false;
    return {
        // No network for the context's pages, as Firefox emulates it.
        async setOffline(value) {
            offline = value;
            for (const page of pages.filter((p) => !p.isClosed()))
                await page.setOfflineMode(value);
        },
        async addInitScript(script) {
            initScripts.push(script);
        },
        async newPage() {
            const page = await context.newPage();
            const viewport = options.viewport ?? { width: 1280, height: 800 };
            const emulation = {
                deviceScaleFactor: options.deviceScaleFactor ?? 1,
                isMobile: Boolean(options.isMobile),
                hasTouch: Boolean(options.hasTouch),
            };
            await page.setViewport({ ...viewport, ...emulation });
            for (const script of [fileChooserCatcher, ...initScripts])
                await page.evaluateOnNewDocument(script);
            pages.push(page);
            if (offline)
                await page.setOfflineMode(true);
            return puppeteerPage(page, downloads, emulation);
        },
        async close() {
            await closeContext();
            fs.rmSync(downloads, { recursive: true, force: true });
        },
    };
}

function puppeteerPage(page, downloads, emulation) {
    // puppeteer's keyboard over BiDi takes the key's own character.
    const keyName = (key) => (key === 'Space' ? ' ' : key);
    const keyboard = {
        async press(keys) {
            const parts = chord(keys).map(keyName);
            for (const modifier of parts.slice(0, -1))
                await page.keyboard.down(modifier);
            await page.keyboard.press(parts.at(-1));
            for (const modifier of parts.slice(0, -1).reverse())
                await page.keyboard.up(modifier);
        },
        type: (text) => page.keyboard.type(text),
    };
    // playwright's "commit" (the answer's first bytes) is as early as
    // puppeteer waits: the document's parsing.
    const waitFor = (waitUntil) => (waitUntil === 'commit' ? 'domcontentloaded' : waitUntil);
    return {
        evaluate: (fn, arg) => (typeof fn === 'string' ? page.evaluate(fn) : page.evaluate(fn, arg)),
        goto: (url, { waitUntil = 'load' } = {}) => page.goto(url, { waitUntil: waitFor(waitUntil) }),
        reload: ({ waitUntil = 'load' } = {}) => page.reload({ waitUntil }),
        keyboard,
        mouse: { click: (x, y) => page.mouse.click(x, y) },
        touchscreen: { tap: (x, y) => page.touchscreen.tap(x, y) },
        addInitScript: (script) => page.evaluateOnNewDocument(script),
        on(event, handler) {
            if (event === 'console') {
                page.on('console', (message) => handler({
                    type: () => message.type(),
                    text: () => message.text(),
                    location: () => ({ url: message.location()?.url ?? '' }),
                }));
            } else if (event === 'pageerror') {
                page.on('pageerror', handler);
            } else if (event === 'crash') {
                page.on('error', handler);
            }
        },
        async waitForEvent(name) {
            if (name === 'filechooser') {
                const input = await until('the page\'s file chooser', async () => {
                    const handle = await page.evaluateHandle(() => {
                        const chooser = window.__ombrastroChooser;
                        window.__ombrastroChooser = null;
                        return chooser;
                    });
                    return (await handle.evaluate((element) => element !== null)) ? handle : null;
                });
                return { setFiles: (file) => input.uploadFile(fileOnDisk(file)) };
            }
            if (name === 'download') {
                // The next file in the context's download folder, once
                // Firefox has finished writing it (no .part beside it).
                const before = new Set(fs.readdirSync(downloads));
                const file = await until('a download', () => {
                    const names = fs.readdirSync(downloads);
                    const done = names.find((n) => !before.has(n) && !n.endsWith('.part') && !names.includes(`${n}.part`));
                    return done && path.join(downloads, done);
                });
                return { suggestedFilename: () => path.basename(file), path: async () => file };
            }
            throw new Error(`no event "${name}" in this engine`);
        },
        // The viewport at another size, as a device turned on its side.
        setViewportSize: ({ width, height }) => page.setViewport({ width, height, ...emulation }),
        screenshot: (options) => page.screenshot(options),
        close: () => page.close(),
    };
}
