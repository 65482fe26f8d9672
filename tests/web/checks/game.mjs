// A game as a player with the keyboard plays it, and as a screen reader
// reads it: the focus on the start window's first button and on Form1's
// first key, a whole game to its end, "Menu" during a lock, the companion's
// word with an accent typed in Inser and won in Form3, and the masked word,
// each guess's result and the gallows in the accessibility tree.

import {
    a11yElement, clickAt, design, expect, expectAccessible, keyRect, maskFits, maskOf, near, pressKeys, shownA11y,
    qtWindows, shownWindows, titles, until, waitForNoWindow, waitForWindow, windowByTitle,
} from '../lib.mjs';
import { openFromStart, startWindow, waitForGuessResult } from './play.mjs';

// How many presses of Tab take the focus from one key to another: the keys
// already guessed are gone from the tab order.
function tabsBetween(from, to, guessed) {
    let tabs = 0;
    for (let code = from.charCodeAt(0); code < to.charCodeAt(0); ++code) {
        if (!guessed.has(String.fromCharCode(code + 1)))
            ++tabs;
    }
    return tabs;
}

const entryRect = [24, 64, 297, 33]; // Text1 in Frame1, in Inser's pixels
const vaiRect = [138, 120, 73, 33]; // Command1, "Vai"

// The nodes of the page's accessibility tree, as the browser gives them to a
// screen reader: Chromium's own over its debugging protocol; in an engine
// without it, the page's accessibility elements (Qt's and #annuncio) that no
// aria-hidden hides, with the role, name, value and description that their
// attributes give.
async function accessibilityTree(page, engine) {
    if (engine.lacks.cdp) {
        return () => page.evaluate(() => {
            const root = document.querySelector('#schermo #qt-shadow-container')?.shadowRoot;
            const elements = [document.getElementById('annuncio'),
                ...(root?.querySelectorAll('.qt-window-a11y-container *') ?? [])].filter(Boolean);
            const hidden = (e) => Boolean(e.closest('[aria-hidden="true"], [hidden], [inert]'));
            const field = (e) => e.tagName === 'INPUT' || e.tagName === 'TEXTAREA';
            return elements.filter((e) => !hidden(e)).map((e) => ({
                role: { value: e.getAttribute('role') ?? (e.tagName === 'BUTTON' ? 'button' : field(e) ? 'textbox' : 'generic') },
                name: { value: e.getAttribute('aria-label') ?? (field(e) ? '' : e.textContent) },
                value: { value: field(e) ? e.value : '' },
                description: { value: e.getAttribute('aria-description') ?? '' },
            }));
        });
    }
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    return async () => (await cdp.send('Accessibility.getFullAXTree')).nodes.filter((n) => !n.ignored);
}

