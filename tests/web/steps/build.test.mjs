// The page built from a clean clone of HEAD by scripts/web: a folder of
// static files with Brotli and gzip copies, and its zip. The folder of an
// earlier build goes first, so that no check after a failed build plays an
// older page.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { folder, out, root } from '../built.mjs';
import { runStep } from './steps.mjs';

// The checked page, when OMBRASTRO_WEB_CHECKED asks for it.
const checked = Boolean(process.env.OMBRASTRO_WEB_CHECKED);

test(`scripts/web${checked ? ' --checked' : ''} built ${folder} and its zip`, async () => {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(`${folder}.zip`, { force: true });
    const step = await runStep(path.join(root, 'scripts/web'), [...(checked ? ['--checked'] : []), '--out', out]);
    const printed = step.stdout.trimEnd().split('\n').at(-1);
    assert.ok(step.status === 0 && printed === folder && fs.existsSync(path.join(folder, 'index.html')) &&
        fs.existsSync(`${folder}.zip`),
    `scripts/web did not build, or did not print the folder ${folder} last (it printed "${printed}")`);
});
