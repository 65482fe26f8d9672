// The link's format as the checks write and read it, apart from the game's
// own code, and the QR reader (Debian's zbarimg) that reads a link's code
// back from a picture.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { CheckFailure, expect, until } from '../../lib.mjs';

// The link's format, as the checks write and read it: after "#", the kind
// ("p" a list, "s" a friend's word) and the version ("1"), a dot, then in
// base64url without padding: the length of the packed text (2 bytes, big
// endian), the text in UTF-8 packed by raw deflate, and the CRC-32 of the
// prefix's ASCII bytes followed by the length and the packed text (4 bytes).

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k)
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

// The CRC-32 of zlib and PNG over the buffers one after the other.
function crc32(...buffers) {
    let c = 0xffffffff;
    for (const buffer of buffers) {
        for (const byte of buffer)
            c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
}

// A fragment (without "#") that carries these packed bytes after `prefix`.
export function fragmentOf(prefix, packed) {
    const length = Buffer.alloc(2);
    length.writeUInt16BE(packed.length);
    const body = Buffer.concat([length, packed]);
    const check = Buffer.alloc(4);
    check.writeUInt32BE(crc32(Buffer.from(prefix, 'ascii'), body));
    return prefix + Buffer.concat([body, check]).toString('base64url');
}

// A fragment that carries this text, packed as the game packs it.
export function fragmentCarrying(prefix, text) {
    return fragmentOf(prefix, zlib.deflateRawSync(Buffer.from(text, 'utf8'), { level: 9 }));
}

// What a link's fragment carries: its kind and text, read by the format
// above; anything else fails the check with what is wrong.
export function readFragment(fragment) {
    const match = /^([ps])1\.([A-Za-z0-9_-]+)$/u.exec(fragment);
    expect(match, `the fragment "${fragment.slice(0, 80)}" is not "p1." or "s1." and base64url`);
    const [, kind, encoded] = match;
    const bytes = Buffer.from(encoded, 'base64url');
    expect(bytes.toString('base64url') === encoded, `the fragment's base64url is not written as an encoder writes it: ${encoded.slice(0, 40)}…`);
    expect(bytes.length >= 6, `the fragment carries only ${bytes.length} bytes`);
    const packedLength = bytes.readUInt16BE(0);
    expect(bytes.length === 2 + packedLength + 4, `the fragment carries ${bytes.length} bytes for ${packedLength} packed ones`);
    const body = bytes.subarray(0, 2 + packedLength);
    expect(bytes.readUInt32BE(2 + packedLength) === crc32(Buffer.from(`${kind}1.`, 'ascii'), body),
        'the fragment\'s CRC-32 is not that of its prefix, length and packed text');
    let text;
    try {
        text = zlib.inflateRawSync(body.subarray(2)).toString('utf8');
    } catch (error) {
        expect(false, `the fragment's text is no raw deflate stream: ${error.message}`);
    }
    return { kind, text };
}

export function fragmentOfLink(link) {
    return link.slice(link.indexOf('#') + 1);
}

// Whether a text carries these lines, one per line (a last line end allowed).
export function carriesLines(text, lines) {
    return text.replace(/\n$/u, '') === lines.join('\n');
}

// ---------------------------------------------------------------------------
// The QR reader

// The texts of the QR codes that zbarimg finds in a picture file, one for each.
export function readQrCodes(file) {
    const run = spawnSync('zbarimg', ['-q', '--raw', file], { encoding: 'utf8' });
    expect(!run.error, () => `zbarimg (Debian's zbar-tools) could not run: ${run.error.message}`);
    // zbarimg ends with 4 when it finds no code.
    expect(run.status === 0 || run.status === 4, `zbarimg ended with ${run.status}: ${run.stderr}`);
    return run.stdout.split('\n').filter(Boolean);
}

// The QR codes on the page as drawn: the window's canvas is painted a frame
// after its accessibility view shows the link, so screenshots are taken
// until one holds a code (or the wait ends, and what the last one held is
// returned).
export async function qrCodesOnScreen(page, file) {
    let codes = [];
    try {
        await until('a QR code drawn on the page', async () => {
            await page.screenshot({ path: file });
            codes = readQrCodes(file);
            return codes.length > 0;
        }, { timeout: 10_000 });
    } catch (error) {
        if (!(error instanceof CheckFailure))
            throw error;
    }
    return codes;
}

export async function inScratchFolder(run) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ombrastro-link-'));
    try {
        return await run(folder);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}
