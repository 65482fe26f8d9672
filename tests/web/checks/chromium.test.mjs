// The page's checks in Debian's Chromium, driven by playwright-core
// (engines.mjs), as a suite of node's own runner (suite.mjs).

import { pageSuite } from './suite.mjs';

pageSuite('chromium');