export function gameChecks(check) {
    check('the keyboard starts on the start window\'s first button: Space opens Form1', async ({ open }) => {
        const page = await open();
        await startWindow(page);
        await pressKeys(page, 'Space');
        const opened = await until('a window in place of the start window', async () =>
            (await shownWindows(page)).find((w) => w.title !== titles.inizio && w.canvas?.width > 0));
        expect(opened.title === titles.form1, `Space opened "${opened.title}", not Form1: the focus is not on the first button`);
        await waitForNoWindow(page, titles.inizio);
        expect(near(opened.canvas.width, design.form1.size[0]) && near(opened.canvas.height, design.form1.size[1]),
            `Form1's canvas is ${opened.canvas.width}x${opened.canvas.height}, not 590x297`);
    });

    check('Form1 starts with the focus on "A" and every key in the accessibility tree', async ({ open }) => {
        const page = await open();
        await openFromStart(page, 'command1', titles.form1);
        const keys = await until('the 26 letter keys in Form1\'s accessibility elements', async () => {
            const window = await windowByTitle(page, titles.form1);
            const shown = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'].filter((letter) => shownA11y(window, `Lettera ${letter}`));
            return shown.length === 26 && shown;
        }, { seen: async () => JSON.stringify((await windowByTitle(page, titles.form1))?.a11y.map((e) => e.text)) });
        expect(keys.length === 26, 'keys missing');
        await pressKeys(page, 'Space');
        const result = await waitForGuessResult(page, new Set());
        expect(result.letter === 'A', `Space in a new Form1 guessed "${result.letter}", not "A": the focus is not on the first key`);
    });

    check('a whole game by the keyboard, to its end message and "Ancora"', async ({ open }) => {
        const page = await open();
        await openFromStart(page, 'command1', titles.form1);
        // The first Space guesses the focused key; the second falls within the
        // one-second lock and must do nothing. Each later Space guesses the key
        // after the last one guessed, where the focus goes back after the lock.
        await pressKeys(page, 'Space', 'Space');
        const guessed = new Set();
        let result;
        let mask;
        for (;;) {
            result = await waitForGuessResult(page, guessed);
            const { letter } = result;
            const last = [...guessed].at(-1);
            expect(!last || letter > last, `after "${last}" Space guessed "${letter}", not a key after it`);
            guessed.add(letter);
            const inner = [...result.mask].slice(1, -1);
            expect(inner.filter((c) => c === letter).length === result.hits,
                `"${letter}" was said to be there ${result.hits} times; the mask "${result.mask}" shows it otherwise`);
            expect(!mask || [...mask].every((c, i) => c === '-' || c === result.mask[i]), `the mask went from "${mask}" to "${result.mask}"`);
            mask = result.mask;
            const form1 = await windowByTitle(page, titles.form1);
            expect(a11yElement(form1, `Lettera ${letter}`)?.hidden !== false, `the key of ${letter} is still shown after its guess`);
            if (guessed.size === 1 && letter < 'Z') {
                const next = String.fromCharCode(letter.charCodeAt(0) + 1);
                expect(shownA11y(form1, `Lettera ${next}`), `${next} was guessed too: the second Space was not held by the lock`);
            }
            if (guessed.size === 1)
                await expectAccessible(page, 'Form1 during a game');
            if (result.text.includes('Per giocare ancora'))
                break;
            expect(guessed.size < 26 && result.misses < 6 && mask.includes('-'),
                `the game did not end: "${mask}", ${result.misses} misses: ${result.text}`);
            await pressKeys(page, 'Space');
        }
        const won = !mask.includes('-');
        if (won) {
            expect(result.text.includes('HAI INDOVINATO'), `the word "${mask}" is guessed, and #annuncio says "${result.text}"`);
        } else {
            expect(result.misses === 6, `the game ended with "${mask}" and ${result.misses} misses`);
            const word = /LA PAROLA ERA : ?(\S+?)\./u.exec(result.text)?.[1];
            expect(word && maskFits(mask, word), `the loss does not name a word that fits "${mask}": ${result.text}`);
        }
        await until('"Ancora" in Form1', async () => shownA11y(await windowByTitle(page, titles.form1), 'Ancora'));
        await expectAccessible(page, 'Form1 at the end of a game, with its message');
        return `${won ? 'won' : 'lost'} at "${mask}" with ${result.misses} misses, ${guessed.size} guesses`;
    });

    check('"Menu" returns to the start window, even during a lock', async ({ open }) => {
        const page = await open();
        const form1 = await openFromStart(page, 'command1', titles.form1);
        await clickAt(page, form1, 'form1', keyRect('form1', 'A'));
        await until('the key A to go', async () => a11yElement(await windowByTitle(page, titles.form1), 'Lettera A')?.hidden === true);
        await clickAt(page, form1, 'form1', design.form1.command28);
        await startWindow(page);
        await waitForNoWindow(page, titles.form1);
    });

    check('the companion\'s word: typed with an accent, played in Form3 and won by the keyboard', async ({ open, soft }) => {
        const page = await open();
        const inser = await openFromStart(page, 'command3', titles.inser);
        expect(near(inser.canvas.width, design.inser.size[0]) && near(inser.canvas.height, design.inser.size[1]),
            `Inser's canvas is ${inser.canvas.width}x${inser.canvas.height}, not 349x188`);
        await expectAccessible(page, 'Inser');
        // The entry has the focus: the word goes straight into it.
        const entry = async () => a11yElement(await windowByTitle(page, titles.inser), 'perché');
        await page.keyboard.type('perché');
        if (!soft(await until('the word in the entry', entry, { timeout: 3000 }).catch(() => null),
            'the word typed in a new Inser did not reach its entry: the entry has not the focus')) {
            await clickAt(page, inser, 'inser', entryRect);
            await page.keyboard.type('perché');
            await until('the word in the entry, after a click on it', entry);
        }
        // "Vai", pressed with the mouse: the keyboard's way through the windows
        // is checked in Form1.
        await clickAt(page, await windowByTitle(page, titles.inser), 'inser', vaiRect);
        await waitForWindow(page, titles.form3);
        await waitForNoWindow(page, titles.inser);
        await expectAccessible(page, 'Form3');

        // The first guess shows the word's mask; the focus is then on the key
        // after the one guessed, and Tab moves along the keys still shown.
        await pressKeys(page, 'Space');
        let result = await waitForGuessResult(page, new Set());
        expect(result.mask === 'P----É', `Form3 plays "${result.mask}", not "P----É" (the word "perché" in capitals)`);
        const guessed = new Set([result.letter]);
        let focus = String.fromCharCode(result.letter.charCodeAt(0) + 1);
        for (const letter of ['C', 'E', 'H', 'R'].filter((l) => !guessed.has(l))) {
            await pressKeys(page, ...Array(tabsBetween(focus, letter, guessed)).fill('Tab'), 'Space');
            result = await waitForGuessResult(page, letter);
            expect(result.hits === 1, `"${letter}" in PERCHÉ: ${result.text}`);
            guessed.add(letter);
            focus = String.fromCharCode(letter.charCodeAt(0) + 1);
        }
        expect(result.mask === 'PERCHÉ', `the mask is "${result.mask}" after C, E, H, R`);
        expect(result.text.includes('HAI INDOVINATO'), `the win is not announced: ${result.text}`);
        await until('"Ancora" in Form3', async () => shownA11y(await windowByTitle(page, titles.form3), 'Ancora'));
        // "Ancora" in Form3 asks the companion for the next word.
        await clickAt(page, await windowByTitle(page, titles.form3), 'form3', design.form3.command27);
        await waitForWindow(page, titles.inser);
    });

    // A screen reader explored by touch (TalkBack, VoiceOver) says the
    // control whose element lies under the finger: each element lies over
    // its control, wherever the window is on the page.
    check('each control\'s element of the screen reader\'s view lies over the control on the page', async ({ open }) => {
        const page = await open();
        const show = (r) => `${r.x.toFixed(1)},${r.y.toFixed(1)} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`;
        const misplaced = [];
        let placed = 0;
        const expectOver = async (window, form, controls) => {
            const [designWidth, designHeight] = design[form].size;
            const scale = [window.canvas.width / designWidth, window.canvas.height / designHeight];
            const wanted = controls.map(({ id, rect: [x, y, w, h] }) => ({
                id, box: { x: window.canvas.x + x * scale[0], y: window.canvas.y + y * scale[1], width: w * scale[0], height: h * scale[1] },
            }));
            const over = (a, b) => near(a.x, b.x, 2) && near(a.y, b.y, 2) && near(a.width, b.width, 2) && near(a.height, b.height, 2);
            const seen = () => qtWindows(page).then((windows) => windows.find((w) => w.id === window.id));
            const all = await until(`the elements of "${window.title}" over their controls`, async () => {
                const now = await seen();
                return now && wanted.every(({ id, box }) => now.a11y.some((e) => e.id.endsWith(id) && over(e.box, box))) && now;
            }, { timeout: 10_000, seen: async () => JSON.stringify((await seen())?.a11y.slice(0, 4).map((e) => [e.id, e.box])) }).catch(() => null);
            const now = all ?? await seen();
            for (const { id, box } of wanted) {
                const element = now.a11y.find((e) => e.id.endsWith(id));
                if (!element || !over(element.box, box))
                    misplaced.push(`${window.title} ${id}: ${element ? show(element.box) : 'no element'}, not ${show(box)}`);
                else
                    placed += 1;
            }
        };
        const start = await startWindow(page);
        await expectOver(start, 'inizio', ['command1', 'command2', 'command3'].map((name, index) =>
            ({ id: `.Command${index + 1}`, rect: design.inizio[name] })));
        await clickAt(page, start, 'inizio', design.inizio.command1);
        const form1 = await waitForWindow(page, titles.form1);
        const keys = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'].map((letter, index) => ({ id: `.Command${index + 1}`, rect: keyRect('form1', letter) }));
        await expectOver(form1, 'form1', [...keys, { id: '.Command28', rect: design.form1.command28 }]);
        expect(misplaced.length === 0, misplaced.join('; '));
        return `${placed} elements over their controls`;
    });

    check('the accessibility tree shows the masked word, each guess\'s result and the gallows', async ({ open, soft, engine }) => {
        const page = await open();
        await openFromStart(page, 'command1', titles.form1);
        const tree = await accessibilityTree(page, engine);
        const nameOf = (node) => String(node.name?.value ?? '');
        const shows = (node, text) => nameOf(node).includes(text) || String(node.value?.value ?? '').includes(text) ||
            String(node.description?.value ?? '').includes(text);

        const live = await page.evaluate(() => document.getElementById('annuncio')?.getAttribute('aria-live'));
        expect(live === 'polite' || live === 'assertive', `#annuncio has aria-live="${live}"`);
        let nodes = await tree();
        expect(nodes.some((n) => n.role?.value === 'button' && nameOf(n) === 'Lettera X'),
            'the accessibility tree has no button "Lettera X"');

        // A guess: its result is read out, and the word's box shows the new mask.
        const form1 = await windowByTitle(page, titles.form1);
        await clickAt(page, form1, 'form1', keyRect('form1', 'X'));
        const result = await waitForGuessResult(page, 'X');
        nodes = await until('the result of X in the accessibility tree', async () => {
            const now = await tree();
            return now.some((n) => shows(n, result.text)) && now;
        });
        const maskNode = nodes.find((n) => shows(n, result.mask) && !shows(n, result.text));
        soft(maskNode, `no node of the accessibility tree but #annuncio shows the mask "${result.mask}": the box "Parola da indovinare" says ${JSON.stringify(
            nodes.filter((n) => nameOf(n).startsWith('Parola da indovinare')).map(nameOf))}`);
        const after = await windowByTitle(page, titles.form1);
        soft(maskOf(after) === result.mask, `the box "Parola da indovinare" holds ${JSON.stringify(a11yElement(after, 'Parola da indovinare')?.text)}, not the mask "${result.mask}"`);

        // The gallows picture shown is named after the misses so far.
        const stage = `Forca: ${result.misses} ${result.misses === 1 ? 'errore' : 'errori'} su 6`;
        const pictures = after.a11y.filter((e) => e.text.startsWith('Forca:') && !e.hidden).map((e) => e.text);
        soft(pictures.length === 1 && pictures[0] === stage, `after "${result.text}" the gallows shown is named ${JSON.stringify(pictures)}, not "${stage}"`);
        const onKey = after.a11y.find((e) => e.description.includes(result.text));
        return `"${result.text}" in #annuncio${onKey ? ` and on "${onKey.text}"` : ''}; the word's box: ${maskNode ? `"${nameOf(maskNode) || String(maskNode.value?.value ?? '')}"` : 'no mask'}${
            engine.lacks.cdp ? `; ${engine.lacks.cdp}` : ''}`;
    });
}
