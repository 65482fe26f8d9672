// The device's files: the browser's own file chooser, which reads no file
// over the word file's size limit, and the download that saves a file.
'use strict';

addToLibrary({
    // The browser's file chooser, for one file; its answer goes to
    // Module.ombrastroFileChosen(). A file over `limit` bytes is named, not
    // read.
    ombrastro_chooseDeviceFile: (request, limit) => {
        const input = document.createElement('input');
        input.type = 'file';
        input.accept = '.txt,text/plain';
        input.hidden = true;
        document.body.appendChild(input);
        const answer = (name, tooLarge, unreadable, bytes) => {
            input.remove();
            Module.ombrastroFileChosen(request, name, tooLarge, unreadable, bytes);
        };
        input.addEventListener('cancel', () => answer('', false, false, new Uint8Array(0)));
        input.addEventListener('change', async () => {
            const file = input.files && input.files[0];
            if (!file) {
                answer('', false, false, new Uint8Array(0));
            } else if (file.size > limit) {
                answer(file.name, true, false, new Uint8Array(0));
            } else {
                try {
                    answer(file.name, false, false, new Uint8Array(await file.arrayBuffer()));
                } catch {
                    answer(file.name, false, true, new Uint8Array(0));
                }
            }
        });
        input.click();
    },

    // The browser downloads `size` bytes at `data` as a file named `name`,
    // of the media type `type`.
    ombrastro_downloadFile__deps: ['$UTF8ToString'],
    ombrastro_downloadFile: (data, size, name, type) => {
        const blob = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(type)});
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString(name);
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
});
