// The page around the program: its command line from the address, the keyboard and the on-screen
// keypad turned into handset keys, focus, the screen's whole-number scale, the phone's keyboard
// for the name field, notices, one running copy per home across tabs, and the service worker that
// keeps the site for offline play.
'use strict';

// Handset key codes by their script names (colvanta-handset.js, made by the build).
/* global HANDSET */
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

// How long a first visit waits for the service worker before it loads the program anyway.
const SITE_KEPT_WAIT_MS = 15000;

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

const errors = [];
var Module = {
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => {
        errors.push(text);
        console.warn(text);
    },
    onAbort: (what) => showNotice('The game stopped: ' + what + '. Reload the page to start it again.'),
};

function host() {
    return Module.colvantaHost;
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

for (const button of document.querySelectorAll('#keypad button')) {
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

const toggle = document.getElementById('keypad-toggle');
function setKeypadShown(shown) {
    document.body.classList.toggle('keypad-shown', shown);
    toggle.setAttribute('aria-pressed', String(shown));
    toggle.textContent = shown ? 'Hide keypad' : 'Show keypad';
    fitScreen();
}
toggle.addEventListener('click', () => setKeypadShown(!document.body.classList.contains('keypad-shown')));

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

const typing = document.getElementById('typing');
let typingWanted = false;

// Focus must come from a touch for a phone to open its keyboard.
function maybeOpenTyping() {
    if (typingWanted && document.activeElement !== typing) {
        typing.focus({preventScroll: true});
    }
}

typing.addEventListener('input', (event) => {
    if (event.inputType && event.inputType.startsWith('delete')) {
        send('KeyDown', KEY.BACK);
        send('KeyUp', KEY.BACK);
    } else if (typing.value) {
        typedUnits(typing.value);
    }
    typing.value = '';
});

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
document.addEventListener('visibilitychange', () => setFocus(document.visibilityState === 'visible'));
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

// --- the screen's scale ---------------------------------------------------------------------

// The largest whole scale that fits the stage, in CSS pixels; never below 1.
function fitScreen() {
    const stage = document.getElementById('stage');
    const canvas = document.getElementById('screen');
    const scale = Math.max(1, Math.min(Math.floor(stage.clientWidth / SCREEN_WIDTH),
                                       Math.floor(stage.clientHeight / SCREEN_HEIGHT)));
    canvas.style.width = SCREEN_WIDTH * scale + 'px';
    canvas.style.height = SCREEN_HEIGHT * scale + 'px';
}

// --- start ----------------------------------------------------------------------------------

document.addEventListener('DOMContentLoaded', () => {
    setKeypadShown(matchMedia('(any-pointer: coarse)').matches || !matchMedia('(any-pointer: fine)').matches);
    new ResizeObserver(fitScreen).observe(document.getElementById('stage'));
    window.addEventListener('resize', fitScreen);
    whenSiteKept().then(whenHomeHeld).then(loadProgram);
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

function loadProgram() {
    const script = document.createElement('script');
    script.src = 'colvanta.js';
    document.body.appendChild(script);
}

// On a first visit the service worker fetches and keeps the whole site before the program loads,
// so that the program's files come over the network once, not once for the page and once for the
// cache. A later visit, a browser without service workers, or a worker that fails go on at once.
function whenSiteKept() {
    if (!('serviceWorker' in navigator)) {
        return Promise.resolve();
    }
    return navigator.serviceWorker.register('sw.js').then((registration) => {
        const worker = registration.installing || registration.waiting;
        if (navigator.serviceWorker.controller || !worker) {
            return undefined;
        }
        return new Promise((resolve) => {
            navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
            worker.addEventListener('statechange', () => {
                if (worker.state === 'redundant') {
                    resolve();
                }
            });
            setTimeout(resolve, SITE_KEPT_WAIT_MS);
        });
    }, () => undefined);
}

// The program's module is set up by the time its script runs; hooks that need it wait for it.
Module.preRun = [() => {
    host().onNotice = showNotice;
    host().onTyping = (wanted) => {
        typingWanted = wanted;
        if (wanted) {
            maybeOpenTyping();
        } else if (document.activeElement === typing) {
            typing.blur();
        }
    };
    // The program returns here at its first wait, or at once when it refused to start (a bad
    // ?seed=, say): then what it said is all there is to show.
    Module.postRun = [() => {
        if (host().counts.frames === 0 && errors.length > 0) {
            showNotice(errors.join(' '));
        }
    }];
    host().onEnded = () => {
        const said = errors.length > 0 ? errors.join(' ') + ' ' : '';
        showNotice(said + 'The game has ended. Reload the page to play again.');
    };
}];
