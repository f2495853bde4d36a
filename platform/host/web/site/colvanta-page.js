// The page around the program: its command line from the address, the keyboard and the on-screen
// keypad turned into handset keys, focus, the screen at a whole number of device pixels per game
// pixel, the phone's keyboard for the name field, notices, one running copy per home across tabs,
// playing again after the program ended, and what an installed app does (install, kept storage,
// the screen kept awake in a timed game, a short buzz on a key); the service worker keeps the site
// for offline play.
'use strict';

// Handset key codes by their script names (colvanta-handset.js, made by the build).
/* global HANDSET, FS */
const KEY = HANDSET.KEY;

// The desktop's key map (README, "Keys"), by the key's meaning so that every layout works:
// shift+8 is '*' where it prints '*'.
const KEYBOARD = {
    ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT',
    Enter: 'ACTION', ' ': 'ACTION', F1: 'SOFT1', F2: 'SOFT2', Escape: 'BACK', Backspace: 'BACK',
    '*': 'STAR', F8: 'STAR', '#': 'POUND', F9: 'POUND',
};
const SCREEN_WIDTH = HANDSET.SCREEN_WIDTH;
const SCREEN_HEIGHT = HANDSET.SCREEN_HEIGHT;

// Held keys repeat as a keyboard's do.
const REPEAT_DELAY_MS = 500;
const REPEAT_INTERVAL_MS = 50;

// The program's home folder, which web_host_pre.js keeps in IndexedDB.
const HOME = HANDSET.HOME;

// One running copy per home, as on the desktop: every tab of the site shares the one home, and two
// copies would each overwrite what the other saved. The page holds this lock for its whole life.
const HOME_LOCK = 'colvanta home ' + HOME;
const WAITING_TEXT = 'Colvanta is already open in another tab. It will start here when that one is closed.';

const params = new URLSearchParams(location.search);
const seed = params.get('seed');
const args = ['--home', HOME];
if (seed !== null) {
    args.push('--seed', seed);
}
// A game a friend shared: played at once (a token that cannot be read gives a notice and the title).
const challenge = params.get('challenge');
if (challenge !== null) {
    args.push('--challenge', challenge);
}

const errors = [];
// What the program is given each time it starts (the page starts it again after it ended).
function programModule() {
    return {
        arguments: args.slice(),
        print: (text) => console.log(text),
        printErr: (text) => {
            errors.push(text);
            console.warn(text);
        },
        onAbort: (what) => showNotice('The game stopped: ' + what + '. Reload the page to start it again.'),
        preRun: [hookUp],
    };
}
var Module = programModule();

function host() {
    return Module.colvantaHost;
}

// The player's choices of this page (keypad shown, vibration), kept in the browser; a browser that
// keeps nothing forgets them.
function setting(name, fallback) {
    try {
        const value = localStorage.getItem('colvanta.' + name);
        return value === null ? fallback : value;
    } catch (error) {
        return fallback;
    }
}
function keepSetting(name, value) {
    try {
        localStorage.setItem('colvanta.' + name, value);
    } catch (error) {
        // not kept: the choice lasts as long as the page
    }
}

function showNotice(text) {
    const notice = document.getElementById('notice');
    notice.textContent = text;
    notice.hidden = false;
}

function hideNotice() {
    const notice = document.getElementById('notice');
    notice.hidden = true;
    notice.textContent = '';
}

function send(kind, key, ch, x, y, wheel) {
    if (host()) {
        host().push(kind, key, ch, x, y, wheel);
    }
}

function unlockAudio() {
    if (host()) {
        host().unlockAudio();
    }
}

// --- keyboard -------------------------------------------------------------------------------

const heldKeys = new Map();  // KeyboardEvent.code -> handset key

function handsetKeyFor(event) {
    // The numpad's digits by position, so that they work with Num Lock off too; its Enter and *
    // come as the keys 'Enter' and '*'.
    if (/^Numpad[0-9]$/.test(event.code)) {
        return KEY[event.code.slice(6)];
    }
    if (/^[0-9]$/.test(event.key)) {
        return KEY[event.key];
    }
    const name = KEYBOARD[event.key];
    return name ? KEY[name] : 0;
}

