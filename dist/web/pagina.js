// The page around the game: it downloads the program and shows how far it
// has come, starts it in #schermo, says so in Italian when the browser
// cannot run it, and offers "Gioca ancora" once the last window is closed.
// The program tells the page about its windows with the events
// "ombrastro-finestra" (a window is shown) and "ombrastro-fine" (none is
// left); app/browser_web.cpp is its side.
'use strict';

(() => {
    const script = document.currentScript;
    const wasmBytes = Number(script.dataset.wasmBytes) || 0;
    // The widest window of the game, frame included, in CSS pixels.
    const gameWidth = Number(script.dataset.larghezza) || 0;

    const body = document.body;
    const schermo = document.getElementById('schermo');
    const avanzamento = document.getElementById('avanzamento');
    const barra = document.getElementById('barra');
    const fine = document.getElementById('fine');
    const giocaAncora = document.getElementById('gioca-ancora');

    let instance = null;

    function showError(text) {
        document.getElementById('errore-testo').textContent = text;
        document.getElementById('errore').hidden = false;
        fine.hidden = true;
        body.dataset.stato = 'errore';
    }

    // What the game needs of the browser, in the words a player understands.
    // Only whether the browser has them: making a WebGL context to try it
    // would cost a software renderer half a second before the download.
    function missingFeature() {
        if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
            return 'WebAssembly';
        if (typeof WebGLRenderingContext === 'undefined')
            return 'WebGL';
        return null;
    }

    // The page's head lays a narrow screen out as wide as the widest window
    // (index.html). Qt centres each window on the screen it finds when it
    // starts, so it starts once the browser has applied that width.
    async function narrowScreenLaidOut() {
        const viewport = document.querySelector('meta[name="viewport"]');
        if (!viewport || viewport.content !== `width=${gameWidth}`)
            return;
        const deadline = performance.now() + 2000;
        while (window.innerWidth < gameWidth && performance.now() < deadline)
            await new Promise(resolve => requestAnimationFrame(resolve));
    }

    function showProgress(received) {
        if (wasmBytes > 0) {
            const percent = Math.min(100, Math.floor(received * 100 / wasmBytes));
            barra.value = percent;
            avanzamento.textContent = `Caricamento del gioco: ${percent} %`;
        }
    }

    // The program, compiled while it downloads, with the progress shown. The
    // page's head has asked for it already (preload), so the download does
    // not wait for the scripts.
    async function download() {
        const response = await fetch('ombrastro.wasm', {credentials: 'same-origin', mode: 'cors'});
        if (!response.ok)
            throw new Error(`ombrastro.wasm: ${response.status}`);
        if (!response.body || typeof TransformStream !== 'function' ||
            typeof WebAssembly.compileStreaming !== 'function')
            return WebAssembly.compile(await response.arrayBuffer());
        let received = 0;
        const counted = response.body.pipeThrough(new TransformStream({
            transform(chunk, controller) {
                received += chunk.length;
                showProgress(received);
                controller.enqueue(chunk);
            },
            flush() {
                avanzamento.textContent = 'Avvio del gioco…';
                barra.removeAttribute('value');
            },
        }));
        return WebAssembly.compileStreaming(
            new Response(counted, {headers: {'Content-Type': 'application/wasm'}}));
    }

    async function start() {
        const missing = missingFeature();
        if (missing) {
            showError(`Questo browser non può avviare il gioco: gli manca ${missing}. ` +
                      'Aggiorna il browser, oppure apri la pagina con un browser recente ' +
                      '(Firefox, Chrome, Edge o Safari).');
            return;
        }
        await narrowScreenLaidOut();
        try {
            instance = await qtLoad({
                qt: {
                    containerElements: [schermo],
                    entryFunction: window.ombrastro_entry,
                    module: download(),
                    onExit: status => {
                        if (status.crashed)
                            showError('Il gioco si è fermato per un errore. ' +
                                      'Ricarica la pagina per giocare di nuovo.');
                    },
                },
            });
        } catch (error) {
            console.error(error);
            showError('Non riesco a caricare il gioco. Controlla la connessione, ' +
                      'poi ricarica la pagina.');
        }
    }

    // Qt writes the windows' titles in a face few systems have, and the
    // browser falls back on a serif one: the titles take the page's face.
    function styleTitles() {
        const host = schermo.querySelector('#qt-shadow-container');
        if (!host || !host.shadowRoot || host.shadowRoot.getElementById('ombrastro-titoli'))
            return;
        const style = document.createElement('style');
        style.id = 'ombrastro-titoli';
        style.textContent = '.title-bar .window-name { font-family: "Liberation Sans", "DejaVu Sans", ' +
                            'Arial, Helvetica, sans-serif; font-size: 15px; }';
        host.shadowRoot.appendChild(style);
    }

    document.addEventListener('ombrastro-finestra', () => {
        styleTitles();
        if (body.dataset.stato === 'errore')
            return;
        body.dataset.stato = 'gioco';
        fine.hidden = true;
    });

    document.addEventListener('ombrastro-fine', () => {
        if (body.dataset.stato === 'errore')
            return;
        body.dataset.stato = 'fine';
        fine.hidden = false;
        giocaAncora.focus();
    });

    giocaAncora.addEventListener('click', () => {
        if (!instance)
            return;
        fine.hidden = true;
        instance.ombrastroPlayAgain();
    });

    start();
})();
