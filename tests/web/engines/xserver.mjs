// An X server of the checks' own, for a browser that draws on one (WebKitGTK's
// MiniBrowser), from scripts/with-xserver, the one helper that starts them:
// the server lives as long as the command it runs for the checks, which
// hands its display on and waits until the checks let it go.

import { spawn } from 'node:child_process';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';

const withXServer = fileURLToPath(new URL('../../../scripts/with-xserver', import.meta.url));

// Starts a server with a screen of this size ("1600x1200x24"). Gives the
// environment that its clients need (DISPLAY, XAUTHORITY) and stop(), which
// ends the server by ending the command; the command ends too when this
// process does, whichever way, since it waits on a pipe that this process holds.
export async function startXServer(screen) {
    // A command that with-xserver starts in the background reads no stdin
    // of its own: it waits on the pipe at its fd 3 instead.
    const child = spawn(withXServer, ['--screen', screen, '--', 'sh', '-c',
        'printf "%s\\n%s\\n" "$DISPLAY" "$XAUTHORITY"; exec cat <&3 >/dev/null'], {
        stdio: ['ignore', 'pipe', 'inherit', 'pipe'],
    });
    const ended = new Promise((resolve) => child.once('close', (status, signal) => resolve(signal ?? status)));
    const said = [];
    for await (const line of readline.createInterface({ input: child.stdout })) {
        said.push(line);
        if (said.length === 2)
            break;
    }
    if (said.length < 2)
        throw new Error(`scripts/with-xserver gave no display: it ended with ${await ended}`);
    const [display, authority] = said;
    return {
        env: { DISPLAY: display, XAUTHORITY: authority },
        stop: async () => {
            child.stdio[3].destroy();
            await ended;
        },
    };
}
