// The touch design, played as a pupil plays it: on a phone held upright and
// on its side and on a tablet (Chromium's emulation, with touch), and in a
// window of a phone's size (every engine, where the small screen alone
// chooses the design). The controls are found where the page says they
// are, by their screen reader's elements, each over its control, since the
// touch design computes its places; a tap at an element's middle presses
// its control. Each window whole on the screen and filling most of it,
// every control a fingertip's size, the masked word's letters large; a
// whole game by taps; Inser with a word typed; the device turned mid-game;
// the example's message over Form2; the link windows; a class link opened
// in the open tab; axe-core's audit; and a computer with a mouse, where
// every window keeps its design.
// ../suite.mjs registers these checks: touchChecks(check, { engineName });
// what they play the page with is in touchplay.mjs.

import {
    clickAt, design, expect, keyRect, maskFits, maskOf, near, pagePoint, pageState, shownWindows, tapOver,
    titles, until, waitForNoWindow, waitForWindow, windowByTitle,
} from '../lib.mjs';
import { fragmentCarrying } from './sharing/format.mjs';
import { startWindow, waitForGuessResult } from './play.mjs';
import {
    audit, controlsOf, elementOf, expectLargeLetters, inside, missesShown, openOn, overlap, pageDesign,
    phoneOf, phoneWindow, playByTaps, screenOf, show, startButtons, tapControl, tapKey, tapPageElement,
    touchDevices, touchStart, touchTarget, touchWindow,
} from './touchplay.mjs';

// ---------------------------------------------------------------------------
// The checks

