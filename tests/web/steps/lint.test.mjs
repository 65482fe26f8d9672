// ESLint's recommended rules (eslint.config.mjs) on every JavaScript file of
// the project, at the version that tests/web/package-lock.json pins.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';
import { root } from '../built.mjs';
import { runStep } from './steps.mjs';

// The test tools are found through NODE_PATH, which only require() reads.
const require = createRequire(import.meta.url);
const eslintPackage = require.resolve('eslint/package.json');
const { version } = require(eslintPackage);
const files = spawnSync('git', ['ls-files', '*.js', '*.mjs', '*.js.in'], { cwd: root, encoding: 'utf8' })
    .stdout.split('\n').filter(Boolean).length;

test(`ESLint ${version} finds nothing in the project's JavaScript (${files} files)`, async () => {
    const eslint = path.join(path.dirname(eslintPackage), 'bin/eslint.js');
    const step = await runStep(process.execPath,
        ['--import', path.join(root, 'tests/web/node-path.mjs'), eslint, '--max-warnings', '0', '.'], { cwd: root });
    assert.equal(step.status, 0, 'ESLint finds faults in the project\'s JavaScript (above)');
});
