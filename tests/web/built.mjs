// Where the web checks find the project's tree and the page that scripts/web
// builds: the folder and its zip in the folder that scripts/check-web gives
// (OMBRASTRO_WEB_OUT, OMBRASTRO_WEB_FOLDER), else in the project's own
// build-web, named after debian/changelog's version, as scripts/web names it.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(fileURLToPath(new URL('../..', import.meta.url)));

export const out = process.env.OMBRASTRO_WEB_OUT || path.join(root, 'build-web');

export const folder = process.env.OMBRASTRO_WEB_FOLDER || path.join(out, `ombrastro-${version()}-web`);

// Whether the folder is the checked page (scripts/web --checked).
export const checked = Boolean(process.env.OMBRASTRO_WEB_CHECKED) || folder.endsWith('-web-checked');

function version() {
    const run = spawnSync('dpkg-parsechangelog', ['-l', path.join(root, 'debian/changelog'), '-S', 'Version'],
        { encoding: 'utf8' });
    if (run.status !== 0)
        throw new Error(`dpkg-parsechangelog cannot read debian/changelog: ${run.error?.message ?? run.stderr}`);
    return run.stdout.trim();
}

// Why the checks of the built page cannot run, or null when they can.
export function notBuilt() {
    return fs.existsSync(path.join(folder, 'index.html')) ? null : `no page built in ${folder}: scripts/web builds it`;
}
