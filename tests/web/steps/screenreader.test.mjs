// A blind player's game on the built folder, in each browser: Orca, headless
// on a private X server, says the start window and its buttons, Form1 with
// its key and word, a guess and its result, "Menu", Form2 with the example's
// message over it, the companion's word typed in Inser, Form3 won to its
// end, and the window read in browse mode, where Enter presses a key
// (tests/accessibility/web_screenreader_test.py).

import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { folder, notBuilt, root } from '../built.mjs';
import { runStep } from './steps.mjs';

const browsers = { chromium: 'Chromium', firefox: 'Firefox ESR' };

for (const [browser, name] of Object.entries(browsers)) {
    test(`Orca says the page's windows, controls, messages and news in ${name}`, { skip: notBuilt() ?? false }, async (t) => {
        const step = await runStep(path.join(root, 'scripts/with-xserver'), ['--', '/usr/bin/python3',
            path.join(root, 'tests/accessibility/web_screenreader_test.py'), browser, folder], { merged: true });
        const heard = /played by ear in [0-9.]* s/u.exec(step.stdout)?.[0];
        if (heard)
            t.diagnostic(heard);
        assert.equal(step.status, 0, `Orca in ${name}: ${step.stdout.split('\n').find((line) => /^(FAIL|SKIPPED)/u.test(line)) ?? ''}`);
    });
}
