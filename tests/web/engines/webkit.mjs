// WebKitGTK's MiniBrowser, driven by WebKitGTK's own WebDriver server
// (webdriver.mjs) on the X server that it is given, behind the surface that
// engines.mjs describes: a WebDriver session a context, one page at a time,
// the page's problems, file input and downloads caught inside the page.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { until } from '../lib.mjs';
import { chord, fileChooserCatcher, fileOnDisk } from './common.mjs';
import { startWebKitDriver, webdriver, webdriverKeys } from './webdriver.mjs';

export const miniBrowserPath = process.env.OMBRASTRO_MINIBROWSER ??
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The 2D canvas is drawn by the CPU. On the GPU, which Xvfb gives as
// software GL, WebKitGTK 2.50's web process now and then died in Skia the
// first time it moved a canvas's pixels to or from the GPU (SkSL's "integer
// is too large: 255" in its premultiplied-alpha test), taking a check or two
// of a run with it.
const miniBrowserSettings = ['--enable-2d-canvas-acceleration=false'];
// The checks play the page without JavaScriptCore's BBQ compiler, a tier
// between its interpreter and its optimising compiler: with it, WebKitGTK
// 2.50.6 now and then stops the program at a start with "Out of bounds
// memory access" where no load or store of the program is out of bounds
// (docs/web.md, "Browsers"), which would fail a check for the engine's
// fault. The soak keeps every compiler (`everyCompiler`), as a player's
// browser does, and counts those traps.
const withoutBBQ = { JSC_useBBQJIT: '0' };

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

export async function launchWebKitEngine(initScripts, { everyCompiler = false } = {}) {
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
        label: `WebKitGTK ${version} (MiniBrowser${everyCompiler ? '' : ', without its BBQ compiler'})`,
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
            turn: 'WebKitGTK\'s MiniBrowser under WebDriver does not take a window of a phone turned on its side (844 x 390 gives a page of 447 x 844): the turn is checked in Chromium and Firefox',
            mobile: 'WebKitGTK lays out no page by its viewport tag, as Safari on a phone does: the phone\'s layout is checked in Chromium only',
        },
        newContext: (options = {}) => webkitContext(initScripts, `w${++contexts}`, options, everyCompiler ? {} : withoutBBQ),
        close: async () => {},
    };
}

async function webkitContext(initScripts, token, options, engineEnv) {
    let viewport = options.viewport ?? { width: 1280, height: 800 };
    const scale = Math.max(1, Math.round(options.deviceScaleFactor ?? 1));
    const driver = await startWebKitDriver({ ...engineEnv, ...(scale > 1 ? { GDK_SCALE: String(scale) } : {}) });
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
            // The viewport at another size, as a device turned on its side:
            // the window sized again for it.
            async setViewportSize(size) {
                viewport = size;
                sized = false;
                await sizeWindow();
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
        // What the browser said when its process for the page died, if it did.
        crashed: () => /CRASHED/u.test(driver.log.join('')) ? driver.log.join('').slice(-2000) : null,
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
