// Measures web pages of Qt programs in one browser engine (engines.mjs:
// Chromium by default), the way a player meets them the first time: every
// load in a fresh browser context (an empty cache), from a server on
// 127.0.0.1 that sends every file gzipped, as a web server configured for a
// site would. No page gets a service worker: the server has no servizio.js.
//
// For each page, over RUNS loads, two figures:
//   drawn   milliseconds from the start of the navigation until a window
//           canvas in Qt's screen first holds a pixel that is not blank
//           (fully transparent): the first window drawn. A probe that the
//           page gets before any of its own scripts polls the canvases once
//           each animation frame, just after the frame's callbacks, Qt's
//           drawing among them, have run.
//   bytes   what the server sent as response bodies, gzipped, from the
//           navigation until the first window is drawn and the downloads in
//           flight then have ended.
// The pages take turns, in an order that alternates from run to run, and
// one unmeasured load of each comes first, so that the browser's start-up
// falls on no page's figure.
//
// Usage: scripts/web-node tests/web/bench.mjs [--runs N] [--engine NAME] NAME=PAGE...
//   PAGE is a page's file; its folder is served at /NAME/. WebKitGTK
//   needs an X server (scripts/with-xserver).
// Prints, for each page, the runs' figures on stderr, then on stdout
//   NAME-drawn MEDIAN_MS
//   NAME-bytes MEDIAN_BYTES
// Run it with scripts/web-node, which gives it the browsers' drivers.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { engineNames, launchEngine } from './engines.mjs';
import { CheckFailure, until, withInitScripts } from './lib.mjs';

function usage() {
    console.error(`usage: scripts/web-node tests/web/bench.mjs [--runs N] [--engine ${engineNames.join('|')}] NAME=PAGE...`);
    process.exit(2);
}

let runs = 5;
let engineName = 'chromium';
const pages = [];
const args = process.argv.slice(2);
while (args.length) {
    const arg = args.shift();
    if (arg === '--runs') {
        runs = Number(args.shift());
        if (!Number.isInteger(runs) || runs < 1)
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

// Every file of the pages' folders, gzipped once before the first load at
// zlib's default level (the one of nginx's gzip_static files and Apache's
// mod_deflate), so that no load waits for the server to compress.
function gzipFolder(folder) {
    const files = new Map();
    for (const entry of fs.readdirSync(folder, { recursive: true, withFileTypes: true })) {
        if (!entry.isFile())
            continue;
        const file = path.join(entry.parentPath ?? entry.path, entry.name);
        const relative = path.relative(folder, file).split(path.sep).join('/');
        files.set(relative, {
            body: zlib.gzipSync(fs.readFileSync(file)),
            type: mimeTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
        });
    }
    return files;
}

// Serves /NAME/... from each page's folder. Counts the body bytes it sends
// and the responses not yet finished, for the load under way.
// For an engine whose driver runs no script before the page's own, it puts
// the init scripts into each HTML page, as lib.mjs's server does (the Map
// initScripts, the cookie ombrastro-init and the empty page
// /.ombrastro-cookie, which no figure counts); the bytes counted are the
// page's own.
async function serve() {
    const sites = new Map(pages.map((p) => [p.name, gzipFolder(path.dirname(p.file))]));
    const state = { bytes: 0, open: 0, requests: [] };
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
        const gzip = /\bgzip\b/u.test(request.headers['accept-encoding'] ?? '');
        let body = file ? (gzip ? file.body : zlib.gunzipSync(file.body)) : Buffer.from(noWorker ? '' : 'Not found\n');
        // Only what a page's folder sends counts: not the browser's own
        // asking for the site's icon.
        const counted = sites.has(site) ? body.length : 0;
        if (file?.type.startsWith('text/html')) {
            const page = zlib.gunzipSync(file.body);
            const html = withInitScripts(page, request, initScripts);
            if (html !== page)
                body = gzip ? zlib.gzipSync(html) : html;
        }
        state.open += 1;
        state.requests.push(`${file ? 200 : 404} ${url.pathname} ${counted}`);
        response.on('close', () => {
            state.open -= 1;
        });
        response.writeHead(file ? 200 : 404, {
            'Content-Type': file ? file.type : 'text/plain',
            'Content-Length': body.length,
            'Cache-Control': 'no-cache',
            Vary: 'Accept-Encoding',
            ...(file && gzip ? { 'Content-Encoding': 'gzip' } : {}),
        });
        if (request.method === 'HEAD')
            return response.end();
        state.bytes += counted;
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
            state.bytes = 0;
            state.requests = [];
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

async function load(engine, server, page) {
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
        server.reset();
        await tab.goto(`${server.url}${page.name}/${path.basename(page.file)}`, { waitUntil: 'commit' });
        const drawn = await until(`the first window of ${page.name}`, async () => {
            if (problems.length)
                throw new CheckFailure(`${page.name}: ${problems.join('; ')}`);
            return tab.evaluate(() => window.__benchDrawn);
        }, { timeout: 120_000, seen: async () => `requests: ${server.state.requests.join(', ')}` });
        await until('the downloads to end', () => server.state.open === 0,
            { seen: async () => `${server.state.open} responses open` });
        return { drawn, bytes: server.state.bytes, requests: [...server.state.requests] };
    } finally {
        await context.close();
    }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

const server = await serve();
const engine = await launchEngine(engineName, server.initScripts);
console.error(`${engine.label}`);
try {
    for (const page of pages) {
        const { drawn, requests } = await load(engine, server, page);
        console.error(`${page.name}: unmeasured first load, drawn after ${drawn.toFixed(0)} ms; ${requests.join(', ')}`);
        page.drawn = [];
        page.bytes = [];
    }
    for (let run = 0; run < runs; run++) {
        const order = run % 2 ? [...pages].reverse() : pages;
        for (const page of order) {
            const { drawn, bytes } = await load(engine, server, page);
            page.drawn.push(drawn);
            page.bytes.push(bytes);
            console.error(`${page.name}: run ${run + 1}: drawn after ${drawn.toFixed(0)} ms, ${bytes} bytes`);
        }
    }
} finally {
    await engine.close();
    await server.close();
}
console.log(`engine ${engine.label}`);
for (const page of pages) {
    console.log(`${page.name}-drawn ${median(page.drawn).toFixed(0)}`);
    console.log(`${page.name}-bytes ${median(page.bytes)}`);
}