export function touchChecks(check, { engineName }) {
    const devices = engineName === 'chromium' ? Object.values(touchDevices) : [phoneWindow];

    for (const device of devices) {
        check(`the touch design on ${device.label}: each window whole and filling the screen, controls of 44x44, large letters, a whole game by taps`, async ({ open, soft }) => {
            const page = await openOn(open, device);
            const start = await touchStart(page, soft);
            soft((await pageDesign(page)) === 'tocco', `${page.device}: the page's design is "${await pageDesign(page)}", not "tocco"`);
            await tapControl(page, start, startButtons.program);
            let form1 = await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' });
            await waitForNoWindow(page, titles.inizio);
            const letters = await expectLargeLetters(page, form1, soft);
            const { result, played } = await playByTaps(page, titles.form1);
            form1 = await touchWindow(page, soft, titles.form1, { ready: 'Ancora' });
            // "Ancora" by a tap: a new game, every key back.
            await tapControl(page, form1, 'Ancora');
            form1 = await until('a new game in Form1, every key back', async () => {
                const window = await windowByTitle(page, titles.form1);
                return window && [...played].every((l) => elementOf(window, `Lettera ${l}`)) && window;
            });
            await tapControl(page, await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' }), 'Menu');
            await touchStart(page, soft);
            return `${page.device}: Form1 ${show(form1.frame)} in ${show(await screenOf(page))}; ${letters}; ` +
                `${played.size} taps, ${result.text.includes('HAI INDOVINATO') ? 'won' : 'lost'} at "${result.mask}"`;
        });
    }

    check('the touch design: Inser with the word typed and "Vai", then Form3 by taps', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        await tapControl(page, await touchStart(page, soft), startButtons.companion);
        let inser = await touchWindow(page, soft, titles.inser, { ready: 'Vai' });
        await audit(page, soft, 'Inser in the touch design');
        const typed = async () => elementOf(await windowByTitle(page, titles.inser), /^perché$|^Parola da far indovinare: perché$/u);
        await page.keyboard.type('perché');
        if (!soft(await until('the word in the entry', typed, { timeout: 3000 }).catch(() => null),
            `${page.device}: the word typed in a new Inser did not reach its entry: the entry has not the focus`)) {
            inser = await windowByTitle(page, titles.inser);
            await tapControl(page, inser, 'Parola da far indovinare');
            await page.keyboard.type('perché');
            await until('the word in the entry, after a tap on it', typed);
        }
        await tapControl(page, await windowByTitle(page, titles.inser), 'Vai');
        const form3 = await touchWindow(page, soft, titles.form3, { ready: 'Lettera A' });
        await waitForNoWindow(page, titles.inser);
        expect(maskOf(form3) === 'P----É', `${page.device}: Form3 shows "${maskOf(form3)}", not "P----É"`);
        const letters = await expectLargeLetters(page, form3, soft);
        await audit(page, soft, 'Form3 in the touch design');
        const played = new Set();
        let result;
        for (const letter of ['C', 'E', 'H', 'R'])
            result = await tapKey(page, titles.form3, letter, played);
        expect(result.mask === 'PERCHÉ' && result.text.includes('HAI INDOVINATO'), `${page.device}: after C, E, H, R: ${result.text}`);
        return `${page.device}: Inser ${show(inser.frame)}, Form3 ${letters}`;
    });

    check('the touch design: a device turned mid-game keeps the game and lays the window out again', async ({ open, soft }) => {
        const device = phoneOf(engineName);
        const page = await openOn(open, device);
        await tapControl(page, await touchStart(page, soft), startButtons.program);
        await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' });
        const played = new Set();
        let result;
        for (const letter of ['A', 'E', 'K'])
            result = await tapKey(page, titles.form1, letter, played);
        const turns = [
            { label: `${device.label} turned on its side`, viewport: { width: device.viewport.height, height: device.viewport.width } },
            { label: `${device.label} turned upright again`, viewport: device.viewport },
        ];
        const seen = [];
        for (const turn of turns) {
            await page.setViewportSize(turn.viewport);
            page.device = turn.label;
            await until('the page to have the turned screen', async () => {
                const screen = await screenOf(page);
                return near(screen.width, turn.viewport.width, 1) && near(screen.height, turn.viewport.height, 1);
            }, { seen: async () => show(await screenOf(page)) });
            const form1 = await touchWindow(page, soft, titles.form1, { ready: 'Lettera B' });
            soft(maskOf(form1) === result.mask, `${page.device}: Form1 shows "${maskOf(form1)}", not the mask "${result.mask}" of before`);
            soft(missesShown(form1) === result.misses, `${page.device}: the gallows shows ${missesShown(form1)} misses, not ${result.misses}`);
            const back = [...played].filter((l) => elementOf(form1, `Lettera ${l}`));
            soft(back.length === 0, `${page.device}: the keys already played are back: ${back.join(', ')}`);
            seen.push(`${turn.viewport.width}x${turn.viewport.height}: Form1 ${show(form1.frame)}`);
            // The game goes on by taps.
            const letter = [...'OSTU'].find((l) => !played.has(l));
            result = await tapKey(page, titles.form1, letter, played);
            if (result.text.includes('Per giocare ancora'))
                break;
        }
        return `${seen.join('; ')}; "${result.mask}" with ${result.misses} misses`;
    }, { needs: 'turn' });

    check('the touch design: the example\'s message over Form2, then Form2 by taps', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        await tapControl(page, await touchStart(page, soft), startButtons.file);
        const message = await touchWindow(page, soft, titles.example, { message: true, ready: /esempio/iu });
        await audit(page, soft, 'the example\'s message over Form2 in the touch design');
        const button = controlsOf(message).find((e) => e.tag === 'button' || e.role === 'button');
        expect(button, `${page.device}: the example's message has no button`);
        await tapOver(page, button.rect);
        await waitForNoWindow(page, titles.example);
        await touchWindow(page, soft, titles.form2, { ready: 'Lettera A' });
        const played = new Set();
        const result = await tapKey(page, titles.form2, 'X', played);
        return `${page.device}: the message ${show(message.frame)}, "${button.text}" tapped; Form2 plays "${result.mask}"`;
    });

    check('the touch design: "Sfida un amico", "Le tue parole" and "Condividi le parole" by taps, the corner\'s buttons in a strip of their own', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        const start = await touchStart(page, soft);
        // The corner's buttons: a fingertip's size, on the screen, over no window.
        const corner = await page.evaluate(() => [...document.querySelectorAll('#angolo button')].map((b) => {
            const r = b.getBoundingClientRect();
            return { id: b.id, rect: { x: r.x, y: r.y, width: r.width, height: r.height } };
        }));
        const screen = await screenOf(page);
        for (const button of corner) {
            soft(button.rect.width >= touchTarget - 0.5 && button.rect.height >= touchTarget - 0.5,
                `${page.device}: the corner's #${button.id} is ${show(button.rect)}, under 44x44`);
            soft(inside(button.rect, screen), `${page.device}: the corner's #${button.id} at ${show(button.rect)} is not on the screen ${show(screen)}`);
            soft(!overlap(button.rect, start.frame), `${page.device}: the corner's #${button.id} at ${show(button.rect)} lies over the start window ${show(start.frame)}`);
        }

        await tapPageElement(page, '#sfida');
        await touchWindow(page, soft, 'Sfida un amico', { ready: 'Crea il link' });
        await page.keyboard.type('volpe');
        await until('"volpe" in the entry', async () => (await windowByTitle(page, 'Sfida un amico'))?.a11y
            .some((e) => e.tag === 'input' && e.text === 'volpe'));
        await tapControl(page, await windowByTitle(page, 'Sfida un amico'), 'Crea il link');
        const challenge = await touchWindow(page, soft, 'Sfida un amico', { ready: /^Il link: .*#s1\./u });
        await audit(page, soft, '"Sfida un amico" showing a link in the touch design');
        await tapControl(page, challenge, 'Chiudi');
        await waitForNoWindow(page, 'Sfida un amico');

        await tapPageElement(page, '#parole-tue');
        const own = await touchWindow(page, soft, 'Le tue parole', { ready: 'Condividi con un link' });
        await tapControl(page, own, 'Le tue parole, una per riga');
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Delete');
        await page.keyboard.type('orso\nlupo\nvolpe');
        await until('the typed list in the box', async () => /^Le tue parole, una per riga: orso\nlupo\nvolpe$/iu.test(
            elementOf(await windowByTitle(page, 'Le tue parole'), 'Le tue parole, una per riga')?.text ?? ''));
        await tapControl(page, await windowByTitle(page, 'Le tue parole'), 'Condividi con un link');
        const share = await touchWindow(page, soft, 'Condividi le parole', { ready: /^Il link: .*#p1\./u });
        await audit(page, soft, '"Condividi le parole" in the touch design');
        await tapControl(page, share, 'Chiudi');
        await waitForNoWindow(page, 'Condividi le parole');
        return `${page.device}: the corner's ${corner.map((b) => `#${b.id} ${show(b.rect)}`).join(', ')}; "Condividi le parole" ${show(share.frame)}`;
    });

    check('the touch design: a class link opened in the open tab plays its list', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        await touchStart(page, soft);
        const words = ['ORSO', 'LUPO', 'VOLPE'];
        const url = await page.evaluate(() => location.href.split('#')[0]);
        await page.evaluate(() => { window.__ombrastroBefore = true; });
        // As a link followed in the tab: the same page, a new fragment.
        const link = `${url}#${fragmentCarrying('p1.', words.join('\n'))}`;
        await page.evaluate((link) => { location.assign(link); }, link).catch(() => {});
        await until('the page to start again with the link', async () => {
            try {
                return await page.evaluate(() => !window.__ombrastroBefore && document.body.dataset.stato === 'gioco');
            } catch {
                return false; // the page is loading
            }
        }, { timeout: 60_000 });
        const message = await touchWindow(page, soft, titles.inizio, {
            message: true, ready: /^Questo link porta una lista di 3 parole\./u, timeout: 30_000,
        });
        const button = controlsOf(message).find((e) => e.tag === 'button' || e.role === 'button');
        expect(button, `${page.device}: the link's message has no button`);
        await tapOver(page, button.rect);
        await until('the link\'s message to close', async () => !(await shownWindows(page)).some((w) => w.id === message.id));
        await tapControl(page, await touchStart(page, soft), startButtons.file);
        await touchWindow(page, soft, titles.form2, { ready: 'Lettera A' });
        const { mask } = await tapKey(page, titles.form2, 'X', new Set());
        expect(words.some((word) => maskFits(mask, word)), `${page.device}: Form2 plays "${mask}", no word of the link's list`);
        return `${page.device}: Form2 plays "${mask}" after the link opened in the tab`;
    });

    check('the touch design: axe-core finds no critical or serious fault in the start window and Form1', async ({ open, soft }) => {
        const page = await openOn(open, phoneOf(engineName));
        const start = await touchStart(page, soft);
        await audit(page, soft, 'the start window in the touch design');
        await tapControl(page, start, startButtons.program);
        await touchWindow(page, soft, titles.form1, { ready: 'Lettera A' });
        await tapKey(page, titles.form1, 'A', new Set());
        await audit(page, soft, 'Form1 during a game in the touch design');
    });

    check('on a computer with a mouse (1024×768) every window keeps its design: the start window 366x341, Form1 590x297, keys 17x17', async ({ open, soft }) => {
        const page = await open({ viewport: { width: 1024, height: 768 } });
        const start = await startWindow(page);
        soft((await pageDesign(page)) === 'progetto', `with a mouse at 1024x768 the page's design is "${await pageDesign(page)}", not "progetto"`);
        await clickAt(page, start, 'inizio', design.inizio.command1);
        const form1 = await waitForWindow(page, titles.form1, { size: design.form1.size });
        const keyed = await until('the keys in Form1\'s screen reader\'s view', async () => {
            const window = await windowByTitle(page, titles.form1);
            return window && [...'AMNZ'].every((l) => elementOf(window, `Lettera ${l}`)) && window;
        });
        for (const letter of 'AMNZ') {
            const element = elementOf(keyed, `Lettera ${letter}`);
            const [x, y, w, h] = keyRect('form1', letter);
            const at = await pagePoint(page, form1, 'form1', x, y);
            soft(near(element.rect.width, w, 1) && near(element.rect.height, h, 1),
                `the key "${letter}"'s element is ${element.rect.width.toFixed(1)}x${element.rect.height.toFixed(1)}, not 17x17`);
            soft(near(element.rect.x, at.x, 1) && near(element.rect.y, at.y, 1),
                `the key "${letter}"'s element lies at ${show(element.rect)}, not over its key at ${at.x.toFixed(0)},${at.y.toFixed(0)}`);
        }
        await clickAt(page, form1, 'form1', keyRect('form1', 'A'));
        await waitForGuessResult(page, 'A');
        expect((await pageState(page)) === 'gioco', `data-stato is "${await pageState(page)}"`);
    });
}
