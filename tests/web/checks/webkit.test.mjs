// The page's checks in WebKitGTK's MiniBrowser, driven by its WebDriver
// server on an X server of the suite's own (engines.mjs), as a suite of
// node's own runner (suite.mjs).

import { pageSuite } from './suite.mjs';

pageSuite('webkit');
