// The page's checks in Firefox ESR, driven by puppeteer-core over WebDriver
// BiDi (engines.mjs), as a suite of node's own runner (suite.mjs).

import { pageSuite } from './suite.mjs';

pageSuite('firefox');
