// The page side of the browser host, compiled into the program's .js (--pre-js): the event queue
// the program waits on, the screen, the speaker and the home folder kept in IndexedDB. The page
// (site/colvanta-page.js) feeds events in with Module.colvantaHost.push and hears back through
// the hooks it sets (onNotice, onTyping, onScreen, onIdle, onStored, onEnded).
/* global Module, HEAPU8, HEAP32, FS, HANDSET */
Module.colvantaHost = (function () {
    'use strict';

    // The page's event numbers and the home folder, from colvanta-handset.js (made by the build).
    const EVENT = HANDSET.EVENT;
    const HOME = HANDSET.HOME;
    const DATABASE = 'colvanta';
    const STORE = 'home';

    const queue = [];
    let wake = null;
    let canvasContext = null;
    let audio = null;
    let playing = null;
    let soundSerial = 0;
    let decoding = 0;  // sounds being decoded
    let quieted = false;  // the context is suspended by us while silent, not by the browser
    let database = null;
    let stored = new Map();  // name -> signature of what IndexedDB holds
    let writing = false;
    let writeAgain = false;
    let noticeGiven = false;
    let homeWritten = true;  // the program changed the file system since the home was last looked at
    // For the page and automation: frames shown, key presses, looks at the home folder, and the
    // last sounds started (the context's time at their start and end; whether the next replaced it).
    const SOUNDS_KEPT = 16;
    const counts = {frames: 0, keyDowns: 0, homeScans: 0, sounds: [], fontFetches: 0};
    const idleWaiters = [];
    let idleNow = false;  // the program waits with nothing queued

    function notice(text) {
        if (noticeGiven) {
            return;
        }
        noticeGiven = true;
        if (host.onNotice) {
            host.onNotice(text);
        }
    }

    function storageRefused() {
        notice('This browser does not keep your games (its storage is full or refused): ' +
               'the game plays on, but a reload starts afresh.');
    }

    // Regular files of the home folder, each with what changes when it is written or replaced:
    // the inode (a replace through rename makes a new one), the size and the time.
    function homeFiles() {
        counts.homeScans++;
        homeWritten = false;
        const files = new Map();
        FS.readdir(HOME).forEach((name) => {
            if (name === '.' || name === '..') {
                return;
            }
            const stat = FS.stat(HOME + '/' + name);
            if (FS.isFile(stat.mode)) {
                files.set(name, stat.ino + ':' + stat.size + ':' + stat.mtime.getTime());
            }
        });
        return files;
    }

    function openDatabase() {
        return new Promise((resolve, reject) => {
            const request = indexedDB.open(DATABASE, 1);
            request.onupgradeneeded = () => request.result.createObjectStore(STORE);
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => reject(request.error);
            request.onblocked = () => reject(new Error('blocked'));
        });
    }

    // Every call by which the program changes a file goes through one of these; after each the
    // home is looked at again (a handled message that writes nothing costs no look).
    const O_CREAT = 0o100;
    const O_TRUNC = 0o1000;
    function noteWrites() {
        ['write', 'rename', 'unlink', 'rmdir', 'mkdir', 'truncate', 'ftruncate', 'symlink', 'chmod'].forEach((name) => {
            const call = FS[name];
            FS[name] = function () {
                homeWritten = true;
                return call.apply(this, arguments);
            };
        });
        const open = FS.open;
        FS.open = function (path, flags) {
            if (typeof flags !== 'number' || (flags & (O_CREAT | O_TRUNC)) !== 0) {
                homeWritten = true;
            }
            return open.apply(this, arguments);
        };
    }

    // Fills the home folder from IndexedDB before the program starts.
    async function load() {
        noteWrites();
        FS.mkdir(HOME, 0o700);  // owner-only, as the desktop makes its home folder
        try {
            database = await openDatabase();
            const transaction = database.transaction(STORE, 'readonly');
            const objects = transaction.objectStore(STORE);
            const both = await Promise.all([
                new Promise((resolve, reject) => {
                    const request = objects.getAllKeys();
                    request.onsuccess = () => resolve(request.result);
                    request.onerror = () => reject(request.error);
                }),
                new Promise((resolve, reject) => {
                    const request = objects.getAll();
                    request.onsuccess = () => resolve(request.result);
                    request.onerror = () => reject(request.error);
                }),
            ]);
            const names = both[0];
            const contents = both[1];
            const strays = [];
            names.forEach((name, i) => {
                if (!isFileName(name) || !isBytes(contents[i]) || !loadFile(name, contents[i])) {
                    strays.push(i);
                }
            });
            if (strays.length > 0) {
                await setAside(strays.map((i) => names[i]), strays.map((i) => contents[i]), names);
            }
            stored = homeFiles();
        } catch (error) {
            database = null;
            storageRefused();
        }
    }

    // What can be a file of the home folder: a plain name, and bytes.
    function isFileName(name) {
        return typeof name === 'string' && name !== '' && name !== '.' && name !== '..' && !/[/\0]/.test(name);
    }

    function isBytes(value) {
        return value instanceof ArrayBuffer || ArrayBuffer.isView(value);
    }

    function asBytes(value) {
        return value instanceof ArrayBuffer ? new Uint8Array(value) :
            new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    }

    function loadFile(name, bytes) {
        try {
            FS.writeFile(HOME + '/' + name, asBytes(bytes), {mode: 0o600});
            return true;
        } catch (error) {
            return false;
        }
    }

    // An entry that cannot be a file (another page's, or damaged) is kept as the desktop keeps a
    // damaged file: moved to NAME.bad-N (stray.bad-N when its key is no file name), as its bytes
    // or its text, and loaded as that file; the rest of the home loads and is saved as ever.
    async function setAside(keys, values, taken) {
        const used = new Set(taken.filter((name) => typeof name === 'string'));
        const moved = [];
        try {
            const transaction = database.transaction(STORE, 'readwrite');
            const objects = transaction.objectStore(STORE);
            keys.forEach((key, i) => {
                const base = isFileName(key) ? key : 'stray';
                let name;
                for (let n = 1; used.has(name = base + '.bad-' + n); n++) {
                }
                used.add(name);
                const value = values[i];
                const bytes = isBytes(value) ? asBytes(value).slice() :
                    new TextEncoder().encode(typeof value === 'string' ? value : String(JSON.stringify(value)));
                objects.put(bytes, name);
                objects.delete(key);
                loadFile(name, bytes);
                moved.push(JSON.stringify(key) + ' as ' + name);
            });
            await new Promise((resolve, reject) => {
                transaction.oncomplete = resolve;
                transaction.onabort = transaction.onerror = () => reject(transaction.error);
            });
        } catch (error) {
            // Left where they are, and skipped again at the next load: the rest still loads and saves.
            notice('Some of what this browser kept for the game could not be a file (' +
                   keys.map((key) => JSON.stringify(key)).join(', ') + '): it was skipped and the rest of your games loaded.');
            return;
        }
        notice('Some of what this browser kept for the game could not be a file (' + moved.join(', ') +
               '): it was set aside and the rest of your games loaded.');
    }

    // Writes what changed in the home folder since the last write, all files in one transaction,
    // so the stored folder is always one whole state. One write at a time; a change made while
    // one runs is written after it.
    function persist() {
        if (!database) {
            return;
        }
        if (writing) {
            writeAgain = true;
            return;
        }
        if (!homeWritten) {
            return;
        }
        // (Plain loops: the build's JavaScript optimizer reads no destructuring.)
        const now = homeFiles();
        const changed = [];
        now.forEach((signature, name) => {
            if (stored.get(name) !== signature) {
                changed.push(name);
            }
        });
        const gone = [];
        stored.forEach((signature, name) => {
            if (!now.has(name)) {
                gone.push(name);
            }
        });
        if (changed.length === 0 && gone.length === 0) {
            return;
        }
        let transaction;
        try {
            transaction = database.transaction(STORE, 'readwrite');
            const objects = transaction.objectStore(STORE);
            changed.forEach((name) => objects.put(FS.readFile(HOME + '/' + name), name));
            gone.forEach((name) => objects.delete(name));
        } catch (error) {
            // Puts queued before the one that threw must not commit on their own.
            if (transaction) {
                transaction.abort();
            }
            homeWritten = true;  // what was not stored is tried again after the next message
            storageRefused();
            return;
        }
        writing = true;
        transaction.oncomplete = () => {
            writing = false;
            stored = now;
            if (host.onStored) {
                host.onStored(changed);
            }
            if (writeAgain) {
                writeAgain = false;
                persist();
            }
            tellWritten();
        };
        // A failed request aborts the whole transaction (nothing of it is kept), so what is stored
        // stays the last whole state and the next write tries every change again.
        transaction.onabort = transaction.onerror = () => {
            if (!writing) {
                return;
            }
            writing = false;
            writeAgain = false;
            homeWritten = true;
            storageRefused();
            tellWritten();
        };
    }

    const writtenWaiters = [];
    function tellWritten() {
        while (!writing && !writeAgain && writtenWaiters.length > 0) {
            writtenWaiters.shift()();
        }
    }

    // Resolves once no write is under way (what was written is stored, or it failed and said so).
    function whenWritten() {
        return new Promise((resolve) => {
            writtenWaiters.push(resolve);
            tellWritten();
        });
    }

    // Writes the next event's kind, key, ch, x, y and wheel as six ints at fields.
    function takeEvent(fields) {
        if (queue.length === 0) {
            return 0;
        }
        const event = queue.shift();
        idleNow = false;
        const at = fields >> 2;
        HEAP32[at] = event.kind;
        HEAP32[at + 1] = event.key;
        HEAP32[at + 2] = event.ch;
        HEAP32[at + 3] = event.x;
        HEAP32[at + 4] = event.y;
        HEAP32[at + 5] = event.wheel;
        return 1;
    }

    // Resolves when an event is pushed or after ms (never, when ms is negative).
    function waitForEvent(ms) {
        if (queue.length > 0) {
            return Promise.resolve();
        }
        return new Promise((resolve) => {
            const timer = ms >= 0 ? setTimeout(done, ms) : 0;
            function done() {
                clearTimeout(timer);
                idleNow = false;  // a timer fell due, or an event came
                wake = null;
                resolve();
            }
            wake = done;
        });
    }

    // kind: a name of EVENT; the other fields as HostEvent has them (pointer at x, y in screen
    // pixels, wheel notches away from the player).
    function push(kind, key, ch, x, y, wheel) {
        queue.push({kind: EVENT[kind], key: key || 0, ch: ch || 0, x: x || 0, y: y || 0, wheel: wheel || 0});
        idleNow = false;
        if (kind === 'KeyDown') {
            counts.keyDowns++;
        }
        if (wake) {
            wake();
        }
    }

    function idle() {
        idleNow = true;
        if (host.onIdle) {
            host.onIdle();
        }
        while (idleWaiters.length > 0) {
            idleWaiters.shift()();
        }
    }

    // For automation: resolves once the program waits with nothing queued (at once if it does).
    function whenIdle() {
        return new Promise((resolve) => {
            if (idleNow && queue.length === 0) {
                resolve();
            } else {
                idleWaiters.push(resolve);
            }
        });
    }

    // Puts rows first to first + count - 1 of the picture at pointer onto the canvas. The picture's
    // view over the program's memory is made again only when that memory moves (it grew).
    let picture = null;
    function show(pointer, width, height, first, count) {
        if (!canvasContext) {
            const canvas = document.getElementById('screen');
            canvasContext = canvas && canvas.getContext('2d', {alpha: false});
            if (!canvasContext) {
                return;
            }
        }
        if (!picture || picture.pointer !== pointer || picture.pixels.buffer !== HEAPU8.buffer) {
            const pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
            picture = {pointer, pixels, image: new ImageData(pixels, width, height)};
        }
        canvasContext.putImageData(picture.image, 0, 0, 0, first, width, count);
        counts.frames++;
        if (counts.frames === 1 && host.onFirstFrame) {
            host.onFirstFrame();
        }
    }

    // Browsers start sound only after a gesture: the page calls this on the first key or touch.
    function unlockAudio() {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
            return;
        }
        if (!audio) {
            try {
                audio = new Context();
            } catch (error) {
                return;
            }
        }
        if (audio.state === 'suspended' && !quieted) {
            // Allowed by this gesture; quiet again until a sound comes.
            audio.resume().then(quietIfSilent, () => {});
        }
    }

    // While nothing plays the context is suspended, so that its output thread sleeps.
    function quietIfSilent() {
        if (audio && !playing && decoding === 0 && audio.state === 'running') {
            quieted = true;
            audio.suspend().catch(() => {});
        }
    }

    // A new sound replaces the one playing, even while it is still being decoded.
    function play(pointer, size) {
        const serial = ++soundSerial;
        if (playing) {
            playing.heard.replaced = true;
            try {
                playing.stop();
            } catch (error) {
                // already ended
            }
            playing = null;
        }
        // Before the player's first gesture, or while the browser holds the context, silence.
        if (!audio || (audio.state !== 'running' && !quieted)) {
            return;
        }
        const bytes = HEAPU8.slice(pointer, pointer + size);
        decoding++;
        // The context runs again before the sound starts, so no part of it is lost.
        const woken = quieted ? audio.resume().then(() => {
            quieted = false;
        }) : Promise.resolve();
        Promise.all([audio.decodeAudioData(bytes.buffer), woken]).then((both) => {
            decoding--;
            if (serial !== soundSerial) {
                quietIfSilent();
                return;
            }
            const source = audio.createBufferSource();
            source.buffer = both[0];
            source.connect(audio.destination);
            const heard = {started: audio.currentTime, duration: both[0].duration, ended: null, replaced: false};
            source.heard = heard;
            source.onended = () => {
                heard.ended = audio.currentTime;
                if (playing === source) {
                    playing = null;
                }
                quietIfSilent();
            };
            source.start();
            playing = source;
            counts.sounds.push(heard);
            if (counts.sounds.length > SOUNDS_KEPT) {
                counts.sounds.shift();
            }
        }, () => {
            decoding--;  // a sound that cannot be decoded is silence
            quietIfSilent();
        });
    }

    function ended() {
        persist();
        if (host.onEnded) {
            host.onEnded();
        }
    }

    // wanted: a field to type into has the focus; text: what it holds; limit: how many units it takes.
    function typing(wanted, text, limit) {
        if (host.onTyping) {
            host.onTyping(wanted, text, limit);
        }
    }

    // What the screen shows now: what its soft keys say (empty: nothing), and whether the game's
    // clock runs.
    function screen(left, right, clockRuns) {
        host.state = {left, right, clockRuns};
        if (host.onScreen) {
            host.onScreen(host.state);
        }
    }

    // The whole dialog font, for a name the program's part of it cannot show: its size (0 when it
    // cannot be had), the bytes kept for copyFont. What the page fetched goes into the site's cache.
    let font = null;
    async function fetchFont() {
        try {
            const response = await fetch('dialog-font.ttf');
            if (!response.ok) {
                return 0;
            }
            const site = self.COLVANTA_SITE;
            if (site && site.cache && self.caches) {
                caches.open(site.cache).then((cache) => cache.put('dialog-font.ttf', response.clone())).catch(() => {});
            }
            font = new Uint8Array(await response.arrayBuffer());
            counts.fontFetches++;
            return font.length;
        } catch (error) {
            return 0;
        }
    }

    function copyFont(to) {
        HEAPU8.set(font, to);
        font = null;
    }

    // A sentence for the live region (an alert for a game won or lost), and the screen's name and
    // text for the canvas and the page's text mirror.
    function speak(text, alert) {
        if (host.onSpeak) {
            host.onSpeak(text, alert);
        }
    }

    function describe(name, text) {
        if (host.onDescribe) {
            host.onDescribe(name, text);
        }
    }

    function bringToFront() {
        window.focus();
    }

    // A finished game to send: the share sheet where the browser has one, else the clipboard,
    // with a link that plays the same code on this site. What became of it is told as a notice.
    function share(text, token) {
        const link = location.origin + location.pathname + '?challenge=' + encodeURIComponent(token);
        const tell = (what) => {
            if (host.onNotice) {
                host.onNotice(what);
            }
        };
        const copy = () => {
            if (!navigator.clipboard || !navigator.clipboard.writeText) {
                tell('This browser cannot share or copy. The link to play the same code: ' + link);
                return;
            }
            navigator.clipboard.writeText(text + '\n' + link).then(
                () => tell('Copied to the clipboard: your result and a link to play the same code.'),
                () => tell('The clipboard refused the text. The link to play the same code: ' + link));
        };
        host.shared = {text, link};
        if (navigator.share) {
            navigator.share({title: 'Colvanta', text, url: link}).catch((error) => {
                if (!error || error.name !== 'AbortError') {
                    copy();
                }
            });
        } else {
            copy();
        }
    }

    const host = {
        counts, onNotice: null, state: null, shared: null,
        load, persist, takeEvent, fetchFont, copyFont, waitForEvent, push, idle, whenIdle, show, unlockAudio, play, bringToFront, ended, typing,
        screen, speak, describe, whenWritten, share, notice: (text) => host.onNotice && host.onNotice(text),
        writesPending: () => writing || writeAgain,
        audioState: () => (audio ? audio.state : 'none'),
    };
    return host;
})();

// The home folder is in place before main reads it.
Module.preRun = [].concat(Module.preRun || [], () => {
    addRunDependency('colvanta-home');
    Module.colvantaHost.load().then(() => removeRunDependency('colvanta-home'));
});
