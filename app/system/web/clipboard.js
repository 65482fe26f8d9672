// The clipboard, and the page's own address that a link starts from.
'use strict';

addToLibrary({
    // The page's address, fragment included; the caller frees it.
    ombrastro_pageAddress__deps: ['$stringToNewUTF8'],
    ombrastro_pageAddress: () => stringToNewUTF8(window.location.href),

    // Writes `text` to the clipboard, and tells Module.ombrastroTextCopied()
    // whether the browser let it: only a secure page may, HTTPS or the
    // machine's own address.
    ombrastro_copyText__deps: ['$UTF8ToString'],
    ombrastro_copyText: (request, text) => {
        const answer = copied => Module.ombrastroTextCopied(request, copied);
        const clipboard = window.isSecureContext && navigator.clipboard;
        if (!clipboard || typeof clipboard.writeText !== 'function') {
            setTimeout(() => answer(false));
            return;
        }
        clipboard.writeText(UTF8ToString(text)).then(() => answer(true), () => answer(false));
    },
});
