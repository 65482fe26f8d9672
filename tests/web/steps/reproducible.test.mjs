// The page built again from another clone in a longer path, in another time
// zone, umask and locale, with the same bytes in every file of the folder
// and in the zip, the files that differ named: check-web's own third step,
// which scripts/check-web --second-build takes alone, each of its checks a
// test here.

import path from 'node:path';
import { describe } from 'node:test';
import { notBuilt, root } from '../built.mjs';
import { runStep, testsOfLines } from './steps.mjs';

describe('second build, for reproducibility', { skip: notBuilt() ?? false }, async () => {
    const step = await runStep(path.join(root, 'scripts/check-web'), ['--second-build'], { merged: true });
    testsOfLines(step, 'scripts/check-web --second-build');
});
