// The memory of the browser that this process started, read from /proc:
// every process below this one (the driver, the browser and its helpers)
// and, of those, the process that runs the page (Chromium's renderer,
// Firefox's content process of a tab, WebKitGTK's web process): its
// resident set is what a tablet's browser ends a tab by.

import fs from 'node:fs';

const pageProcess = {
    chromium: /--type=renderer/u,
    firefox: /-contentproc\b.*\btab\b/u,
    webkit: /WebKitWebProcess/u,
};

function processes() {
    const all = [];
    for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/u.test(name))
            continue;
        try {
            const status = fs.readFileSync(`/proc/${name}/status`, 'utf8');
            const parent = Number(/^PPid:\s+(\d+)/mu.exec(status)?.[1]);
            const rss = Number(/^VmRSS:\s+(\d+) kB/mu.exec(status)?.[1] ?? 0) * 1024;
            const command = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8').replaceAll('\0', ' ');
            all.push({ pid: Number(name), parent, rss, command });
        } catch {
            // Gone while it was read.
        }
    }
    return all;
}

// { pageRss, allRss, pages }: the largest page process's resident bytes,
// those of every process below this one, and how many page processes
// there are.
export function pageProcessMemory(engineName) {
    const all = processes();
    const below = new Set([process.pid]);
    for (let grew = true; grew;) {
        grew = false;
        for (const p of all) {
            if (!below.has(p.pid) && below.has(p.parent)) {
                below.add(p.pid);
                grew = true;
            }
        }
    }
    below.delete(process.pid);
    const mine = all.filter((p) => below.has(p.pid));
    const pages = mine.filter((p) => pageProcess[engineName].test(p.command));
    return {
        pageRss: Math.max(0, ...pages.map((p) => p.rss)),
        allRss: mine.reduce((sum, p) => sum + p.rss, 0),
        pages: pages.length,
    };
}
