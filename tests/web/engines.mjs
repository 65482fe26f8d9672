// The three browser engines the page is checked in, from Debian's own
// packages, each behind the same small surface, so that a check is written
// once and runs in every engine:
//   chromium  Debian's Chromium, driven by playwright-core (its own protocol);
//   firefox   Firefox ESR, driven by puppeteer-core over WebDriver BiDi,
//             which Firefox speaks by itself;
//   webkit    WebKitGTK's MiniBrowser, driven by WebKitGTK's own WebDriver
//             server (WebKitWebDriver) over classic W3C WebDriver, on the X
//             server that scripts/with-xserver gives.
//
// launchEngine(name, initScripts) gives { name, label, version, lacks, newContext,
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

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { until } from './lib.mjs';

const require = createRequire(import.meta.url);

export const engineNames = ['chromium', 'firefox', 'webkit'];

export const engineTitles = { chromium: 'Chromium', firefox: 'Firefox ESR', webkit: 'WebKitGTK' };

// The site's language, as an Italian player's browser asks for it.
const locale = 'it-IT';

// Playwright's names of keys, in the W3C WebDriver code points.
const webdriverKeys = {
    Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
    Escape: '\uE00C', Space: '\uE00D', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017',
    Meta: '\uE03D',
};

// "Shift+Tab" as its keys, modifiers first; "+" alone is a key.
function chord(keys) {
    return keys === '+' || !keys.includes('+') ? [keys] : keys.split('+');
}

// A file of these bytes under this name, in a new folder of its own: what a
// driver hands to the browser's file chooser.
function fileOnDisk({ name, buffer }) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-file-'));
    const file = path.join(folder, name);
    fs.writeFileSync(file, buffer);
    return file;
}

// initScripts is the Map that the checks' servers read the init scripts
// from, for an engine whose driver cannot run them (see serveFolder in
// lib.mjs): each WebKit context puts its own there under its own token.
export async function launchEngine(name, initScripts) {
    if (name === 'chromium')
        return launchChromiumEngine();
    if (name === 'firefox')
        return launchFirefoxEngine();
    if (name === 'webkit')
        return launchWebKitEngine(initScripts);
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

// ---------------------------------------------------------------------------
// Firefox ESR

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

async function launchFirefoxEngine() {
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
            await page.setViewport({
                ...viewport,
                deviceScaleFactor: options.deviceScaleFactor ?? 1,
                isMobile: Boolean(options.isMobile),
                hasTouch: Boolean(options.hasTouch),
            });
            for (const script of [fileChooserCatcher, ...initScripts])
                await page.evaluateOnNewDocument(script);
            pages.push(page);
            if (offline)
                await page.setOfflineMode(true);
            return puppeteerPage(page, downloads);
        },
        async close() {
            await closeContext();
            fs.rmSync(downloads, { recursive: true, force: true });
        },
    };
}

function puppeteerPage(page, downloads) {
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
        screenshot: (options) => page.screenshot(options),
        close: () => page.close(),
    };
}

// ---------------------------------------------------------------------------
// WebKitGTK

export const miniBrowserPath = process.env.OMBRASTRO_MINIBROWSER ??
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The 2D canvas is drawn by the CPU. On the GPU, which Xvfb gives as
// software GL, WebKitGTK 2.50's web process now and then died in Skia the
// first time it moved a canvas's pixels to or from the GPU (SkSL's "integer
// is too large: 255" in its premultiplied-alpha test), taking a check or two
// of a run with it.
const miniBrowserSettings = ['--enable-2d-canvas-acceleration=false'];
export const webkitDriverPath = process.env.OMBRASTRO_WEBKITDRIVER ?? '/usr/bin/WebKitWebDriver';

