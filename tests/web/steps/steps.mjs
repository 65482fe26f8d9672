// What check-web's steps beside the page's checks share: a command run for
// a test, its output passed on as it comes, and the lines "ok - WHAT" and
// "FAIL - WHAT" of a step that checks several things, each made a test.

import { spawn } from 'node:child_process';
import { it } from 'node:test';

// Runs a command, its output passed on to this test file's own as it comes
// (node's runner reports it); with `merged`, its standard error goes into
// its standard output, as a terminal shows them. Gives its status (or the
// signal that ended it) and its standard output.
export function runStep(command, args, { cwd, merged = false } = {}) {
    const [file, argv] = merged ? ['bash', ['-c', 'exec "$@" 2>&1', 'bash', command, ...args]] : [command, args];
    return new Promise((resolve) => {
        const child = spawn(file, argv, { cwd, stdio: ['ignore', 'pipe', 'pipe'] });
        let stdout = '';
        child.stdout.on('data', (data) => {
            stdout += data;
            process.stdout.write(data);
        });
        child.stderr.on('data', (data) => process.stderr.write(data));
        child.once('error', (error) => resolve({ status: error.message, stdout }));
        child.once('close', (status, signal) => resolve({ status: signal ?? status, stdout }));
    });
}

// A test for each line "ok - WHAT" or "FAIL - WHAT" of a step's output,
// named WHAT, which fails with the indented lines after its FAIL line; and
// one that fails if the step ended with another status than 0 before any of
// its checks failed. To be called in a suite (describe()).
export function testsOfLines(step, what) {
    const results = [];
    for (const line of step.stdout.split('\n')) {
        const match = /^(ok|FAIL) - (.*)$/u.exec(line);
        if (match)
            results.push({ passed: match[1] === 'ok', name: match[2], why: [] });
        else if (results.length && /^ {2}\S/u.test(line))
            results.at(-1).why.push(line.trim());
    }
    for (const { passed, name, why } of results) {
        it(name, () => {
            if (!passed)
                throw new Error(why.length ? why.join('\n') : `${what} says it failed (above)`);
        });
    }
    if (step.status !== 0 && results.every((result) => result.passed)) {
        it(`${what} ended with status ${step.status} before its checks were done`, () => {
            throw new Error(`${what} ended with status ${step.status}`);
        });
    }
}