function typedUnits(text) {
    for (let i = 0; i < text.length; ++i) {
        send('Char', 0, text.charCodeAt(i));
    }
}

window.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing || event.key === 'Unidentified') {
        return;  // the browser's own shortcuts, and a phone keyboard's text (see 'input' below)
    }
    unlockAudio();
    if (event.target.closest && event.target.closest('#speech, #ended') && (event.key === 'Enter' || event.key === ' ')) {
        return;  // the spoken-play controls and Play again take their own Enter and Space
    }
    if (event.target === typing && event.key === 'Enter') {
        // The phone keyboard's Enter (Go, Done) finishes the name, as the dialog's Done does; the
        // desktop's action key does not (its space bar types a space).
        event.preventDefault();
        pressDone();
        return;
    }
    const handsetKey = event.repeat ? heldKeys.get(event.code) : handsetKeyFor(event);
    const printable = [...event.key].length === 1;
    if (!handsetKey && !printable) {
        return;
    }
    event.preventDefault();
    if (handsetKey) {
        heldKeys.set(event.code, handsetKey);
        send('KeyDown', handsetKey);
    }
    if (printable) {
        typedUnits(event.key);
    }
});

window.addEventListener('keyup', (event) => {
    const handsetKey = heldKeys.get(event.code);
    if (handsetKey) {
        heldKeys.delete(event.code);
        send('KeyUp', handsetKey);
    }
});

// --- on-screen keypad -----------------------------------------------------------------------

// A short buzz under the thumb for each key pressed, where the browser can; the player may turn it off.
const BUZZ_MS = 12;
const vibration = document.getElementById('vibration');
let buzzing = setting('vibration', 'on') === 'on';

function buzz() {
    if (buzzing && navigator.vibrate) {
        navigator.vibrate(BUZZ_MS);
    }
}

function pressButton(button) {
    const key = KEY[button.dataset.key];
    let timer = 0;
    const repeat = (delay) => {
        timer = setTimeout(() => {
            send('KeyDown', key);
            repeat(REPEAT_INTERVAL_MS);
        }, delay);
    };
    return {
        down() {
            button.classList.add('pressed');
            buzz();
            send('KeyDown', key);
            repeat(REPEAT_DELAY_MS);
        },
        up() {
            clearTimeout(timer);
            button.classList.remove('pressed');
            send('KeyUp', key);
        },
    };
}

// A key pressed and let go at once, as the page's own controls press one.
function pressKey(name) {
    send('KeyDown', KEY[name]);
    send('KeyUp', KEY[name]);
}

for (const button of document.querySelectorAll('#keypad button[data-key]')) {
    button.tabIndex = -1;  // never takes the keyboard's focus: keys go to the game
    let press = null;
    button.addEventListener('pointerdown', (event) => {
        // No focus change, no text selection, no emulated mouse or click afterwards.
        event.preventDefault();
        unlockAudio();
        if (press) {
            return;
        }
        button.setPointerCapture(event.pointerId);
        press = pressButton(button);
        press.down();
        maybeOpenTyping();
    });
    const release = () => {
        if (press) {
            press.up();
            press = null;
        }
    };
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    button.addEventListener('contextmenu', (event) => event.preventDefault());
}

// The page's own switches take a tap without taking the focus from the name field.
for (const button of document.querySelectorAll('#keypad button:not([data-key]), #tools button')) {
    button.tabIndex = -1;
    button.addEventListener('pointerdown', (event) => event.preventDefault());
}

function setBuzzing(on) {
    buzzing = on;
    vibration.setAttribute('aria-checked', String(on));
    keepSetting('vibration', on ? 'on' : 'off');
}
vibration.hidden = !navigator.vibrate;
vibration.setAttribute('aria-checked', String(buzzing));
vibration.addEventListener('click', () => setBuzzing(!buzzing));

