// ESLint's recommended rules for every JavaScript file of the project, each
// with the globals of the place where it runs. scripts/check-web runs it
// with the version that tests/web/package-lock.json pins.
import js from '@eslint/js';
import globals from 'globals';

// What Emscripten gives the program's JavaScript libraries, and the
// libraries' own objects, which they share by name ($Name in a library).
const emscriptenLibrary = {
    addToLibrary: 'readonly',
    Module: 'readonly',
    HEAPU8: 'readonly',
    UTF8ToString: 'readonly',
    stringToNewUTF8: 'readonly',
    OmbrastroFocus: 'readonly',
    OmbrastroKept: 'readonly',
    OmbrastroScreen: 'readonly',
    OmbrastroSite: 'readonly',
    OmbrastroTidy: 'readonly',
};

export default [
    {
        ignores: ['build*/**', '**/node_modules/**'],
    },
    js.configs.recommended,
    {
        // The program's JavaScript libraries, linked into ombrastro.js.
        files: ['app/**/*.js'],
        languageOptions: {
            sourceType: 'script',
            globals: {...globals.browser, ...emscriptenLibrary},
        },
    },
    {
        // The page around the program; qtloader.js comes before it.
        files: ['dist/web/pagina.js'],
        languageOptions: {
            sourceType: 'script',
            globals: {...globals.browser, qtLoad: 'readonly'},
        },
    },
    {
        // The service worker, whose list of files servizio.cmake writes.
        files: ['dist/web/servizio.js.in'],
        languageOptions: {
            sourceType: 'script',
            globals: globals.serviceworker,
        },
    },
    {
        // The checks and the bench: Node, and pages they run code in.
        files: ['tests/**/*.mjs', 'eslint.config.mjs'],
        languageOptions: {
            sourceType: 'module',
            globals: {...globals.node, ...globals.browser},
        },
    },
];
