// Measures web pages of Qt programs in one browser engine (engines.mjs:
// Chromium by default), the way a player meets them the first time: every
// load in a fresh browser context (an empty cache), from a server on
// 127.0.0.1 that sends each file as a site's server with the folder's
// compressed copies would (scripts/web-serve): its Brotli copy (FILE.br) to
// a browser that asks for Brotli, else its gzip copy (FILE.gz), else the
// file itself. No page gets a service worker: the server has no servizio.js.
//
// For each page, over RUNS loads, these figures:
//   drawn   milliseconds from the start of the navigation until a window
//           canvas in Qt's screen first holds a pixel that is not blank
//           (fully transparent): the first window drawn. A probe that the
//           page gets before any of its own scripts polls the canvases once
//           each animation frame, just after the frame's callbacks, Qt's
//           drawing among them, have run.
//   bytes   what the server sent as response bodies, in the encoding the
//           browser asked for, from the navigation until the first window
//           is drawn and the downloads in flight then have ended; and what
//           the same files would have been as they are (identity), as
//           their gzip copies and as their Brotli copies.
// In Chromium also:
//   slow    the first window drawn over a slow 4G network as Chromium's
//           network emulation gives it (Lighthouse's mobile profile: 150 ms
//           round trips, 1.6 Mbit/s down, 750 kbit/s up, as DevTools
//           applies them), over SLOW_RUNS loads;
//   memory  the page's renderer process, its resident memory (VmRSS) once
//           the window is drawn and the downloads have ended.
// The pages take turns, in an order that alternates from run to run, and
// one unmeasured load of each comes first, so that the browser's start-up
// falls on no page's figure.
//
// Usage: scripts/web-node tests/web/bench.mjs [--runs N] [--slow-runs N] [--engine NAME] NAME=PAGE...
//   PAGE is a page's file; its folder is served at /NAME/. WebKitGTK
//   needs an X server (scripts/with-xserver).
// Prints, for each page, the runs' figures on stderr, then on stdout
//   NAME-drawn MEDIAN_MS
//   NAME-bytes MEDIAN_BYTES            (as sent, in the encoding NAME-encoding)
//   NAME-encoding br|gzip|identity     (the program's, as sent)
//   NAME-bytes-identity|gzip|br BYTES  (the same files in each encoding)
//   NAME-slow MEDIAN_MS, NAME-memory MEDIAN_BYTES   (Chromium only)
// Run it with scripts/web-node, which gives it the browsers' drivers.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { engineNames, launchEngine } from './engines.mjs';
import { CheckFailure, until } from './lib.mjs';
import { withInitScripts } from './server.mjs';

function usage() {
    console.error(`usage: scripts/web-node tests/web/bench.mjs [--runs N] [--slow-runs N] [--engine ${engineNames.join('|')}] NAME=PAGE...`);
    process.exit(2);
}

let runs = 5;
let slowRuns = 3;
let engineName = 'chromium';
const pages = [];
const args = process.argv.slice(2);
while (args.length) {
    const arg = args.shift();
    if (arg === '--runs') {
        runs = Number(args.shift());
        if (!Number.isInteger(runs) || runs < 1)
            usage();
    } else if (arg === '--slow-runs') {
        slowRuns = Number(args.shift());
        if (!Number.isInteger(slowRuns) || slowRuns < 0)
            usage();
    } else if (arg === '--engine') {
        engineName = args.shift();
        if (!engineNames.includes(engineName))
            usage();
    } else {
        const match = /^([a-z][a-z0-9-]*)=(.+)$/u.exec(arg);
        if (!match || !fs.statSync(match[2], { throwIfNoEntry: false })?.isFile())
            usage();
        pages.push({ name: match[1], file: path.resolve(match[2]) });
    }
}
if (!pages.length || new Set(pages.map((p) => p.name)).size !== pages.length)
    usage();

// ---------------------------------------------------------------------------
// The server

const mimeTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain',
};

// Every file of a page's folder with its compressed copies, read once
// before the first load.
function readFolder(folder) {
    const files = new Map();
    for (const entry of fs.readdirSync(folder, { recursive: true, withFileTypes: true })) {
        if (!entry.isFile() || /\.(br|gz)$/u.test(entry.name))
            continue;
        const file = path.join(entry.parentPath ?? entry.path, entry.name);
        const relative = path.relative(folder, file).split(path.sep).join('/');
        const copy = (suffix) => (fs.existsSync(file + suffix) ? fs.readFileSync(file + suffix) : null);
        files.set(relative, {
            identity: fs.readFileSync(file),
            br: copy('.br'),
            gzip: copy('.gz'),
            type: mimeTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
        });
    }
    return files;
}

// The codings that an Accept-Encoding header accepts.
function accepted(header) {
    return new Set((header ?? '').split(',').map((item) => item.trim().split(';')).filter(
        ([, ...params]) => !params.some((param) => /^\s*q\s*=\s*0(?:\.0*)?\s*$/u.test(param)),
    ).map(([name]) => name.trim().toLowerCase()));
}

