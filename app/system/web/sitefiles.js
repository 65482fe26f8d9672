// The site's files, fetched from beside the page: the answer handed to
// sitefiles.cpp with at most the reader's limit and one byte more.
'use strict';

addToLibrary({
    // Asks the page for `address` with the browser's fetch and hands the
    // answer to Module.ombrastroWordFileFetched(): the HTTP status (0 when
    // nothing came), whether it is an HTML page, and at most limit + 1 bytes
    // of the body, so that a file over the reader's limit is refused by its
    // size without being read whole. "no-cache" asks the server each time,
    // so that a teacher's new list is played at the next opening.
    ombrastro_fetchFromSite__deps: ['$OmbrastroSite', '$UTF8ToString'],
    ombrastro_fetchFromSite: (request, address, limit) => {
        const url = new URL(UTF8ToString(address), document.baseURI).href;
        OmbrastroSite.fetch(url, limit).then(({status, html, bytes}) => {
            Module.ombrastroWordFileFetched(request, status, html, bytes);
        });
    },

    $OmbrastroSite: {
        fetch: async (url, limit) => {
            let status = 0;
            let html = false;
            let bytes = new Uint8Array(0);
            try {
                const response = await fetch(url, {cache: 'no-cache'});
                status = response.status;
                const type = response.headers.get('Content-Type') || '';
                html = type.trim().toLowerCase().startsWith('text/html');
                if (response.ok && !html && response.body)
                    bytes = await OmbrastroSite.readAtMost(response.body, limit + 1);
                else if (response.body)
                    response.body.cancel();
            } catch {
                status = 0;
            }
            return {status, html, bytes};
        },

        // The first `most` bytes of the stream; the rest is never read.
        readAtMost: async (stream, most) => {
            const reader = stream.getReader();
            const parts = [];
            let size = 0;
            while (size < most) {
                const {done, value} = await reader.read();
                if (done)
                    break;
                parts.push(value);
                size += value.length;
            }
            if (size >= most)
                reader.cancel();
            const bytes = new Uint8Array(Math.min(size, most));
            let at = 0;
            for (const part of parts) {
                const taken = part.subarray(0, bytes.length - at);
                bytes.set(taken, at);
                at += taken.length;
            }
            return bytes;
        },
    },

    // The folder that holds the page, as an address ending in "/".
    ombrastro_pageFolder__deps: ['$stringToNewUTF8'],
    ombrastro_pageFolder: () => stringToNewUTF8(new URL('.', document.baseURI).href),
});