// The digits, star and pound fold into a panel that the keypad opens.
const digitsToggle = document.getElementById('digits-toggle');
const digits = document.getElementById('digits');
function setDigitsShown(shown) {
    digits.hidden = !shown;
    digitsToggle.setAttribute('aria-expanded', String(shown));
}
digitsToggle.addEventListener('click', () => setDigitsShown(digits.hidden));

// The keypad can be hidden on every device (the screen takes taps too); the choice is kept.
const toggle = document.getElementById('keypad-toggle');
function setKeypadShown(shown) {
    document.body.classList.toggle('keypad-shown', shown);
    toggle.setAttribute('aria-pressed', String(shown));
    toggle.textContent = shown ? 'Hide keypad' : 'Show keypad';
    fitScreen();
}
// The statistics, as key 3 opens them over a menu or the game.
document.getElementById('statistics').addEventListener('click', () => pressKey('3'));

toggle.addEventListener('click', () => {
    const shown = !document.body.classList.contains('keypad-shown');
    keepSetting('keypad', shown ? 'shown' : 'hidden');
    setKeypadShown(shown);
});

// --- the soft keys' words, and the screen kept awake -----------------------------------------

const softLabels = [document.querySelector('#keypad .soft1 .label'), document.querySelector('#keypad .soft2 .label')];
let screenState = {left: '', right: '', clockRuns: false};

// A soft key says what it does where the screen shows a word for it (the board's two, a dialog's
// bar); under the menus the soft keys do nothing and show the bare key.
function showScreenState(state) {
    screenState = state;
    softLabels[0].textContent = state.left;
    softLabels[1].textContent = state.right;
    keepAwake(state.clockRuns);
    // Share is the review's right soft key: its button takes Review's place while the review is open.
    shareButton.hidden = state.right !== 'Share';
    reviewButton.hidden = !shareButton.hidden;
}

// Review and Share: key 1 opens the review of a finished game (during a game it does nothing),
// and Share is the review's right soft key.
const shareButton = document.getElementById('share');
const reviewButton = document.getElementById('review');
reviewButton.addEventListener('click', () => pressKey('1'));
shareButton.addEventListener('click', () => {
    if (screenState.right === 'Share') {
        pressKey('SOFT2');
    }
});

// Pressing the dialog's Done: the soft key that says so, else the left one.
function pressDone() {
    pressKey(screenState.right === 'Done' ? 'SOFT2' : 'SOFT1');
}

// While the game's clock runs (any game being played) the screen stays on; the lock goes
// back when the clock stops (the game menu, a dialog, the end of the game, the page hidden).
let wakeLock = null;
let awakeWanted = false;
let awakeAsked = false;
function keepAwake(wanted) {
    awakeWanted = wanted && document.visibilityState === 'visible';
    if (awakeWanted && !wakeLock && !awakeAsked && navigator.wakeLock) {
        awakeAsked = true;
        navigator.wakeLock.request('screen').then((lock) => {
            awakeAsked = false;
            lock.addEventListener('release', () => {
                if (wakeLock === lock) {
                    wakeLock = null;
                }
            });
            wakeLock = lock;
            keepAwake(awakeWanted);  // the clock may have stopped meanwhile
        }, () => {
            awakeAsked = false;  // refused (no gesture yet, power saving): the screen may dim
        });
    } else if (!awakeWanted && wakeLock) {
        const lock = wakeLock;
        wakeLock = null;
        lock.release().catch(() => {});
    }
}

// --- the pointer on the screen ----------------------------------------------------------------

const screenCanvas = document.getElementById('screen');
let pointerDown = null;  // the pointer (finger or button) that pressed on the screen

// The point in pixels of the 176 x 220 screen, whatever the canvas's scale; kept on the screen
// while a press that began on it goes outside.
function screenPoint(event) {
    const box = screenCanvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * SCREEN_WIDTH / box.width);
    const y = Math.floor((event.clientY - box.top) * SCREEN_HEIGHT / box.height);
    return [Math.min(SCREEN_WIDTH - 1, Math.max(0, x)), Math.min(SCREEN_HEIGHT - 1, Math.max(0, y))];
}

screenCanvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    unlockAudio();
    maybeOpenTyping();
    if (pointerDown !== null || (event.pointerType === 'mouse' && event.button !== 0)) {
        return;
    }
    pointerDown = event.pointerId;
    screenCanvas.setPointerCapture(event.pointerId);
    const [x, y] = screenPoint(event);
    send('PointerDown', 0, 0, x, y);
});
screenCanvas.addEventListener('pointermove', (event) => {
    if (event.pointerId === pointerDown) {
        const [x, y] = screenPoint(event);
        send('PointerMove', 0, 0, x, y);
    }
});
function releasePointer(event) {
    if (event.pointerId === pointerDown) {
        pointerDown = null;
        const [x, y] = screenPoint(event);
        send('PointerUp', 0, 0, x, y);
    }
}
screenCanvas.addEventListener('pointerup', releasePointer);
screenCanvas.addEventListener('pointercancel', releasePointer);
screenCanvas.addEventListener('contextmenu', (event) => event.preventDefault());
// One notch a wheel event; positive away from the player, as the platform counts them.
screenCanvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (event.deltaY !== 0) {
        const [x, y] = screenPoint(event);
        send('Wheel', 0, 0, x, y, event.deltaY < 0 ? 1 : -1);
    }
}, {passive: false});

// --- the phone's keyboard for the name field -------------------------------------------------

// The page's field holds what the player typed on the phone's keyboard, as the game's field shows
// it; each change is sent as the keys that make it (Back for each unit taken away, then the new
// text). A word still being composed is sent once, when the keyboard commits it, never while it
// grows; a composition cancelled half way changes nothing and sends nothing.
const typing = document.getElementById('typing');
let typingWanted = false;
let composing = false;
let sentText = '';     // the page's field as the game has been sent it
let fieldText = '';    // the game's field, as the program last said
let typedHere = false; // something was sent since the field opened (before that the game's field
                       // shows its placeholder, which the first letter replaces)

// Focus must come from a touch for a phone to open its keyboard.
function maybeOpenTyping() {
    if (typingWanted && document.activeElement !== typing) {
        typing.focus({preventScroll: true});
    }
}

function isHighHalf(unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

function sendTyped() {
    const now = typing.value;
    let same = 0;
    while (same < now.length && same < sentText.length && now[same] === sentText[same]) {
        ++same;
    }
    if (same > 0 && isHighHalf(now.charCodeAt(same - 1))) {
        --same;  // a pair goes and comes whole
    }
    for (let i = same; i < sentText.length; ++i) {
        // A pair is one Back, as the game's field deletes it.
        if (!(i > same && isHighHalf(sentText.charCodeAt(i - 1)))) {
            pressKey('BACK');
        }
    }
    typedUnits(now.slice(same));
    typedHere = typedHere || now !== sentText;
    sentText = now;
}

// What the game's field refused (a character it takes not, a name past its length) leaves the
// page's field once the program has handled every key sent.
function matchField() {
    if (typingWanted && typedHere && !composing && fieldText !== typing.value) {
        typing.value = fieldText;
        sentText = fieldText;
    }
}

typing.addEventListener('compositionstart', () => {
    composing = true;
});
typing.addEventListener('compositionend', () => {
    composing = false;
    sendTyped();
});
typing.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
        pressDone();
    }
});
typing.addEventListener('input', (event) => {
    if (!composing && !event.isComposing) {
        sendTyped();
    }
});

function setTyping(wanted, text, limit) {
    fieldText = text;
    if (wanted && !typingWanted) {
        typing.value = '';
        sentText = '';
        typedHere = false;
        composing = false;
    }
    typingWanted = wanted;
    if (wanted) {
        // The game's field cuts a long name; so does this one, in the same place.
        if (limit > 0) {
            typing.maxLength = limit;
        } else {
            typing.removeAttribute('maxlength');
        }
        maybeOpenTyping();
    } else if (document.activeElement === typing) {
        typing.blur();
    }
}

// --- focus ----------------------------------------------------------------------------------

