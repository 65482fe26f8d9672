// WebKitGTK's own WebDriver server, WebKitWebDriver, started at a free port,
// and its classic W3C WebDriver protocol, with playwright's names of keys
// in WebDriver's code points.

import { spawn } from 'node:child_process';
import net from 'node:net';

// Playwright's names of keys, in the W3C WebDriver code points.
export const webdriverKeys = {
    Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
    Escape: '\uE00C', Space: '\uE00D', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017',
    Meta: '\uE03D',
};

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
export async function startWebKitDriver(env = {}) {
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
export async function webdriver(base, method, route, body) {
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
