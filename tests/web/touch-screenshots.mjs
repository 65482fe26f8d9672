// The screenshots in docs/ of a game in the touch design: the built page
// (scripts/web) served on the loopback address, in Chromium's emulation of
// a phone held upright (390 x 844, touch), a game begun by taps, then the
// phone turned on its side (844 x 390) mid-game. Writes touch-upright.png
// and touch-side.png, in CSS pixels, into FOLDER (docs/screenshots/ by
// default), and says on stderr what in the windows was not as the touch
// design asks (the checks' own words, tests/web/checks/touch.mjs).
//
// Usage: scripts/web-node tests/web/touch-screenshots.mjs [FOLDER]

import fs from 'node:fs';
import path from 'node:path';
import { folder, notBuilt, root } from './built.mjs';
import { launchEngine } from './engines.mjs';
import { openGame, titles } from './lib.mjs';
import { initScripts, serveFolder } from './server.mjs';
import { noSiteWordFile } from './checks/play.mjs';
import { elementOf, openOn, tapControl, tapKey, touchDevices, touchStart, touchWindow } from './checks/touchplay.mjs';

const out = path.resolve(process.argv[2] ?? path.join(root, 'docs/screenshots'));
if (process.argv.length > 3) {
    console.error('usage: scripts/web-node tests/web/touch-screenshots.mjs [FOLDER]');
    process.exit(2);
}
if (notBuilt()) {
    console.error(notBuilt());
    process.exit(1);
}
fs.mkdirSync(out, { recursive: true });

const site = await serveFolder(folder);
const engine = await launchEngine('chromium', initScripts);
const faults = [];
const soft = (condition, message) => {
    if (!condition)
        faults.push(message);
    return condition;
};
try {
    const open = async (options) => openGame(await engine.newContext(options), site.url, { expectedErrors: [noSiteWordFile] });
    const page = await openOn(open, touchDevices.phone);
    await tapControl(page, await touchStart(page, soft), /^Gioca con le Parole interne/u);
    await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' });
    // A game under way: a few keys played, some there and some not.
    const played = new Set();
    for (const letter of ['A', 'E', 'R', 'S', 'U'])
        await tapKey(page, titles.form1, letter, played);
    await touchWindow(page, soft, titles.form1, { ready: 'Lettera B' });
    const upright = path.join(out, 'touch-upright.png');
    await page.screenshot({ path: upright, scale: 'css' });

    const { width, height } = touchDevices.phone.viewport;
    await page.setViewportSize({ width: height, height: width });
    page.device = 'a phone on its side (844×390)';
    await touchWindow(page, soft, titles.form1, { ready: 'Lettera B', pick: (shown) => shown.find((w) => elementOf(w, 'Lettera B')) });
    const side = path.join(out, 'touch-side.png');
    await page.screenshot({ path: side, scale: 'css' });
    console.log(`${upright}\n${side}`);
    for (const fault of faults)
        console.error(`not as the touch design asks: ${fault}`);
    for (const problem of page.problems)
        console.error(`the page said: ${problem}`);
} finally {
    await engine.close();
    await site.close();
}