async function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// One WebKitWebDriver server, started at a free port, with the environment
// its browsers get (GDK_SCALE gives them a dense screen).
async function startWebKitDriver(env = {}) {
    const port = await freePort();
    const log = [];
    const child = spawn(webkitDriverPath, [`--port=${port}`, '--host=127.0.0.1'], {
        env: { ...process.env, ...env },
        stdio: ['ignore', 'pipe', 'pipe'],
    });
    child.stdout.on('data', (data) => log.push(String(data)));
    child.stderr.on('data', (data) => log.push(String(data)));
    const base = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + 20_000;
    for (;;) {
        try {
            const answer = await fetch(`${base}/status`);
            if (answer.ok)
                break;
        } catch {
            // Not listening yet.
        }
        if (child.exitCode !== null || Date.now() > deadline)
            throw new Error(`WebKitWebDriver did not start: ${log.join('').slice(-500)}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return {
        base,
        log,
        stop: () => new Promise((resolve) => {
            if (child.exitCode !== null)
                return resolve();
            child.once('exit', resolve);
            child.kill('SIGTERM');
        }),
    };
}

// A request of the WebDriver protocol; its value, or an error that names the
// protocol's own.
async function webdriver(base, method, route, body) {
    const answer = await fetch(`${base}${route}`, {
        method,
        headers: { 'Content-Type': 'application/json; charset=utf-8' },
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await answer.text();
    let json;
    try {
        json = JSON.parse(text);
    } catch {
        throw new Error(`WebDriver ${method} ${route}: ${answer.status} ${text.slice(0, 200)}`);
    }
    if (!answer.ok || json.value?.error)
        throw new Error(`WebDriver ${method} ${route}: ${json.value?.error}: ${json.value?.message}`);
    return json.value;
}

// What the page's init scripts would catch in the other engines: console
// errors and uncaught exceptions, kept in the page for the driver to collect.
const problemRecorder = () => {
    window.__ombrastroProblems = [];
    const note = (kind, text) => window.__ombrastroProblems.push({ kind, text: String(text), url: location.href });
    const error = console.error.bind(console);
    console.error = (...parts) => {
        note('console', parts.map((part) => (part instanceof Error ? part.message : String(part))).join(' '));
        error(...parts);
    };
    window.addEventListener('error', (event) => note('pageerror', event.message));
    window.addEventListener('unhandledrejection', (event) => note('pageerror', event.reason?.message ?? event.reason));
};

// Where a driver cannot answer the browser's own file chooser, the page's
// file input is kept when the page clicks it, instead of opening the
// chooser; the driver then gives a file to that input, as WebDriver gives
// files to an input.
const fileChooserCatcher = () => {
    window.__ombrastroChooser = null;
    const original = HTMLInputElement.prototype.click;
    HTMLInputElement.prototype.click = function click() {
        if (this.type !== 'file')
            return original.call(this);
        window.__ombrastroChooser = this;
        return undefined;
    };
};

// Where a driver sees no download, a download by a link is kept, its name
// and bytes, instead of going to the browser's download folder.
const downloadCatcher = () => {
    window.__ombrastroDownloads = [];
    const original = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function click() {
        if (!this.hasAttribute('download') || !this.href.startsWith('blob:'))
            return original.call(this);
        const kept = { name: this.download, bytes: null };
        window.__ombrastroDownloads.push(kept);
        fetch(this.href).then((answer) => answer.arrayBuffer()).then((buffer) => {
            kept.bytes = [...new Uint8Array(buffer)];
        });
        return undefined;
    };
};

async function launchWebKitEngine(initScripts) {
    if (!(initScripts instanceof Map))
        throw new Error('the WebKit engine needs the Map of init scripts that the checks\' servers put into the page');
    const version = await new Promise((resolve) => {
        const child = spawn(miniBrowserPath, ['--version'], { stdio: ['ignore', 'pipe', 'ignore'] });
        let out = '';
        child.stdout.on('data', (data) => { out += data; });
        child.on('exit', () => resolve(/(\d+\.\d+\.\d+)/u.exec(out)?.[1] ?? 'unknown'));
        child.on('error', () => resolve('unknown'));
    });
    let contexts = 0;
    return {
        name: 'webkit',
        label: `WebKitGTK ${version} (MiniBrowser)`,
        version,
        lacks: {
            cdp: 'WebKitGTK has no Chromium debugging protocol: the accessibility elements of the page are read instead',
            installability: 'WebKitGTK installs no page as an app',
            touch: 'WebKitGTK\'s WebDriver has no touch screen: the tap is a click',
            initScripts: 'WebKitGTK\'s WebDriver runs no script before the page\'s own: the checks\' server puts them into the page',
            workerState: 'WebKitGTK\'s page may go on seeing a new service worker that has taken over and serves it as "activating"',
            workerPages: 'WebKitGTK\'s WebDriver runs no script before the page\'s own, and the checks\' server cannot put one into a page ' +
                'that the service worker serves: what #avanzamento says while the page updates itself is checked in Chromium and Firefox',
            offline: 'WebKitGTK\'s WebDriver has no offline: the server drops every request unanswered, as a network that is gone would',
            profile: 'WebKitGTK\'s MiniBrowser under WebDriver keeps the site\'s storage only while its session lives, and no profile of its own',
            deviceFiles: 'WebKitGTK\'s WebDriver sees no file chooser and no download: the page\'s file input takes the file as WebDriver gives files to an input, and the download is caught as the page hands it to the browser',
            consoleLog: 'WebKitGTK\'s WebDriver reads no console: the page\'s console.error calls and uncaught exceptions are caught inside it, the browser\'s own messages are not',
            mobile: 'WebKitGTK lays out no page by its viewport tag, as Safari on a phone does: the phone\'s layout is checked in Chromium only',
        },
        newContext: (options = {}) => webkitContext(initScripts, `w${++contexts}`, options),
        close: async () => {},
    };
}

async function webkitContext(initScripts, token, options) {
    const viewport = options.viewport ?? { width: 1280, height: 800 };
    const scale = Math.max(1, Math.round(options.deviceScaleFactor ?? 1));
    const driver = await startWebKitDriver(scale > 1 ? { GDK_SCALE: String(scale) } : {});
    const scripts = [problemRecorder, fileChooserCatcher, downloadCatcher];
    let session = null;
    // A command of this session; ROUTE follows the session's own address.
    // A session that is gone, or a page whose process died, names what the
    // driver and the browser last said, which is where a browser says why.
    const call = (method, route, body) => webdriver(driver.base, method, `/session/${session}${route}`, body)
        .catch((error) => {
            const said = driver.log.join('');
            if (/invalid session id/u.test(error.message) || /CRASHED/u.test(said))
                error.message += `; the driver and the browser last said: ${said.slice(-2000) || 'nothing'}`;
            throw error;
        });
    try {
        const created = await webdriver(driver.base, 'POST', '/session', {
            capabilities: {
                alwaysMatch: {
                    'webkitgtk:browserOptions': {
                        binary: miniBrowserPath,
                        args: ['--automation', ...miniBrowserSettings],
                    },
                },
            },
        });
        session = created.sessionId;
        await call('POST', '/timeouts', { script: 300_000, pageLoad: 120_000, implicit: 0 });
    } catch (error) {
        await driver.stop();
        throw error;
    }
    initScripts.set(token, scripts);

    // The window's outer size that gives the viewport its size in CSS pixels.
    let sized = false;
    const sizeWindow = async () => {
        if (sized)
            return;
        sized = true;
        await call('POST', '/window/rect', { x: 0, y: 0, width: viewport.width, height: viewport.height });
        const inner = await call('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight];', args: [] });
        const [width, height] = [viewport.width + (viewport.width - inner[0]), viewport.height + (viewport.height - inner[1])];
        if (width !== viewport.width || height !== viewport.height)
            await call('POST', '/window/rect', { x: 0, y: 0, width, height });
    };

    // The problems the page caught, handed to the handlers of the page
    // that is open.
    let handlers = null;
    const dispatch = (problems) => {
        for (const problem of problems ?? []) {
            if (problem.kind === 'console') {
                for (const handler of handlers?.console ?? [])
                    handler({ type: () => 'error', text: () => problem.text, location: () => ({ url: problem.url }) });
            } else {
                for (const handler of handlers?.pageerror ?? [])
                    handler(new Error(problem.text));
            }
        }
    };
    // Hands the problems the page caught since the last call to the handlers.
    const collect = async () => {
        try {
            dispatch(await call('POST', '/execute/sync', {
                script: 'const p = window.__ombrastroProblems || []; window.__ombrastroProblems = []; return p;',
                args: [],
            }));
        } catch {
            // No page of the site is open.
        }
    };

    const actions = (sources) => call('POST', '/actions', { actions: sources });
    const keyValue = (key) => webdriverKeys[key] ?? key;
    // A page of the context, in its one window: a WebDriver session drives
    // one window, so one page is open at a time; a page that closes leaves
    // the window blank for the next, in the same profile.
    const openPage = () => {
        const pageHandlers = { console: [], pageerror: [], crash: [] };
        handlers = pageHandlers;
        const page = {
            // The function's source runs in the page with its argument; the
            // answer brings the problems the page caught since the last call.
            async evaluate(fn, arg) {
                const answer = await call('POST', '/execute/async', {
                    script: 'const done = arguments[arguments.length - 1]; ' +
                        'const drain = () => { const p = window.__ombrastroProblems || []; window.__ombrastroProblems = []; return p; }; ' +
                        'Promise.resolve().then(() => arguments[0] === "script" ? (0, eval)(arguments[1]) : eval("(" + arguments[1] + ")")(arguments[2]))' +
                        '.then((value) => done({ value: value === undefined ? null : value, undefined: arguments[0] === "script" || value === undefined, problems: drain() }), ' +
                        '(e) => done({ error: String(e && e.stack || e), problems: drain() }));',
                    args: typeof fn === 'string' ? ['script', fn, null] : ['function', String(fn), arg === undefined ? null : arg],
                });
                dispatch(answer?.problems);
                if (answer?.error)
                    throw new Error(`in the page: ${answer.error}`);
                return answer?.undefined ? undefined : answer?.value;
            },
            async goto(url) {
                await sizeWindow();
                await collect();
                // The server puts the context's init scripts into the page it
                // sends to a browser that shows this cookie; a cookie needs a
                // page of the site to be set on.
                await call('POST', '/url', { url: new URL('/.ombrastro-cookie', url).href });
                await call('POST', '/cookie', { cookie: { name: 'ombrastro-init', value: token, path: '/' } });
                await call('POST', '/url', { url });
            },
            async reload() {
                await collect();
                await call('POST', '/refresh', {});
            },
            keyboard: {
                async press(keys) {
                    const parts = chord(keys).map(keyValue);
                    const down = parts.map((value) => ({ type: 'keyDown', value }));
                    const up = parts.slice().reverse().map((value) => ({ type: 'keyUp', value }));
                    await actions([{ type: 'key', id: 'keyboard', actions: [...down, ...up] }]);
                },
                // A line end is the Enter key, as a player types it.
                async type(text) {
                    const keys = [...text.replace(/\r\n?/gu, '\n')].map((c) => (c === '\n' ? webdriverKeys.Enter : c))
                        .flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]);
                    await actions([{ type: 'key', id: 'keyboard', actions: keys }]);
                },
            },
            mouse: {
                async click(x, y) {
                    await sizeWindow();
                    try {
                        await actions([{
                            type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                            actions: [
                                { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
                                { type: 'pointerDown', button: 0 },
                                { type: 'pointerUp', button: 0 },
                            ],
                        }]);
                    } catch (error) {
                        const size = await call('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight];', args: [] });
                        throw new Error(`a click at ${Math.round(x)},${Math.round(y)} in a page of ${size.join('x')}: ${error.message}`);
                    }
                },
            },
            touchscreen: {
                tap: (x, y) => page.mouse.click(x, y),
            },
            async addInitScript(script) {
                scripts.push(script);
            },
            on(event, handler) {
                pageHandlers[event]?.push(handler);
            },
            async waitForEvent(name) {
                if (name === 'filechooser') {
                    const input = await until('the page\'s file chooser', () => page.evaluate(() => {
                        const chooser = window.__ombrastroChooser;
                        window.__ombrastroChooser = null;
                        return chooser;
                    }));
                    const id = Object.values(input)[0];
                    return { setFiles: (file) => call('POST', `/element/${id}/value`, { text: fileOnDisk(file) }) };
                }
                if (name === 'download') {
                    const before = await page.evaluate(() => window.__ombrastroDownloads.length);
                    const kept = await until('a download', () => page.evaluate((n) => {
                        const download = window.__ombrastroDownloads[n];
                        return download?.bytes ? download : null;
                    }, before));
                    const file = fileOnDisk({ name: kept.name, buffer: Buffer.from(kept.bytes) });
                    return { suggestedFilename: () => kept.name, path: async () => file };
                }
                throw new Error(`no event "${name}" in this engine`);
            },
            async screenshot({ path: file } = {}) {
                const png = Buffer.from(await call('GET', '/screenshot'), 'base64');
                if (file)
                    fs.writeFileSync(file, png);
                return png;
            },
            async close() {
                if (open !== page)
                    return;
                await collect();
                await call('POST', '/url', { url: 'about:blank' });
                open = null;
            },
        };
        return page;
    };
    let open = null;
    return {
        async addInitScript(script) {
            scripts.push(script);
        },
        async newPage() {
            if (open)
                throw new Error('a WebKit context shows one page at a time: close the other first');
            open = openPage();
            return open;
        },
        async close() {
            await collect();
            initScripts.delete(token);
            await call('DELETE', '').catch(() => {});
            await driver.stop();
        },
    };
}