let focused = true;
function setFocus(now) {
    if (now === focused) {
        return;
    }
    focused = now;
    if (!now) {
        // Keys held while the focus goes are let go, so none stays down.
        for (const handsetKey of heldKeys.values()) {
            send('KeyUp', handsetKey);
        }
        heldKeys.clear();
    }
    send(now ? 'FocusIn' : 'FocusOut');
}
window.addEventListener('blur', () => setFocus(false));
window.addEventListener('focus', () => setFocus(true));
document.addEventListener('visibilitychange', () => {
    const visible = document.visibilityState === 'visible';
    setFocus(visible);
    // The browser drops the wake lock while the page is hidden: ask again on return.
    if (visible && !document.body.classList.contains('ended')) {
        keepAwake(screenState.clockRuns);
    }
});
window.addEventListener('pageshow', (event) => {
    if (event.persisted) {
        send('Expose');
    }
});
window.addEventListener('pagehide', () => {
    if (host()) {
        host().persist();
    }
});

// --- the screen's size and place --------------------------------------------------------------

// The largest size at which one game pixel is a whole number of device pixels and the screen fits
// the room the keys leave it, placed on whole device pixels too: every column of the picture is
// then as wide as every other. Never below one device pixel per game pixel.
function fitScreen() {
    const stage = document.getElementById('stage').getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.min(stage.width * ratio / SCREEN_WIDTH, stage.height * ratio / SCREEN_HEIGHT);
    const scale = Math.max(1, Math.floor(fit + 1e-3));
    const width = SCREEN_WIDTH * scale;
    const height = SCREEN_HEIGHT * scale;
    const left = Math.round(stage.left * ratio + (stage.width * ratio - width) / 2);
    const top = Math.round(stage.top * ratio + (stage.height * ratio - height) / 2);
    screenCanvas.style.width = width / ratio + 'px';
    screenCanvas.style.height = height / ratio + 'px';
    screenCanvas.style.left = left / ratio - stage.left + 'px';
    screenCanvas.style.top = top / ratio - stage.top + 'px';
}

// A zoom changes the device pixel ratio, not always the size: each ratio is watched until it goes.
function watchRatio() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)').addEventListener('change', () => {
        fitScreen();
        watchRatio();
    }, {once: true});
}

// --- after the program ends: play again ----------------------------------------------------------

const ended = document.getElementById('ended');
const endedText = document.getElementById('ended-text');

function showEnded() {
    const said = errors.length > 0 ? errors.join(' ') + ' ' : '';
    endedText.textContent = said + 'The game has ended.';
    ended.hidden = false;
    document.body.classList.add('ended');
    typingWanted = false;
    keepAwake(false);
    document.getElementById('play-again').focus({preventScroll: true});
}

// The program starts afresh in this page, once what it last wrote is in the browser's storage:
// it reads the home as it was left (a saved game is offered again).
function playAgain() {
    const old = host();
    ended.hidden = true;
    (old ? old.whenWritten() : Promise.resolve()).then(() => {
        document.body.classList.remove('ended');
        errors.length = 0;
        Module = programModule();
        // The program's script runs again over the globals of its first run, and each of them it
        // sets anew but this one, which says the program ran already and would keep it from starting.
        window.calledRun = undefined;
        loadProgram();
    });
}
document.getElementById('play-again').addEventListener('click', playAgain);

// --- an installed app ---------------------------------------------------------------------------

// The browser offers to install the site as an app: the page shows its own button for that.
const install = document.getElementById('install');
let installOffer = null;
window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();
    installOffer = event;
    install.hidden = false;
});
install.addEventListener('click', () => {
    if (!installOffer) {
        return;
    }
    const offer = installOffer;
    installOffer = null;
    install.hidden = true;
    offer.prompt();
});
window.addEventListener('appinstalled', () => {
    installOffer = null;
    install.hidden = true;
});

// Once a game is saved the browser is asked to keep the storage, so that it never drops the saved
// game and the high scores to make room; asked once a page. A saved game is the registry file with
// the code in it (its value "LS", game/stored_values.h); a fresh start writes the key alone.
const SAVED_GAME = /^"LS"=/m;
let keepingAsked = false;
function askToKeepStorage(names) {
    if (keepingAsked || !names.includes('registry.reg') || !navigator.storage || !navigator.storage.persist) {
        return;
    }
    let saved = '';
    try {
        saved = FS.readFile(HOME + '/registry.reg', {encoding: 'utf8'});
    } catch (error) {
        return;  // gone again: the next write tells
    }
    if (!SAVED_GAME.test(saved)) {
        return;
    }
    keepingAsked = true;
    navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});
}

