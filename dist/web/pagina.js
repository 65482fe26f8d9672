// The page around the game: it downloads the program and shows how far it
// has come, starts it in #schermo, says so in Italian when the browser
// cannot run it, and offers "Gioca ancora" once the last window is closed,
// and "Scrivi le tue parole" and "Sfida un amico" while the program runs.
// The program tells the page about its windows with the events
// "ombrastro-finestra" (a window is shown) and "ombrastro-fine" (none is
// left); app/system/web/page.cpp is its side.
// The service worker (servizio.js) keeps the game's files for playing
// offline; the page registers it once the game has shown its first window,
// and, on a later visit, lets a new version take over before the game starts.
'use strict';

(() => {
    const script = document.currentScript;
    const wasmBytes = Number(script.dataset.wasmBytes) || 0;
    // The widest and the tallest window of the game's design, frame
    // included, in CSS pixels.
    const designWidth = Number(script.dataset.larghezza) || 0;
    const designHeight = Number(script.dataset.altezza) || 0;

    const body = document.body;
    const schermo = document.getElementById('schermo');
    const avanzamento = document.getElementById('avanzamento');
    const barra = document.getElementById('barra');
    const fine = document.getElementById('fine');
    const giocaAncora = document.getElementById('gioca-ancora');
    const paroleTue = document.getElementById('parole-tue');
    const fineParoleTue = document.getElementById('fine-parole-tue');
    const sfida = document.getElementById('sfida');
    // The page's own buttons in its corner, usable only while the game runs.
    const cornerButtons = [paroleTue, sfida];
    const enableCorner = enabled => cornerButtons.forEach(button => { button.disabled = !enabled; });
    // Only a secure page has it (HTTPS, or the machine's own address): on a
    // plain-HTTP site the game simply plays online.
    const serviceWorker = 'serviceWorker' in navigator ? navigator.serviceWorker : null;

    let instance = null;

    // A start that a fault of the program stopped (WebAssembly's
    // RuntimeError: a trap), as WebKit's compiler now and then makes one
    // at a start (docs/web.md, "Browsers"): the page starts the game once
    // more by itself, as a player would by reloading, at most once a minute
    // so that a fault of every start is still said. The fault stays on the
    // console, and the new start says it again, for whoever reads the
    // console only from then on. startAgainAfterTrap() returns whether the
    // page is about to start again.
    const startedAgainAt = 'ombrastro-riavviato';
    const isTrap = error => typeof WebAssembly === 'object' && error instanceof WebAssembly.RuntimeError;
    const describe = error => {
        const text = String(error);
        const stack = error && error.stack ? String(error.stack) : '';
        return stack.startsWith(text) ? stack : `${text}\n${stack}`;
    };
    function lastStartAgain() {
        try {
            return JSON.parse(sessionStorage.getItem(startedAgainAt)) || {};
        } catch {
            return {};
        }
    }
    let startingAgain = false;
    function startAgainAfterTrap(error) {
        if (startingAgain)
            return true;
        if (!isTrap(error))
            return false;
        try {
            if (Date.now() - (Number(lastStartAgain().at) || 0) < 60_000)
                return false;
            sessionStorage.setItem(startedAgainAt, JSON.stringify({at: Date.now(), fault: describe(error)}));
        } catch {
            return false;
        }
        startingAgain = true;
        location.reload();
        return true;
    }
    const startedAgain = lastStartAgain();
    if (startedAgain.fault) {
        console.error(`Il gioco è ripartito dopo un errore: ${startedAgain.fault}`);
        try {
            sessionStorage.setItem(startedAgainAt, JSON.stringify({at: startedAgain.at}));
        } catch {
            // Said once more at the next start: no harm.
        }
    }
    // A trap in the program's first drawings too, in the seconds after its
    // first window, before a player has done much in it.
    let starting = true;
    window.addEventListener('error', event => {
        if (starting)
            startAgainAfterTrap(event.error);
    });
    document.addEventListener('ombrastro-finestra', () => {
        setTimeout(() => { starting = false; }, 3000);
    }, {once: true});

    function showError(text) {
        document.getElementById('errore-testo').textContent = text;
        document.getElementById('errore').hidden = false;
        fine.hidden = true;
        enableCorner(false);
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

    // The page's touch design, which the program's windows take from here
    // (app/system/web/pointer.js): on a touch screen (a coarse primary
    // pointer), or on a screen smaller than the design's largest window. There the windows
    // fill Qt's screen, and the corner's buttons take a strip of their own
    // beside it, below the screen held upright, at its side turned on its
    // side (data-disegno, data-striscia; pagina.css).
    const coarsePointer = window.matchMedia('(pointer: coarse)');
    function chooseDesign() {
        const width = document.documentElement.clientWidth;
        const height = document.documentElement.clientHeight;
        const touch = coarsePointer.matches || width < designWidth || height < designHeight;
        const design = touch ? 'tocco' : 'progetto';
        const strip = !touch ? null : width > height ? 'lato' : 'basso';
        if (body.dataset.disegno !== design)
            body.dataset.disegno = design;
        if (strip && body.dataset.striscia !== strip)
            body.dataset.striscia = strip;
        else if (!strip && 'striscia' in body.dataset)
            delete body.dataset.striscia;
    }
    chooseDesign();
    window.addEventListener('resize', chooseDesign);
    coarsePointer.addEventListener('change', chooseDesign);

    // A link of the game's (a list, a friend's word: what the program reads
    // from the address as it starts, links/sharedlink.cpp) opened where the
    // game is already open, in the same tab or the installed app's window,
    // changes only the fragment of the address: the page then starts again
    // with it, as a new tab would, the service worker serving it offline.
    // The fragment that the game started with never reloads it, nor does any
    // other (an anchor of the page's); the page itself changes its address
    // with the history's replaceState() only, which tells no hashchange.
    const startedWith = location.hash;
    const isGameLink = hash => /^#[ps][0-9]/.test(hash);
    window.addEventListener('hashchange', () => {
        if (isGameLink(location.hash) && location.hash !== startedWith)
            location.reload();
    });

    function showProgress(received) {
        if (wasmBytes > 0) {
            const percent = Math.min(100, Math.floor(received * 100 / wasmBytes));
            barra.value = percent;
            avanzamento.textContent = `Caricamento del gioco: ${percent} %`;
        }
    }

    // The program, compiled while it downloads, with the progress shown. The
    // page's head has started both already (index.html), so that they do not
    // wait for the scripts; they are taken once. The compiler reads a clone
    // of the answer, the progress is counted on the answer. Without
    // streaming compilation (index.html says when), the bytes counted are
    // compiled once downloaded.
    async function download() {
        const started = window.ombrastroProgramma;
        window.ombrastroProgramma = null;
        const begun = await (started || window.ombrastroScarica());
        if (begun instanceof Error)
            throw begun;
        const {response, program} = begun;
        if (!response.ok)
            throw new Error(`ombrastro.wasm: ${response.status}`);
        const bytes = [];
        let received = 0;
        const reader = response.body ? response.body.getReader() : null;
        for (;;) {
            const {done, value} = reader ? await reader.read() : {done: true};
            if (done)
                break;
            received += value.length;
            showProgress(received);
            if (!program)
                bytes.push(value);
        }
        avanzamento.textContent = 'Avvio del gioco…';
        barra.removeAttribute('value');
        if (program)
            return program;
        return WebAssembly.compile(reader ? await new Blob(bytes).arrayBuffer() : await response.arrayBuffer());
    }

    // Resolves as the promise does, or rejects once `milliseconds` have passed.
    function bounded(promise, milliseconds) {
        let timer;
        return Promise.race([
            promise,
            new Promise((_, reject) => {
                timer = setTimeout(() => reject(new Error('timed out')), milliseconds);
            }),
        ]).finally(() => clearTimeout(timer));
    }

    // Resolves true once the worker is installed (or past that), false if
    // it is dropped: its install failed.
    function installed(worker) {
        return new Promise(resolve => {
            const settle = () => {
                if (worker.state === 'redundant')
                    resolve(false);
                else if (worker.state !== 'installing')
                    resolve(true);
                else
                    return;
                worker.removeEventListener('statechange', settle);
            };
            worker.addEventListener('statechange', settle);
            settle();
        });
    }

    // On a visit to a page that the worker already serves: asks the site,
    // for a few seconds, whether a new version is out. If one is, it is
    // installed, takes over, and the page reloads once with it. Resolves true
    // when the page is about to reload, false when the kept version is to
    // start (no new version, no network, or the new one failed to install).
    async function update() {
        const kept = serviceWorker.controller;
        let registration;
        try {
            registration = await bounded(serviceWorker.getRegistration(), 3000);
            if (!registration)
                return false;
            await bounded(registration.update(), 4000);
        } catch {
            // Offline, or the site is slow: the kept version plays.
        }
        const incoming = registration && (registration.installing || registration.waiting);
        if (!incoming)
            return false;
        avanzamento.textContent = 'Aggiornamento del gioco…';
        barra.removeAttribute('value');
        if (!(await installed(incoming)))
            return false;
        let reloading = false;
        const reload = () => {
            if (reloading)
                return;
            reloading = true;
            location.reload();
        };
        serviceWorker.addEventListener('controllerchange', reload);
        // Another tab of the game may have let it take over already.
        if (serviceWorker.controller !== kept)
            reload();
        incoming.postMessage('ombrastro-subentra');
        // Should the new worker be dropped after all, the kept one plays.
        incoming.addEventListener('statechange', () => {
            if (incoming.state === 'redundant' && !reloading)
                start();
        });
        return true;
    }

    // The worker is registered once the game has shown its first window, so
    // that its download does not slow the first start.
    function registerWorker() {
        if (!serviceWorker || serviceWorker.controller)
            return;
        document.addEventListener('ombrastro-finestra', () => {
            Promise.resolve(serviceWorker.register('servizio.js')).catch(error => {
                console.warn('Il gioco non potrà giocare senza rete:', error);
            });
        }, {once: true});
    }

    async function begin() {
        if (serviceWorker && serviceWorker.controller && await update())
            return;
        registerWorker();
        start();
    }

    async function start() {
        const missing = missingFeature();
        if (missing) {
            showError(`Questo browser non può avviare il gioco: gli manca ${missing}. ` +
                      'Aggiorna il browser, oppure apri la pagina con un browser recente ' +
                      '(Firefox, Chrome, Edge o Safari).');
            return;
        }
        try {
            instance = await qtLoad({
                qt: {
                    containerElements: [schermo],
                    entryFunction: window.ombrastro_entry,
                    module: download(),
                    onExit: status => {
                        enableCorner(false);
                        // Said once the start's own fault is known, after
                        // this in the same turn of the page: a trap that
                        // starts the game again is never said as the end of
                        // it, and a start that failed keeps its own words.
                        if (status.crashed)
                            setTimeout(() => {
                                if (!startingAgain && body.dataset.stato !== 'errore')
                                    showError('Il gioco si è fermato per un errore. ' +
                                              'Ricarica la pagina per giocare di nuovo.');
                            });
                    },
                },
            });
            if (body.dataset.stato !== 'errore')
                enableCorner(true);
        } catch (error) {
            console.error(describe(error));
            if (startAgainAfterTrap(error))
                return;
            if (isTrap(error))
                showError('Il gioco si è fermato per un errore. ' +
                          'Ricarica la pagina per giocare di nuovo.');
            else
                showError('Non riesco a caricare il gioco. Controlla la connessione, ' +
                          'poi ricarica la pagina.');
        }
    }

    document.addEventListener('ombrastro-finestra', () => {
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

    // The window where the player writes a list of their own.
    const writeOwnWords = () => {
        if (!instance || paroleTue.disabled || typeof instance.ombrastroWriteOwnWords !== 'function')
            return;
        fine.hidden = true;
        instance.ombrastroWriteOwnWords();
    };
    paroleTue.addEventListener('click', writeOwnWords);
    fineParoleTue.addEventListener('click', writeOwnWords);

    // The window that makes a word into a link for a friend to guess.
    sfida.addEventListener('click', () => {
        if (!instance || sfida.disabled || typeof instance.ombrastroChallengeFriend !== 'function')
            return;
        fine.hidden = true;
        instance.ombrastroChallengeFriend();
    });

    begin();
})();
