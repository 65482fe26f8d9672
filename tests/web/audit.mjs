// Audits a served page with Lighthouse in Debian's Chromium, in
// Lighthouse's mobile profile (a phone's screen, a slowed processor and
// slow 4G, simulated), for its performance and best practices.
//
// Usage: scripts/web-node tests/web/audit.mjs URL
// Prints on stdout
//   lighthouse VERSION
//   performance SCORE
//   best-practices SCORE
//   transferred BYTES
//   interactive MS
// and on stderr each audit of the two that falls short, with what it found.

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { chromiumArgs, chromiumPath } from './engines.mjs';

const url = process.argv[2];
if (!url || process.argv.length !== 3) {
    console.error('usage: scripts/web-node tests/web/audit.mjs URL');
    process.exit(2);
}

const browser = await chromeLauncher.launch({
    chromePath: chromiumPath,
    chromeFlags: chromiumArgs,
});
try {
    const { lhr } = await lighthouse(url, {
        port: browser.port,
        output: 'json',
        logLevel: 'error',
        onlyCategories: ['performance', 'best-practices'],
    });
    console.log(`lighthouse ${lhr.lighthouseVersion}`);
    for (const category of Object.values(lhr.categories)) {
        console.log(`${category.id} ${category.score}`);
        for (const { id } of category.auditRefs) {
            const audit = lhr.audits[id];
            if (audit.score === null || audit.score >= 1 || audit.scoreDisplayMode === 'informative')
                continue;
            const items = (audit.details?.items ?? []).map((item) => item.url ?? item.node?.selector ?? '').filter(Boolean);
            console.error(`${category.id}: ${id} ${audit.score} ${audit.displayValue ?? ''} ${items.slice(0, 3).join(' ')}`);
        }
    }
    console.log(`transferred ${lhr.audits['total-byte-weight'].numericValue}`);
    console.log(`interactive ${Math.round(lhr.audits.interactive.numericValue)}`);
} finally {
    await browser.kill();
}