// --- start ----------------------------------------------------------------------------------

document.addEventListener('DOMContentLoaded', () => {
    const touch = matchMedia('(any-pointer: coarse)').matches || !matchMedia('(any-pointer: fine)').matches;
    setKeypadShown(setting('keypad', touch ? 'shown' : 'hidden') === 'shown');
    new ResizeObserver(fitScreen).observe(document.getElementById('stage'));
    window.addEventListener('resize', fitScreen);
    watchRatio();
    whenHomeHeld().then(loadProgram);
});

// Resolves once this page holds the home's lock, which it then keeps until it goes. While another
// tab holds it the page says so and waits in line; the program is loaded only afterwards, so it
// reads the home as the other tab left it, and keys pressed meanwhile reach nothing. A browser
// without Web Locks (or one that refuses them here) starts at once, as before.
function whenHomeHeld() {
    return new Promise((resolve) => {
        const withoutLock = (why) => {
            console.warn('Colvanta cannot keep a second tab from running beside this one: ' + why);
            hideNotice();
            resolve();
        };
        if (!navigator.locks) {
            withoutLock('this browser has no Web Locks.');
            return;
        }
        const hold = () => {
            resolve();
            return new Promise(() => {});  // never settles: the lock goes with the page
        };
        const refused = (error) => withoutLock(String(error && error.message || error));
        navigator.locks.request(HOME_LOCK, {ifAvailable: true}, (lock) => {
            if (lock) {
                return hold();
            }
            showNotice(WAITING_TEXT);
            navigator.locks.request(HOME_LOCK, () => {
                hideNotice();
                return hold();
            }).catch(refused);
            return null;
        }).catch(refused);
    });
}

// --- loading: the progress bar, the program's files, the site's cache --------------------------

// The build's facts about the site (colvanta-site.js): the cache's name, the files' sizes.
const SITE = self.COLVANTA_SITE || {cache: null, sizes: {}};
const loadedBytes = new Map();  // file -> bytes read so far

function showProgress() {
    const bar = document.getElementById('loading-bar');
    let total = 0;
    let done = 0;
    for (const name of ['colvanta.js', 'colvanta.wasm']) {
        total += SITE.sizes[name] || 0;
        done += loadedBytes.get(name) || 0;
    }
    if (bar && total > 0) {
        bar.max = total;
        bar.value = Math.min(done, total);
    }
}

function hideProgress() {
    document.getElementById('loading').hidden = true;
}

// Puts a copy of what the page fetched into this build's cache, for the next visit; a cache that
// is refused only costs the offline visit.
function keepInCache(name, response) {
    if (!SITE.cache || !('caches' in self)) {
        return Promise.resolve();
    }
    return caches.open(SITE.cache).then((cache) => cache.put(name, response)).catch(() => undefined);
}

// Fetches one file whole, showing its progress, and keeps it in the cache: its bytes, and when
// the cache has them.
async function fetchKept(name, contentType) {
    const response = await fetch(name);
    if (!response.ok) {
        throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    }
    const chunks = [];
    let length = 0;
    if (response.body && response.body.getReader) {
        const reader = response.body.getReader();
        for (;;) {
            const part = await reader.read();
            if (part.done) {
                break;
            }
            chunks.push(part.value);
            length += part.value.length;
            loadedBytes.set(name, length);
            showProgress();
        }
    } else {
        chunks.push(new Uint8Array(await response.arrayBuffer()));
        length = chunks[0].length;
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
    }
    loadedBytes.set(name, length);
    showProgress();
    const kept = keepInCache(name, new Response(bytes, {headers: {'Content-Type': contentType}}));
    return {bytes, kept};
}

