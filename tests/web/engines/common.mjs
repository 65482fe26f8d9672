// What the engines' drivers share: the site's language, key chords as
// playwright names them, the files a driver hands to a file chooser, and
// the page's script that keeps its file input for a driver that cannot
// answer the browser's own chooser.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The site's language, as an Italian player's browser asks for it.
export const locale = 'it-IT';

// "Shift+Tab" as its keys, modifiers first; "+" alone is a key.
export function chord(keys) {
    return keys === '+' || !keys.includes('+') ? [keys] : keys.split('+');
}

// A file of these bytes under this name, in a new folder of its own: what a
// driver hands to the browser's file chooser.
export function fileOnDisk({ name, buffer }) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-file-'));
    const file = path.join(folder, name);
    fs.writeFileSync(file, buffer);
    return file;
}

// Where a driver cannot answer the browser's own file chooser, the page's
// file input is kept when the page clicks it, instead of opening the
// chooser; the driver then gives a file to that input, as WebDriver gives
// files to an input.
export const fileChooserCatcher = () => {
    window.__ombrastroChooser = null;
    const original = HTMLInputElement.prototype.click;
    HTMLInputElement.prototype.click = function click() {
        if (this.type !== 'file')
            return original.call(this);
        window.__ombrastroChooser = this;
        return undefined;
    };
};
