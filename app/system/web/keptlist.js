// The player's own list in the site's localStorage, under one key: a
// setItem() keeps the whole value or throws and leaves the old one. Each
// answer starts with a letter: "N" none, "K" the list follows, "E" the
// error's name, a line end and its message ("Z" the same for a storage
// without room for anything at all); "" kept, "W" kept otherwise than given
// (the old value is put back). keptinbrowser.cpp reads the answers.
'use strict';

addToLibrary({
    $OmbrastroKept: {
        key: 'ombrastro.parole',

        error: (error, letter = 'E') => stringToNewUTF8(`${letter}${error.name}\n${error.message}`),
    },
    $OmbrastroKept__deps: ['$stringToNewUTF8'],

    ombrastro_readKeptList__deps: ['$OmbrastroKept', '$stringToNewUTF8'],
    ombrastro_readKeptList: () => {
        try {
            const value = window.localStorage.getItem(OmbrastroKept.key);
            return stringToNewUTF8(value === null ? 'N' : `K${value}`);
        } catch (error) {
            return OmbrastroKept.error(error);
        }
    },

    ombrastro_writeKeptList__deps: ['$OmbrastroKept', '$UTF8ToString', '$stringToNewUTF8'],
    ombrastro_writeKeptList: (text) => {
        const key = OmbrastroKept.key;
        try {
            const storage = window.localStorage;
            if (!storage)
                throw new DOMException('localStorage is missing', 'SecurityError');
            const list = UTF8ToString(text);
            const before = storage.getItem(key);
            storage.setItem(key, list);
            if (storage.getItem(key) !== list) {
                try {
                    if (before === null)
                        storage.removeItem(key);
                    else
                        storage.setItem(key, before);
                } catch {
                    // What is there is reported as not kept whole all the same.
                }
                return stringToNewUTF8('W');
            }
            // A browser short of room may drop a site's data unless asked to
            // keep it.
            if (navigator.storage && navigator.storage.persist)
                navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});
            return stringToNewUTF8('');
        } catch (error) {
            // No room even for a first entry: a browser that gives the site
            // none at all, as some do in a private window.
            let none = false;
            try {
                none = (error.name === 'QuotaExceededError' || error.name === 'NS_ERROR_DOM_QUOTA_REACHED') &&
                       window.localStorage.length === 0;
            } catch {
                // No storage to ask: the error is told as it came.
            }
            return OmbrastroKept.error(error, none ? 'Z' : 'E');
        }
    },

    ombrastro_removeKeptList__deps: ['$OmbrastroKept', '$stringToNewUTF8'],
    ombrastro_removeKeptList: () => {
        try {
            window.localStorage.removeItem(OmbrastroKept.key);
            return stringToNewUTF8('');
        } catch (error) {
            return OmbrastroKept.error(error);
        }
    },
});
