// The checks' static server: the built folder on the loopback address, as a
// plain site would serve it, with each request logged, answers put in place
// of the folder's files, a network that goes away, and the init scripts of
// a browser whose driver cannot run them put into the page.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// The init scripts of the WebKit contexts, by their tokens (serveFolder).
export const initScripts = new Map();

// An HTML page's bytes with the init scripts that `registry` holds for the
// request's cookie ombrastro-init put first into its head; the bytes as
// they are for a request without it (see serveFolder).
export function withInitScripts(body, request, registry) {
    const token = /(?:^|;\s*)ombrastro-init=([^;]+)/u.exec(request.headers.cookie ?? '')?.[1];
    const scripts = token && registry.get(token);
    if (!scripts?.length)
        return body;
    const code = scripts.map((script) => (typeof script === 'function' ? `(${script})();` : script))
        .map((text) => `<script>${text.replace(/<\/script/giu, '<\\/script')}</script>`).join('');
    return Buffer.from(body.toString('utf8').replace(/<head>/u, `<head>${code}`));
}

// A request of the page's service worker comes from its script.
export function byWorker(request) {
    return /\/servizio\.js$/u.test(request.headers.referer ?? '');
}

const mimeTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.ico': 'image/vnd.microsoft.icon',
    '.svg': 'image/svg+xml',
    '.gif': 'image/gif',
    '.ttf': 'font/ttf',
    '.woff2': 'font/woff2',
    // A word file is bytes in whatever encoding its author saved: no charset.
    '.txt': 'text/plain',
};

// Serves the folder on 127.0.0.1 at a port the system picks, as a plain
// static site would: GET and HEAD, 404 for what the folder lacks. Every
// request is logged, with its answer's status and whether the page's
// service worker made it (byWorker), in server.requests.
// setReachable(false) makes it drop each request unanswered (status 0 in
// the log), as a network that is gone would. answer(PATH, fn) puts fn's
// answer ({ status, contentType, body, pieces }) in place of the folder's
// file at PATH, until answer(PATH, null); fn gets the URL and node's
// request. With pieces, the body comes in that many pieces, as over a slow
// network.
// For a browser whose driver runs no script of its own before the page's,
// the page sent to a browser that shows the cookie ombrastro-init=TOKEN runs
// the scripts (functions or their source) that initScripts holds for TOKEN
// before its own, as an init script of playwright's would; every server of
// the checks reads the one Map (engines.mjs puts them there) and serves
// /.ombrastro-cookie, an empty page on which the cookie can be set.
export async function serveFolder(folder) {
    const root = fs.realpathSync(folder);
    const requests = [];
    let reachable = true;
    const answers = new Map();
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        if (!reachable) {
            requests.push({ method: request.method, path: url.pathname, status: 0, byWorker: byWorker(request) });
            request.socket.destroy();
            return;
        }
        // With pieces, the body goes in that many pieces a tenth of a second
        // apart, as over a slow network.
        const answer = (status, headers, body, pieces = 1) => {
            requests.push({ method: request.method, path: url.pathname, status, byWorker: byWorker(request) });
            response.writeHead(status, { 'Cache-Control': 'no-cache', ...headers });
            if (request.method === 'HEAD' || pieces <= 1)
                return response.end(request.method === 'HEAD' ? undefined : body);
            const size = Math.ceil(body.length / pieces);
            const send = (from) => {
                if (response.destroyed)
                    return;
                if (from + size >= body.length)
                    return response.end(body.subarray(from));
                response.write(body.subarray(from, from + size));
                setTimeout(send, 100, from + size);
            };
            return send(0);
        };
        if (request.method !== 'GET' && request.method !== 'HEAD')
            return answer(405, { Allow: 'GET, HEAD' }, '');
        const given = answers.get(url.pathname)?.(url, request);
        if (given) {
            const body = Buffer.from(given.body ?? '');
            return answer(given.status ?? 200, { 'Content-Type': given.contentType ?? 'text/plain', 'Content-Length': body.length },
                body, given.pieces);
        }
        if (url.pathname === '/.ombrastro-cookie')
            return answer(200, { 'Content-Type': 'text/html; charset=utf-8' }, '<!DOCTYPE html><title></title>');
        let relative;
        try {
            relative = decodeURIComponent(url.pathname);
        } catch {
            return answer(400, {}, '');
        }
        if (relative.endsWith('/'))
            relative += 'index.html';
        const file = path.join(root, path.normalize(relative));
        if (!file.startsWith(root + path.sep))
            return answer(404, { 'Content-Type': 'text/plain' }, 'Not found\n');
        fs.stat(file, (error, stats) => {
            if (error || !stats.isFile())
                return answer(404, { 'Content-Type': 'text/plain' }, 'Not found\n');
            fs.readFile(file, (readError, body) => {
                if (readError)
                    return answer(500, { 'Content-Type': 'text/plain' }, 'Error\n');
                const type = mimeTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
                // Not into the copy that the service worker keeps, which
                // must be the folder's own bytes.
                if (path.basename(file) === 'index.html' && path.dirname(file) === root && !byWorker(request))
                    body = withInitScripts(body, request, initScripts);
                answer(200, { 'Content-Type': type, 'Content-Length': body.length }, body);
            });
        });
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    const { port } = server.address();
    return {
        url: `http://127.0.0.1:${port}/`,
        requests,
        setReachable: (value) => {
            reachable = value;
        },
        answered: () => [...answers.keys()],
        answer: (pathname, fn) => {
            if (fn)
                answers.set(pathname, fn);
            else
                answers.delete(pathname);
        },
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}