function fetchProgram() {
    return Promise.all([fetchKept('colvanta.js', 'text/javascript; charset=utf-8'),
                        fetchKept('colvanta.wasm', 'application/wasm')]);
}

// Runs the program's script with the WebAssembly this page fetched (instantiateWasm), so neither
// file is asked for twice; again after the program ended, from the same bytes.
function loadProgram() {
    programFiles.then((files) => {
        const [script, wasm] = files;
        Module.instantiateWasm = (imports, receive) => {
            WebAssembly.instantiate(wasm.bytes, imports).then((result) => receive(result.instance, result.module),
                                                             (error) => showNotice('The game could not start: ' + error));
            return {};
        };
        const element = document.createElement('script');
        element.textContent = new TextDecoder().decode(script.bytes);
        document.body.appendChild(element);
    }, (error) => {
        hideProgress();
        showNotice('The game could not be loaded (' + String(error && error.message || error) +
                   '). Reload the page to try again.');
    });
}

// The page itself, as the browser keeps it (asked whether it changed, not fetched again), under the
// names a later visit asks for; the worker matches them whatever the address's query.
function keepPage() {
    return fetch(location.href, {cache: 'no-cache'}).then((response) => {
        if (!response.ok) {
            return undefined;
        }
        return Promise.all([keepInCache('./', response.clone()), keepInCache('index.html', response)]);
    });
}

// Registers the service worker, which keeps the rest of the site; resolves once it is in charge
// and the page and the program's files are in its cache too. A browser without service workers,
// or a worker that fails, plays on without the offline visit.
function keepSite() {
    if (!('serviceWorker' in navigator)) {
        return Promise.resolve(false);
    }
    const active = navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready);
    const inCharge = new Promise((resolve) => {
        if (navigator.serviceWorker.controller) {
            resolve();
        } else {
            navigator.serviceWorker.addEventListener('controllerchange', () => resolve(), {once: true});
        }
    });
    return Promise.all([active, inCharge, keepPage(),
                        programFiles.then((files) => Promise.all(files.map((file) => file.kept)))])
        .then(() => true, () => false);
}

// The program's files start downloading at once, beside the service worker's install; the program
// runs once they are here and the home is this page's.
const programFiles = fetchProgram();
// For automation: resolves once the site is kept for a visit without the network.
window.colvantaSiteKept = keepSite();

// --- for a screen reader ------------------------------------------------------------------------

const screenText = document.getElementById('screen-text');
const saidPolite = document.getElementById('said');
const saidAlert = document.getElementById('said-alert');

// Each sentence into its live region. The same words again (key 9) differ by a no-break space at
// the end, so that the region changes and is read once more.
function speakSentence(text, alert) {
    const region = alert ? saidAlert : saidPolite;
    region.textContent = region.textContent === text ? text + '\u00a0' : text;
}

// The canvas is named after the screen it shows; a dialog's text is also in the page, a paragraph
// a line, where a screen reader can walk it.
function describeScreen(name, text) {
    screenCanvas.setAttribute('aria-label', 'Game screen: ' + name);
    screenText.replaceChildren(...(text ? text.split('\n') : []).map((line) => {
        const paragraph = document.createElement('p');
        paragraph.textContent = line;
        return paragraph;
    }));
}

for (const button of document.querySelectorAll('#speech button[data-speech-key]')) {
    button.addEventListener('click', () => pressKey(button.dataset.speechKey));
}

// The program's module is set up by the time its script runs; hooks that need it wait for it.
function hookUp() {
    host().onSpeak = speakSentence;
    host().onDescribe = describeScreen;
    host().onNotice = showNotice;
    host().onFirstFrame = hideProgress;
    host().onTyping = setTyping;
    host().onScreen = showScreenState;
    host().onIdle = matchField;
    host().onStored = askToKeepStorage;
    // The program returns here at its first wait, or at once when it refused to start (a bad
    // ?seed=, say): then what it said is all there is to show.
    Module.postRun = [() => {
        if (host().counts.frames === 0 && errors.length > 0) {
            hideProgress();
            showNotice(errors.join(' '));
        }
    }];
    host().onEnded = showEnded;
}