// Serves /NAME/... from each page's folder, each file in the best encoding
// the browser accepts and the folder has a copy in. Counts the body bytes
// it sends, what the same files weigh in each encoding, and the responses
// not yet finished, for the load under way.
// For an engine whose driver runs no script before the page's own, it puts
// the init scripts into each HTML page, as lib.mjs's server does (the Map
// initScripts, the cookie ombrastro-init and the empty page
// /.ombrastro-cookie, which no figure counts); the bytes counted are the
// page's own.
async function serve() {
    const sites = new Map(pages.map((p) => [p.name, readFolder(path.dirname(p.file))]));
    const fresh = () => ({ bytes: 0, identity: 0, gzip: 0, br: 0, wasmEncoding: null, open: 0, requests: [] });
    const state = fresh();
    const initScripts = new Map();
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        if (url.pathname === '/.ombrastro-cookie') {
            response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' });
            return response.end('<!DOCTYPE html><title></title>');
        }
        let site;
        let relative;
        try {
            [, site, relative] = /^\/([^/]+)\/(.*)$/su.exec(decodeURIComponent(url.pathname)) ?? [];
        } catch {
            // An undecodable path is answered like a missing file.
        }
        // The worker's script is missing, with an empty answer.
        const noWorker = relative === 'servizio.js';
        const file = noWorker ? null : sites.get(site)?.get(relative);
        const offered = accepted(request.headers['accept-encoding']);
        let encoding = file && ['br', 'gzip'].find((coding) => offered.has(coding) && file[coding]);
        let body = file ? file[encoding || 'identity'] : Buffer.from(noWorker ? '' : 'Not found\n');
        // Only what a page's folder sends counts: not the browser's own
        // asking for the site's icon.
        const counted = sites.has(site) ? body.length : 0;
        if (file?.type.startsWith('text/html')) {
            const html = withInitScripts(file.identity, request, initScripts);
            if (html !== file.identity) {
                body = html;
                encoding = null;
            }
        }
        state.open += 1;
        state.requests.push(`${file ? 200 : 404} ${url.pathname} ${encoding || 'identity'} ${counted}`);
        response.on('close', () => {
            state.open -= 1;
        });
        response.writeHead(file ? 200 : 404, {
            'Content-Type': file ? file.type : 'text/plain',
            'Content-Length': body.length,
            'Cache-Control': 'no-cache',
            Vary: 'Accept-Encoding',
            ...(encoding ? { 'Content-Encoding': encoding } : {}),
        });
        if (request.method === 'HEAD')
            return response.end();
        state.bytes += counted;
        if (file && sites.has(site)) {
            state.identity += file.identity.length;
            state.gzip += (file.gzip ?? file.identity).length;
            state.br += (file.br ?? file.identity).length;
            if (relative.endsWith('.wasm'))
                state.wasmEncoding = encoding || 'identity';
        }
        response.end(body);
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        state,
        reset() {
            Object.assign(state, fresh(), { open: state.open });
        },
        initScripts,
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}

// ---------------------------------------------------------------------------
// The probe, in the page

// Sets window.__benchDrawn to performance.now(), which counts from the
// navigation's start, at the first animation frame after which a window
// canvas in Qt's screen holds a pixel with any opacity. The canvases are
// read through a copy, so that the probe never asks one for a context
// before Qt does.
const probe = () => {
    let copy = null;
    const drawn = () => {
        for (const host of document.querySelectorAll('#qt-shadow-container')) {
            const canvases = host.shadowRoot?.querySelectorAll('.qt-window .qt-window-canvas-container canvas') ?? [];
            for (const canvas of canvases) {
                if (!canvas.width || !canvas.height)
                    continue;
                copy ??= new OffscreenCanvas(1, 1).getContext('2d', { willReadFrequently: true });
                copy.canvas.width = canvas.width;
                copy.canvas.height = canvas.height;
                copy.drawImage(canvas, 0, 0);
                const pixels = copy.getImageData(0, 0, canvas.width, canvas.height).data;
                for (let alpha = 3; alpha < pixels.length; alpha += 4) {
                    if (pixels[alpha])
                        return true;
                }
            }
        }
        return false;
    };
    // A message posted in a frame's callbacks arrives once all of them, and
    // the frame's rendering, are done.
    const afterFrame = new MessageChannel();
    afterFrame.port1.onmessage = () => {
        if (drawn())
            window.__benchDrawn = performance.now();
        else
            requestAnimationFrame(() => afterFrame.port2.postMessage(null));
    };
    requestAnimationFrame(() => afterFrame.port2.postMessage(null));
};

// ---------------------------------------------------------------------------
// The loads

// Lighthouse's slow 4G of its mobile profile, as DevTools applies it (its
// "devtools" throttling: the round trip and throughput scaled by the
// factors Lighthouse gives for that method).
const slow4G = {
    offline: false,
    latency: 150 * 3.75,
    downloadThroughput: (1638.4 * 0.9 * 1024) / 8,
    uploadThroughput: (750 * 0.9 * 1024) / 8,
};

