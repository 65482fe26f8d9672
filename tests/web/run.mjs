// Every check of scripts/check-web in its order, with node's own runner
// (node:test): each test file in a process of its own, one after the other,
// and node's TAP reporter, whose closing lines count them all (# tests,
// # pass, # fail, # skipped); the exit status is 1 when any test failed.
// scripts/check-web runs it: node --import ./node-path.mjs run.mjs

import { run } from 'node:test';
import { tap } from 'node:test/reporters';
import { fileURLToPath } from 'node:url';

// The checked page (OMBRASTRO_WEB_CHECKED) is built and played in the
// three engines, and nothing else.
const engines = ['checks/chromium.test.mjs', 'checks/firefox.test.mjs', 'checks/webkit.test.mjs'];
const files = (process.env.OMBRASTRO_WEB_CHECKED ? ['steps/build.test.mjs', ...engines] : [
    'steps/lint.test.mjs',
    'steps/build.test.mjs',
    'steps/serve.test.mjs',
    ...engines,
    'steps/screenreader.test.mjs',
    'steps/reproducible.test.mjs',
]).map((file) => fileURLToPath(new URL(file, import.meta.url)));

const stream = run({ files, concurrency: 1 });
stream.on('test:fail', () => {
    process.exitCode = 1;
});
stream.compose(tap).pipe(process.stdout);
