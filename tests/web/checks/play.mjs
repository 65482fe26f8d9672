// How the checks play the page, as a player does: the start window and the
// windows it opens with a click, a guess's result as the page's live region
// says it, the word a game window plays, and a word file as Notepad saves
// it; and the console error that every check of the page expects.

import { announcement, clickAt, design, keyRect, pageFocus, titles, until, waitForWindow } from '../lib.mjs';

// Chromium logs the 404 of the word file that the site does not have, and
// each HTTP error a check asks for, as a console error of the page: the
// site has no Parole.txt until a teacher puts one there.
export const noSiteWordFile = /^Failed to load resource: the server responded with a status of 404 .*\(http:\/\/127\.0\.0\.1:\d+\/Parole\.txt\)$/;

export const startSize = design.inizio.size;

// The start window, shown and drawn at its design size.
export async function startWindow(page, timeout) {
    return waitForWindow(page, titles.inizio, { size: startSize, timeout });
}

// Opens a window from the start window with a click on one of its buttons,
// as a player with a mouse does; the keyboard's own way in is checked apart.
export async function openFromStart(page, button, title) {
    const start = await startWindow(page);
    await clickAt(page, start, 'inizio', design.inizio[button]);
    return waitForWindow(page, title);
}

// A guess's spoken result, as the page's live region says it.
const guessPattern = /^([A-Z]) (non c'è|c'è(?: (\d+) volte)?)\. Parola: (.*?)\. Errori: (\d+) su 6\./su;

// Waits for the result of a guess of \`letter\` in #annuncio, or, with a
// set of letters instead, of any letter not in it (the next guess, whatever
// key had the focus).
// A text that #annuncio held before the guess (\`before\`) is not its result.
export async function waitForGuessResult(page, letter, { before } = {}) {
    const wanted = (said) => (typeof letter === 'string' ? said === letter : !letter.has(said));
    const text = await until(`the result of ${typeof letter === 'string' ? `"${letter}"` : 'the next guess'} in #annuncio`, async () => {
        const said = await announcement(page);
        const match = said && said !== before && guessPattern.exec(said);
        return match && wanted(match[1]) ? said : null;
    }, { seen: async () => `#annuncio "${await announcement(page)}", the page's focus on ${await pageFocus(page)}` });
    const [, guessed, verdict, times, spelled, misses] = guessPattern.exec(text);
    return {
        text,
        letter: guessed,
        hits: verdict === "non c'è" ? 0 : Number(times ?? 1),
        mask: spelled.split(', ').map((part) => (part === 'trattino' ? '-' : part)).join(''),
        misses: Number(misses),
    };
}

// Windows-1252 (ANSI) text as Notepad saves it: CR LF line ends.
export function ansi(lines) {
    return Buffer.from(lines.map((line) => line + '\r\n').join(''), 'latin1');
}

// The word a game window plays, as a guess shows it: a click on the key of
// a letter the word lacks, and the mask that #annuncio then spells.
export async function maskByGuess(page, title, form, letter) {
    const window = await waitForWindow(page, title);
    const before = await announcement(page);
    await clickAt(page, window, form, keyRect(form, letter));
    return (await waitForGuessResult(page, letter, { before })).mask;
}