// The resident memory of Chromium's renderer processes under this one, in
// bytes: the largest, which is the page's (Chromium keeps a spare renderer
// that holds no page).
function rendererMemory() {
    const parents = new Map();
    const renderers = [];
    for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/u.test(name))
            continue;
        try {
            const status = fs.readFileSync(`/proc/${name}/status`, 'utf8');
            parents.set(Number(name), Number(/^PPid:\s+(\d+)/mu.exec(status)[1]));
            if (fs.readFileSync(`/proc/${name}/cmdline`, 'utf8').includes('--type=renderer'))
                renderers.push({ pid: Number(name), rss: Number(/^VmRSS:\s+(\d+)/mu.exec(status)?.[1] ?? 0) * 1024 });
        } catch {
            // A process that ended meanwhile.
        }
    }
    const ours = (pid) => {
        for (let seen = 0; pid > 1 && seen < 64; seen++, pid = parents.get(pid) ?? 0) {
            if (pid === process.pid)
                return true;
        }
        return false;
    };
    return Math.max(0, ...renderers.filter((r) => ours(r.pid)).map((r) => r.rss));
}

async function load(engine, server, page, { network = null, memory = false } = {}) {
    // A first visit: the page registers its service worker only once the
    // first window is shown, and the worker's own downloads are no part of
    // the start (the server has none to give, and Chromium is told to block it).
    const context = await engine.newContext({ serviceWorkers: 'block' });
    try {
        const tab = await context.newPage();
        const problems = [];
        tab.on('pageerror', (error) => problems.push(`uncaught exception: ${error.message}`));
        tab.on('crash', () => problems.push('the page crashed'));
        await tab.addInitScript(probe);
        if (network) {
            const session = await context.newCDPSession(tab);
            await session.send('Network.enable');
            await session.send('Network.emulateNetworkConditions', network);
        }
        server.reset();
        await tab.goto(`${server.url}${page.name}/${path.basename(page.file)}`, { waitUntil: 'commit' });
        const drawn = await until(`the first window of ${page.name}`, async () => {
            if (problems.length)
                throw new CheckFailure(`${page.name}: ${problems.join('; ')}`);
            return tab.evaluate(() => window.__benchDrawn);
        }, { timeout: 300_000, seen: async () => `requests: ${server.state.requests.join(', ')}` });
        await until('the downloads to end', () => server.state.open === 0,
            { timeout: 120_000, seen: async () => `${server.state.open} responses open` });
        const { bytes, identity, gzip, br, wasmEncoding } = server.state;
        return {
            drawn, bytes, identity, gzip, br, wasmEncoding,
            memory: memory ? rendererMemory() : null,
            requests: [...server.state.requests],
        };
    } finally {
        await context.close();
    }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

const server = await serve();
// The engine as a player's browser has it, with every compiler.
const engine = await launchEngine(engineName, server.initScripts, { everyCompiler: true });
const chromium = engine.name === 'chromium';
console.error(`${engine.label}`);
try {
    for (const page of pages) {
        const { drawn, requests } = await load(engine, server, page);
        console.error(`${page.name}: unmeasured first load, drawn after ${drawn.toFixed(0)} ms; ${requests.join(', ')}`);
        Object.assign(page, { runs: [], slow: [] });
    }
    for (let run = 0; run < runs; run++) {
        const order = run % 2 ? [...pages].reverse() : pages;
        for (const page of order) {
            const figures = await load(engine, server, page, { memory: chromium });
            page.runs.push(figures);
            console.error(`${page.name}: run ${run + 1}: drawn after ${figures.drawn.toFixed(0)} ms, ` +
                          `${figures.bytes} bytes (${figures.wasmEncoding})` +
                          (chromium ? `, renderer ${(figures.memory / 1048576).toFixed(1)} MiB` : ''));
        }
    }
    for (let run = 0; chromium && run < slowRuns; run++) {
        const order = run % 2 ? [...pages].reverse() : pages;
        for (const page of order) {
            const { drawn } = await load(engine, server, page, { network: slow4G });
            page.slow.push(drawn);
            console.error(`${page.name}: slow 4G run ${run + 1}: drawn after ${drawn.toFixed(0)} ms`);
        }
    }
} finally {
    await engine.close();
    await server.close();
}
console.log(`engine ${engine.label}`);
for (const page of pages) {
    const of = (key) => median(page.runs.map((figures) => figures[key]));
    console.log(`${page.name}-drawn ${of('drawn').toFixed(0)}`);
    console.log(`${page.name}-bytes ${of('bytes')}`);
    console.log(`${page.name}-encoding ${page.runs[0].wasmEncoding}`);
    for (const encoding of ['identity', 'gzip', 'br'])
        console.log(`${page.name}-bytes-${encoding} ${of(encoding)}`);
    if (chromium) {
        console.log(`${page.name}-memory ${of('memory')}`);
        if (page.slow.length)
            console.log(`${page.name}-slow ${median(page.slow).toFixed(0)}`);
    }
}
