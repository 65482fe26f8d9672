// The soak's figures, one engine a row, from the reports that soak.mjs
// wrote (first visits, reloads, rounds), and each trap, page error, lost focus and crash it met; the exit
// status is 1 when any engine lost a visit, a reload or a round, or met a trap, a
// page error or a crash, or left no report.
//
// The page's memory: the page process's resident size after the first
// round played after the warm-up (the first five rounds), the last, and
// the largest between them.
//
// Usage: node summary.mjs ENGINE.json...

import fs from 'node:fs';
import path from 'node:path';

const mb = (bytes) => `${Math.round(bytes / 1048576)}`;
const warmUp = 5;
let failed = false;
const rows = [];
const details = [];

for (const file of process.argv.slice(2)) {
    if (!fs.existsSync(file)) {
        failed = true;
        rows.push(`| ${path.basename(file, '.json')} | no report: the soak did not finish (its .log says why) |`);
        continue;
    }
    const f = JSON.parse(fs.readFileSync(file, 'utf8'));
    const samples = f.memory.filter((sample) => sample.round > warmUp && sample.pageRss > 0);
    let memory = 'too few rounds';
    if (samples.length >= 2) {
        const largest = Math.max(...samples.map((s) => s.pageRss));
        const last = samples.at(-1).pageRss;
        memory = `${mb(samples[0].pageRss)} → ${mb(last)} (largest ${mb(largest)})`;
    }
    const starts = f.starts ?? { played: 0, planned: 0, lost: 0 };
    const lostRounds = f.firstVisits.lost + starts.lost + f.rounds.lost;
    if (lostRounds || f.traps.length || f.pageErrors.length || f.crashes.length)
        failed = true;
    rows.push(`| ${f.engine} | ${f.firstVisits.played}/${f.firstVisits.planned} | ${starts.played}/${starts.planned} | ${f.rounds.played} (${f.reloads} reloads) | ` +
        `${lostRounds} | ${f.traps.length} | ${f.pageErrors.length} | ${f.lostFocus.length} | ${f.crashes.length} | ${memory} |`);
    for (const [kind, list] of [['trap', f.traps], ['page error', f.pageErrors], ['crash', f.crashes], ['lost focus', f.lostFocus]]) {
        for (const entry of list)
            details.push(`${f.engine}, ${entry.where}: ${kind}${entry.problem ? `: ${entry.problem.split('\n')[0].slice(0, 400)}` : ''}`);
    }
}

console.log('| engine | first visits | reloads | rounds | lost | traps | page errors | lost focus | crashes | page process MB after warm-up → at the end |');
console.log('|---|---|---|---|---|---|---|---|---|---|');
for (const row of rows)
    console.log(row);
for (const line of details)
    console.log(`- ${line}`);
process.exitCode = failed ? 1 : 0;
