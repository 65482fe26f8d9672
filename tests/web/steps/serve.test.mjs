// The folder's Brotli and gzip copies, and scripts/web --serve sending each
// file in the encoding a browser asks for, the program as application/wasm
// (tests/web/serve_test.py, whose every check is a test here).

import path from 'node:path';
import { describe } from 'node:test';
import { notBuilt, out, root } from '../built.mjs';
import { runStep, testsOfLines } from './steps.mjs';

describe('the compressed copies, as a site\'s server sends them', { skip: notBuilt() ?? false }, async () => {
    const step = await runStep('python3', [path.join(root, 'tests/web/serve_test.py'), root, out], { merged: true });
    testsOfLines(step, 'tests/web/serve_test.py');
});
