#!/usr/bin/env node
// The browser version in Debian's Chromium (playwright-core): its canvas after the same keys and
// seed equals the headless program's shot pixel for pixel; a reload resumes a saved game; a
// second tab waits until the first is closed; the on-screen keypad works by touch on a phone-sized
// screen; a second visit plays offline; the first visit stays within its size; and the console
// stays free of errors throughout.
//   node browser_test.js --site DIR --binary PATH_TO_COLVANTA
'use strict';

const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');

// A test that cannot run is skipped (ctest's 77), except on CI (CI=true), where a skip would pass a
// step that tested nothing: there it fails.
const ON_CI = process.env.CI === 'true';
function skip(why) {
    console.log((ON_CI ? 'FAIL (CI=true: nothing may be skipped): ' : 'SKIP: ') + why);
    process.exit(ON_CI ? 1 : 77);
}
const SEED = '7';
const SCREEN_WIDTH = 176;
const SCREEN_HEIGHT = 220;
const MOST_FIRST_LOAD_BYTES = 1024 * 1024;
const WAIT_MS = 20000;

function option(name) {
    const at = process.argv.indexOf(name);
    return at > 0 ? process.argv[at + 1] : undefined;
}

const site = option('--site');
const binary = option('--binary');
if (!site || !binary) {
    console.error('usage: browser_test.js --site DIR --binary PATH');
    process.exit(2);
}

function findChromium() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const folder of (process.env.PATH || '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(folder, name);
            if (fs.existsSync(candidate)) {
                return candidate;
            }
        }
    }
    return null;
}

let playwright;
let PNG;
try {
    playwright = require('playwright-core');
    PNG = require('pngjs').PNG;
} catch (error) {
    skip('playwright-core is not installed (npm ci in tests/web; ./setup.sh test does it)');
}
const chromiumPath = findChromium();
if (!chromiumPath) {
    skip('no chromium on PATH (apt-get install chromium; ./setup.sh test does it)');
}
if (!fs.existsSync(path.join(site, 'colvanta.wasm'))) {
    // The build before this test was skipped for want of Emscripten, or failed and said so.
    skip('no built site in ' + site);
}

const {startServer} = require('../../scripts/site_server.js');

// --- the headless program: the same keys and seed, its shots as RGBA ----------------------------

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'colvanta-web-'));
process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));

// Runs the script (a list of lines; 'shot NAME' lines name the shots) headless and returns the
// shots by name, each a Buffer of RGBA pixels.
function headlessShots(lines, home, extra) {
    const folder = fs.mkdtempSync(path.join(scratch, 'run-'));
    const script = lines.map((line) => line.replace(/^shot (\S+)$/, (whole, name) =>
        'shot ' + path.join(folder, name + '.png'))).join('\n') + '\n';
    const result = spawnSync(binary, ['--headless', '--script', '-', '--seed', SEED, '--home', home || path.join(folder, 'home'),
                                      ...(extra || [])],
        {input: script, encoding: 'utf8', timeout: 60000});
    assert.equal(result.status, 0, 'headless run failed: ' + result.stderr);
    const shots = {};
    for (const line of lines) {
        const match = /^shot (\S+)$/.exec(line);
        if (match) {
            const png = PNG.sync.read(fs.readFileSync(path.join(folder, match[1] + '.png')));
            assert.equal(png.width, SCREEN_WIDTH);
            assert.equal(png.height, SCREEN_HEIGHT);
            shots[match[1]] = png.data;
        }
    }
    return shots;
}

// --- the browser ---------------------------------------------------------------------------------

const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                        '--disable-component-update', '--disable-sync'];

// Script key names to what the keyboard presses for them (the desktop's key map).
const KEYBOARD = {
    UP: 'ArrowUp', DOWN: 'ArrowDown', LEFT: 'ArrowLeft', RIGHT: 'ArrowRight', ACTION: 'Enter',
    SOFT1: 'F1', SOFT2: 'F2', BACK: 'Escape', STAR: 'F8', POUND: 'F9',
};
// ... and which on-screen button does.
const BUTTON = {
    UP: 'Up', DOWN: 'Down', LEFT: 'Left', RIGHT: 'Right', ACTION: 'Action', SOFT1: 'Left soft key',
    SOFT2: 'Right soft key', BACK: 'Back', STAR: 'Star', POUND: 'Pound',
};
const ALL_LABELS = ['Left soft key', 'Right soft key', 'Up', 'Down', 'Left', 'Right', 'Action', 'Back', 'Star',
                    'Pound', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'];

let browser;
let server;

test.before(async () => {
    browser = await playwright.chromium.launch({executablePath: chromiumPath, headless: true, args: CHROMIUM_FLAGS});
    server = await startServer(site);
});

test.after(async () => {
    if (browser) {
        await browser.close();
    }
    if (server) {
        await server.stop();
    }
});

// A server of the test's own, stopped when the test ends however it ends: one left listening
// after a failed check keeps the runner from ever exiting.
async function ownServer(t) {
    const own = await startServer(site);
    t.after(() => own.stop());
    return own;
}

// A page that records every console error and uncaught exception.
async function openPage(context) {
    const page = await context.newPage();
    page.problems = [];
    page.on('console', (message) => {
        if (message.type() === 'error') {
            page.problems.push('console: ' + message.text());
        }
    });
    page.on('pageerror', (error) => page.problems.push('exception: ' + error.message));
    return page;
}

// Runs the program until it waits with nothing queued. (No timer here: the page's clock may be
// stopped.)
async function settle(page) {
    await page.evaluate(() => Module.colvantaHost.whenIdle());
}

// Waits for the program's first frame after a load (the clock still runs).
async function loaded(page) {
    await page.waitForFunction(() => window.Module && Module.colvantaHost && Module.colvantaHost.counts.frames > 0,
                               null, {timeout: WAIT_MS});
    await settle(page);
}

// Stops the page's clock: from here on time moves only as the steps say ('wait MS'), as the
// headless program's virtual clock does, so that a slow machine sees the same timers fire.
async function stopClock(page) {
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    await settle(page);
}

// Loads the game, waits until it shows its first screen and waits for keys, then stops the clock.
async function start(page, base, query) {
    await page.clock.install();
    await page.goto(base + '/' + (query || '?seed=' + SEED));
    await loaded(page);
    await stopClock(page);
}

// The point (x, y) of the 176 x 220 screen where the page shows it.
async function pagePoint(page, x, y) {
    const box = await page.locator('#screen').boundingBox();
    return [box.x + (x + 0.5) * box.width / SCREEN_WIDTH, box.y + (y + 0.5) * box.height / SCREEN_HEIGHT];
}

// Does what one script line does, the player's way: keys on the keyboard, or on the on-screen
// keypad by touch (how 'touch'); then runs the program until it is idle.
async function perform(page, line, how) {
    const [command, ...rest] = line.split(' ');
    if (command === 'key') {
        const [name, times] = rest;
        for (let i = 0; i < Number(times || 1); ++i) {
            if (how === 'touch') {
                const button = page.getByRole('button', {name: BUTTON[name] || name, exact: true});
                if (!(await button.isVisible())) {
                    await openDigits(page);  // the digits, star and pound fold into a panel
                }
                await button.tap();
            } else {
                await page.keyboard.press(KEYBOARD[name] || name);
            }
            await settle(page);
        }
    } else if (command === 'wait') {
        await page.clock.runFor(Number(rest[0]));
    } else if (command === 'focus') {
        await page.evaluate((event) => window.dispatchEvent(new Event(event)), rest[0] === 'out' ? 'blur' : 'focus');
    } else if (command === 'tap') {
        const [x, y] = await pagePoint(page, Number(rest[0]), Number(rest[1]));
        await (how === 'touch' ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
    } else if (command === 'type') {
        await page.keyboard.type(rest.join(' '));
    } else {
        throw new Error('no such step: ' + line);
    }
    await settle(page);
}

// Opens the keypad's panel of digits, star and pound.
async function openDigits(page) {
    if (await page.locator('#digits').isVisible()) {
        return;
    }
    await page.locator('#digits-toggle').tap();
    await page.locator('#digits').waitFor({state: 'visible', timeout: WAIT_MS});
}

// Plays the lines headless (a shot after each) and in the page, and compares the canvas with
// the shot after every line.
// The headless run replays `before` first: the steps the page took already.
async function playAndCompare(page, lines, how, home, before) {
    const script = [...(before || [])];
    lines.forEach((line, i) => script.push(line, 'shot s' + i));
    const expected = headlessShots(script, home);
    for (let i = 0; i < lines.length; ++i) {
        await perform(page, lines[i], how);
        compare(await canvasPixels(page), expected['s' + i], 'after step ' + i + ' (' + lines[i] + ')');
    }
}

async function canvasPixels(page) {
    const values = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
    });
    return Buffer.from(values);
}

// Counts the pixels whose colour differs (alpha aside) and says where the first one is.
function compare(actual, expected, what) {
    assert.equal(actual.length, expected.length, what + ': picture sizes differ');
    let differing = 0;
    let first = -1;
    for (let i = 0; i < actual.length; i += 4) {
        if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) {
            if (first < 0) {
                first = i / 4;
            }
            ++differing;
        }
    }
    if (differing === 0) {
        return;
    }
    // Both pictures are kept for a look.
    const kept = fs.mkdtempSync(path.join(os.tmpdir(), 'colvanta-web-mismatch-'));
    for (const [name, pixels] of [['browser', actual], ['headless', expected]]) {
        const png = new PNG({width: SCREEN_WIDTH, height: SCREEN_HEIGHT});
        pixels.copy(png.data);
        fs.writeFileSync(path.join(kept, name + '.png'), PNG.sync.write(png));
    }
    assert.fail(what + ': ' + differing + ' pixels differ from the headless shot, the first at (' +
                (first % SCREEN_WIDTH) + ', ' + Math.floor(first / SCREEN_WIDTH) + '); both are in ' + kept);
}

// Waits until the page's last change has reached the browser's storage.
async function written(page) {
    const until = Date.now() + WAIT_MS;
    while (await page.evaluate(() => Module.colvantaHost.writesPending())) {
        assert.ok(Date.now() < until, 'the storage never finished writing');
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

// The screen's box and every button shown, in CSS pixels, with the page's size and pixel ratio.
// The spoken-play controls are out of sight until the keyboard's focus is in them.
async function pageLayout(page) {
    return page.evaluate(() => {
        const box = (element) => element.getBoundingClientRect().toJSON();
        const keys = [...document.querySelectorAll('button')]
            .filter((button) => button.checkVisibility() && !button.closest('.reveal-on-focus:not(:focus-within)'))
            .map((button) => Object.assign(box(button), {name: button.getAttribute('aria-label') || button.textContent,
                                                         inPanel: button.closest('#digits') !== null,
                                                         wordsFit: button.scrollWidth <= button.clientWidth}));
        return {screen: box(document.getElementById('screen')), keys, width: innerWidth, height: innerHeight,
                ratio: devicePixelRatio};
    });
}

function assertNoProblems(page) {
    assert.deepEqual(page.problems, [], 'the console had errors');
}


// --- the tests -----------------------------------------------------------------------------------

// A game of the new-game menu's second line (six colours, none twice) lost: ten wrong rows of
// four pegs each (the palette moves on by itself), then the next game. Its saved game is in the
// registry from the first row on.
const START_EASY = ['key ACTION', 'key DOWN', 'key ACTION'];
const EASY_COLOURS = 6;
const WRONG_ROW = ['key ACTION 4', 'key SOFT2'];
const WHOLE_GAME = [...START_EASY, ...Array(10).fill(WRONG_ROW).flat(), 'key SOFT2'];

test('the canvas equals the headless shots: title, help, menus, a game row, its timer and focus', async () => {
    const context = await browser.newContext({viewport: {width: 800, height: 700}});
    const page = await openPage(context);
    await start(page, server.base);
    // With a mouse and a keyboard the keypad waits until the player shows it.
    const keypad = page.locator('#keypad');
    assert.equal(await keypad.isVisible(), false, 'the keypad is hidden at first');
    await page.getByRole('button', {name: 'Show keypad'}).click();
    assert.equal(await keypad.isVisible(), true, 'the keypad shows when asked');
    await page.getByRole('button', {name: 'Hide keypad'}).click();
    assert.equal(await keypad.isVisible(), false, 'and hides again');
    await playAndCompare(page, [
        'key DOWN 2', 'key ACTION', 'key DOWN 3', 'key SOFT1',  // help, scrolled, closed
        'key UP 2', 'key ACTION', 'key ACTION',  // the new-game menu, a very easy game
        'key ACTION', 'key RIGHT', 'key DOWN', 'key ACTION', 'key RIGHT', 'key DOWN 2', 'key ACTION', 'key RIGHT',
        'key DOWN 3', 'key ACTION', 'key SOFT2',  // a row placed and scored
        'wait 5000', 'wait 5000',  // the bonus runs down a tick at a time
        'focus out', 'wait 10000', 'focus in', 'wait 5000',  // no tick while the focus is away
        'key BACK', 'key DOWN', 'key ACTION', 'key UP', 'key ACTION',  // the game menu, options
    ]);
    assertNoProblems(page);
    await context.close();
});

test('a whole game by the keyboard', async () => {
    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, server.base);
    await playAndCompare(page, WHOLE_GAME);
    assertNoProblems(page);
    await context.close();
});

test('the Statistics button shows what key 3 shows, over the game and over a menu', async () => {
    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, server.base);
    // A game lost counts; the next game is in play under the statistics.
    await playAndCompare(page, WHOLE_GAME);
    const steps = [['button', 'key 3'], ['key SOFT1', 'key SOFT1'], ['key BACK', 'key BACK'], ['button', 'key 3'],
                   ['key SOFT1', 'key SOFT1']];
    const expected = headlessShots([...WHOLE_GAME, ...steps.flatMap(([, line], i) => [line, 'shot t' + i])]);
    for (const [i, [step]] of steps.entries()) {
        if (step === 'button') {
            await page.getByRole('button', {name: 'Statistics', exact: true}).click();
            await settle(page);
        } else {
            await perform(page, step);
        }
        compare(await canvasPixels(page), expected['t' + i], 'after ' + step + ' (step ' + i + ')');
        if (i === 0) {
            // The drawn page is text in the page as well.
            const mirror = await page.locator('#screen-text p').allTextContents();
            assert.ok(mirror.includes('Games 1, wins 0, 0 percent.'), mirror.join(' | '));
        }
    }
    assertNoProblems(page);
    await context.close();
});

test('a reload resumes the saved game', async () => {
    const home = fs.mkdtempSync(path.join(scratch, 'home-'));
    const played = [...START_EASY, ...WRONG_ROW, 'key ACTION', 'key ACTION'];
    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, server.base);
    await playAndCompare(page, played, 'keys', home);
    // The last move has reached the browser's storage; the reload is a kill, not a close.
    await written(page);
    await page.clock.resume();
    await page.reload();
    await loaded(page);
    await stopClock(page);
    await playAndCompare(page, ['key DOWN', 'key ACTION', 'key ACTION', 'key SOFT2'], 'keys', home);
    assertNoProblems(page);
    await context.close();
});

test('a second tab waits, showing why, while the first plays on, and resumes its game once it closes', async () => {
    const home = fs.mkdtempSync(path.join(scratch, 'home-'));
    const context = await browser.newContext();
    const first = await openPage(context);
    await start(first, server.base);
    const before = [...START_EASY, ...WRONG_ROW];
    await playAndCompare(first, before);

    const second = await openPage(context);
    await second.clock.install();
    await second.goto(server.base + '/?seed=' + SEED);
    // The notice is a status, beside the live region that says the game's changes.
    const notice = second.getByRole('status').filter({hasText: 'already open'});
    await notice.waitFor({state: 'visible', timeout: WAIT_MS});
    assert.match(await notice.textContent(), /already open in another tab.*start here when that one is closed/);
    // A key pressed while it waits reaches nothing: the game resumed below has not seen it.
    await second.keyboard.press(KEYBOARD.ACTION);

    // The first tab keeps playing and saving: the second reads what it saved last, not what it
    // found when it opened.
    await playAndCompare(first, [...WRONG_ROW, ...WRONG_ROW], 'keys', home, before);
    const waiting = await second.evaluate(() => {
        const screen = document.getElementById('screen');
        const blank = document.createElement('canvas');
        blank.width = screen.width;
        blank.height = screen.height;
        return {blank: screen.toDataURL() === blank.toDataURL(), started: Module.colvantaHost !== undefined};
    });
    assert.deepEqual(waiting, {blank: true, started: false}, 'the waiting tab runs nothing and draws nothing');
    await written(first);
    assertNoProblems(first);
    await first.close();

    await loaded(second);
    await stopClock(second);
    assert.equal(await second.locator('#notice').isHidden(), true, 'the notice goes when the game starts');
    await playAndCompare(second, ['key DOWN', 'key ACTION', 'key ACTION', 'key SOFT2'], 'keys', home);
    assertNoProblems(second);
    await context.close();
});

test('a browser without Web Locks starts every tab as before, with one warning', async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => delete Navigator.prototype.locks);
    const title = headlessShots(['shot title']).title;
    for (const which of ['first', 'second']) {
        const page = await openPage(context);
        const warnings = [];
        page.on('console', (message) => {
            if (message.type() === 'warning') {
                warnings.push(message.text());
            }
        });
        await start(page, server.base);
        compare(await canvasPixels(page), title, which + ' tab');
        assert.equal(warnings.filter((text) => /second tab/.test(text)).length, 1, JSON.stringify(warnings));
        assertNoProblems(page);
    }
    await context.close();
});

test('on a phone: the keypad by touch, a whole game, held keys and taps on the screen', async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true,
                                              deviceScaleFactor: 2});
    const page = await openPage(context);
    await start(page, server.base);

    // Every key is there, the digits, star and pound behind the keypad's panel; in portrait the
    // keys lie below the screen, which is scaled by a whole number and fits.
    await openDigits(page);
    for (const label of ALL_LABELS) {
        await page.getByRole('button', {name: label, exact: true}).waitFor({state: 'visible', timeout: WAIT_MS});
    }
    await page.locator('#digits-toggle').tap();
    const layout = await pageLayout(page);
    const scale = layout.screen.width / SCREEN_WIDTH;
    assert.ok(Number.isInteger(scale) && scale >= 1, 'whole scale: ' + JSON.stringify(layout.screen));
    assert.equal(layout.screen.height, SCREEN_HEIGHT * scale);
    for (const key of layout.keys) {
        assert.ok(layout.screen.bottom <= key.top + 0.5, 'keypad below the screen: ' + JSON.stringify(key));
        assert.ok(key.bottom <= layout.height + 0.5 && key.right <= layout.width + 0.5, 'on the page: ' + JSON.stringify(key));
    }
    assert.ok(layout.screen.right <= layout.width + 0.5, 'the screen on the page: ' + JSON.stringify(layout.screen));

    // One tap is one key: the screens match the headless program's after each.
    await playAndCompare(page, WHOLE_GAME, 'touch');
    const tapped = await page.evaluate(() => Module.colvantaHost.counts.keyDowns);
    assert.equal(tapped, WHOLE_GAME.reduce((sum, line) => sum + Number(line.split(' ')[2] || 1), 0));

    // A tap on the screen is a tap where it lands, in screen pixels whatever the scale.
    await playAndCompare(page, ['key BACK', 'tap 88 110', 'tap 60 150'], 'touch', undefined, WHOLE_GAME);

    // Held, a key repeats as a keyboard's does: at once, then after half a second every 50 ms.
    const pressed = await page.evaluate(() => Module.colvantaHost.counts.keyDowns);
    const down = await page.getByRole('button', {name: 'Down', exact: true}).boundingBox();
    const session = await context.newCDPSession(page);
    const point = [{x: down.x + down.width / 2, y: down.y + down.height / 2}];
    await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point});
    await page.clock.runFor(900);
    await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await settle(page);
    const held = await page.evaluate(() => Module.colvantaHost.counts.keyDowns);
    assert.equal(held - pressed, 1 + 9, 'presses while held for 900 ms');

    assertNoProblems(page);
    await context.close();
});

// The page's stored home, read or changed from the page itself.
function storedHome(page, change) {
    return page.evaluate((change) => new Promise((resolve, reject) => {
        const request = indexedDB.open('colvanta', 1);
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
            const database = request.result;
            const transaction = database.transaction('home', change ? 'readwrite' : 'readonly');
            const objects = transaction.objectStore('home');
            if (change) {
                objects.put(typeof change.value === 'string' ? new TextEncoder().encode(change.value) : change.value,
                            change.key);
            }
            const keys = objects.getAllKeys();
            const values = objects.getAll();
            transaction.oncomplete = () => {
                database.close();
                const home = {};
                keys.result.forEach((key, i) => {
                    home[JSON.stringify(key)] = ArrayBuffer.isView(values.result[i]) ?
                        new TextDecoder().decode(values.result[i]) : values.result[i];
                });
                resolve(home);
            };
            transaction.onerror = () => reject(transaction.error);
        };
    }), change);
}

test('a stored entry that cannot be a file is set aside; the saved game loads and saving goes on', async () => {
    const strays = [
        ['an empty key', '', 'x', '"stray.bad-1"'],
        ['a dot', '.', 'x', '"stray.bad-1"'],
        ['a path', 'sub/x', 'x', '"stray.bad-1"'],
        ['a number as a value', 'notes.txt', 5, '"notes.txt.bad-1"'],
        ['a number as a key', 7, 'x', '"stray.bad-1"'],
    ];
    for (const [what, key, value, aside] of strays) {
        const home = fs.mkdtempSync(path.join(scratch, 'home-'));
        const context = await browser.newContext();
        const page = await openPage(context);
        await start(page, server.base);
        await playAndCompare(page, [...START_EASY, ...WRONG_ROW], 'keys', home);
        await written(page);
        const before = await storedHome(page, {key, value});
        await page.clock.resume();
        await page.reload();
        await loaded(page);
        await stopClock(page);
        // Resumed where it was (the same screens as the headless program on its home), and saved.
        await playAndCompare(page, ['key DOWN', 'key ACTION', ...WRONG_ROW], 'keys', home);
        await written(page);
        const after = await storedHome(page);
        assert.notEqual(after['"registry.reg"'], before['"registry.reg"'], what + ': the next move was saved');
        assert.ok(!(JSON.stringify(key) in after), what + ': ' + Object.keys(after));
        assert.ok(aside in after, what + ': ' + Object.keys(after));
        const notice = await page.locator('#notice').textContent();
        assert.match(notice, /set aside/, what);
        assert.ok(notice.includes(JSON.stringify(key)), what + ': ' + notice);
        assertNoProblems(page);
        await context.close();
    }
});

test('storage that is refused or full leaves the game playable and says so once', async () => {
    const cases = {
        'refused': () => {
            IDBFactory.prototype.open = () => {
                throw new DOMException('refused', 'SecurityError');
            };
        },
        'full': () => {
            IDBObjectStore.prototype.put = () => {
                throw new DOMException('full', 'QuotaExceededError');
            };
        },
    };
    for (const [name, breakStorage] of Object.entries(cases)) {
        const context = await browser.newContext();
        await context.addInitScript(breakStorage);
        await context.addInitScript(() => {
            window.noticesSeen = [];
            // One call per showing (its text and its visibility change together).
            const seen = () => {
                const notice = document.getElementById('notice');
                if (!notice.hidden) {
                    window.noticesSeen.push(notice.textContent);
                }
            };
            document.addEventListener('DOMContentLoaded', () => new MutationObserver(seen).observe(
                document.getElementById('notice'), {attributes: true, childList: true, characterData: true}));
        });
        const page = await openPage(context);
        await start(page, server.base);
        await playAndCompare(page, [...START_EASY, ...WRONG_ROW, ...WRONG_ROW]);
        const notices = await page.evaluate(() => window.noticesSeen);
        assert.equal(notices.length, 1, name + ': notices ' + JSON.stringify(notices));
        assert.match(notices[0], /does not keep your games/, name);
        assertNoProblems(page);
        await context.close();
    }
});

// Installable: the manifest names the game with an id and a description, a standalone display
// that either orientation may turn, a theme colour, its icons at 192 and 512 pixels (as they are)
// with a maskable one whose artwork keeps inside the safe zone, and a narrow and a wide screenshot
// within the sizes the manifest rules allow.
function checkManifest() {
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Colvanta');
    assert.equal(manifest.id, './');
    assert.ok(manifest.description.length > 20, manifest.description);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, undefined, 'no orientation lock: there is a landscape layout');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.deepEqual(manifest.icons.map((icon) => icon.sizes + ' ' + icon.purpose).sort(),
                     ['192x192 any', '512x512 any', '512x512 maskable']);
    const picture = (file) => PNG.sync.read(fs.readFileSync(path.join(site, file)));
    for (const icon of manifest.icons) {
        const png = picture(icon.src);
        assert.equal(png.width + 'x' + png.height, icon.sizes, icon.src);
    }
    // Outside the safe zone (a circle of 0.4 of the size) a maskable icon shows only its opaque
    // background, which changes slowly; inside it, the artwork.
    const maskable = picture(manifest.icons.find((icon) => icon.purpose === 'maskable').src);
    const size = maskable.width;
    let steep = 0;
    let opaque = true;
    for (let y = 0; y < size; ++y) {
        for (let x = 1; x < size; ++x) {
            const at = (y * size + x) * 4;
            opaque = opaque && maskable.data[at + 3] === 255;
            if (Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > 0.4 * size) {
                const step = [0, 1, 2].reduce((sum, c) => sum + Math.abs(maskable.data[at + c] - maskable.data[at - 4 + c]), 0);
                steep += step > 6 ? 1 : 0;
            }
        }
    }
    assert.ok(opaque, 'the maskable icon is opaque to its corners');
    assert.equal(steep, 0, 'edges outside the safe zone of the maskable icon');
    const forms = {};
    for (const shot of manifest.screenshots) {
        const png = picture(shot.src);
        assert.equal(png.width + 'x' + png.height, shot.sizes, shot.src);
        const [long, short] = [Math.max(png.width, png.height), Math.min(png.width, png.height)];
        assert.ok(short >= 320 && long <= 3840 && long <= 2.3 * short, shot.src + ' ' + shot.sizes);
        assert.equal(shot.form_factor, png.width > png.height ? 'wide' : 'narrow', shot.src);
        assert.ok(shot.label, shot.src);
        forms[shot.form_factor] = true;
    }
    assert.deepEqual(Object.keys(forms).sort(), ['narrow', 'wide']);
}

test('a second visit plays offline, and the first stays within its size, each file sent once', async (t) => {
    const expected = headlessShots(['shot title']);
    const own = await ownServer(t);
    const context = await browser.newContext();
    const page = await openPage(context);
    await page.goto(own.base + '/?seed=' + SEED);
    await loaded(page);
    assert.equal(await page.evaluate(() => window.colvantaSiteKept), true, 'the site is kept for offline play');
    const firstLoad = own.bytesServed();
    assert.ok(firstLoad <= MOST_FIRST_LOAD_BYTES, 'the first visit transferred ' + firstLoad + ' bytes');
    console.log('first visit: ' + firstLoad + ' bytes');
    const twice = [...own.timesServed()].filter(([, times]) => times > 1);
    assert.deepEqual(twice, [], 'files sent more than once');
    for (const file of ['index.html', 'colvanta.js', 'colvanta.wasm', 'sw.js']) {
        assert.equal(own.timesServed().get(file), 1, file + ' is sent once');
    }
    // The program was asked for before the worker's install had its files: it did not wait.
    const asked = own.requests();
    assert.ok(asked.indexOf('colvanta.wasm') >= 0 && asked.indexOf('colvanta.wasm') < asked.indexOf('icon-512.png'),
              'the program is fetched beside the install: ' + JSON.stringify(asked));

    checkManifest();

    await own.stop();
    await page.reload();
    await loaded(page);
    compare(await canvasPixels(page), expected.title, 'offline');
    assertNoProblems(page);
    await context.close();
});

test('a seed in the address that is not a number is refused with the command line\'s own words', async () => {
    const context = await browser.newContext();
    const page = await openPage(context);
    await page.goto(server.base + '/?seed=seven');
    const notice = page.locator('#notice');
    await notice.waitFor({state: 'visible', timeout: WAIT_MS});
    assert.match(await notice.textContent(), /--seed needs a whole number from 0 to 4294967295, not 'seven'/);
    assert.doesNotMatch(await notice.textContent(), /usage|--headless/, 'the desktop\'s usage is no help in a page');
    assertNoProblems(page);
    await context.close();
});

// The text and token a headless run shares for a game given up at once, and the lines it traced.
function headlessShare(lines, extra) {
    const folder = fs.mkdtempSync(path.join(scratch, 'share-'));
    const result = spawnSync(binary, ['--headless', '--script', '-', '--seed', SEED, '--home', path.join(folder, 'home'),
                                      '--trace', '-', ...(extra || [])],
        {input: lines.join('\n') + '\n', encoding: 'utf8', timeout: 60000});
    assert.equal(result.status, 0, 'headless run failed: ' + result.stderr);
    const shared = result.stdout.split('\n').filter((line) => / share /.test(line)).map((line) => line.replace(/^\d+ share /, ''));
    assert.equal(shared.length, 1, 'one share line: ' + result.stdout);
    const parts = shared[0].split('\\n');
    return {text: parts.slice(0, -1).join('\n'), token: parts[parts.length - 1].split(' ').pop()};
}

test('a shared game: its link plays the same code, Review and Share hand on the text and a link, and a damaged token is said over the title', async () => {
    const share = [...START_EASY, 'key POUND', 'key 1', 'key SOFT2', 'key SOFT1'];
    const {text, token} = headlessShare(share);
    const context = await browser.newContext({permissions: ['clipboard-read', 'clipboard-write']});
    const page = await openPage(context);
    await start(page, server.base, '?seed=' + SEED + '&challenge=' + token);
    // The shared game straight away, as the command line starts it; given up, reviewed, shared.
    const expected = headlessShots(['shot start', 'key POUND', 'key 1', 'shot review'], null, ['--challenge', token]);
    compare(await canvasPixels(page), expected.start, 'the shared game');
    assert.ok(await page.locator('#share').isHidden(), 'no Share button outside the review');
    await perform(page, 'key POUND', 'keyboard');
    // Review and Share are in the keypad's panel of digits.
    await page.getByRole('button', {name: 'Show keypad'}).click();
    await page.locator('#digits-toggle').click();
    await page.getByRole('button', {name: 'Review', exact: true}).click();
    await settle(page);
    compare(await canvasPixels(page), expected.review, 'the review');
    await page.getByRole('button', {name: 'Share', exact: true}).click();
    await settle(page);
    const shared = await page.evaluate(() => Module.colvantaHost.shared);
    // The same game shared again: the same text, the same token, in a link to this site.
    assert.equal(shared.text, text);
    assert.equal(shared.link, server.base + '/?challenge=' + token);
    const notice = page.locator('#notice');
    await notice.waitFor({state: 'visible', timeout: WAIT_MS});
    assert.match(await notice.textContent(), /Copied to the clipboard|share/i);
    if (/Copied/.test(await notice.textContent())) {
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text + '\n' + shared.link);
    }
    assertNoProblems(page);
    await context.close();

    // One letter changed: refused with a notice, and the title as a start without it shows.
    const damaged = token.slice(0, 3) + (token[3] === '0' ? '1' : '0') + token.slice(4);
    const fresh = await browser.newContext();
    const other = await openPage(fresh);
    await start(other, server.base, '?seed=' + SEED + '&challenge=' + damaged);
    const otherNotice = other.locator('#notice');
    await otherNotice.waitFor({state: 'visible', timeout: WAIT_MS});
    assert.match(await otherNotice.textContent(), new RegExp("could not be read: '" + damaged + "' is not a challenge token"));
    compare(await canvasPixels(other), headlessShots(['shot title']).title, 'the title');
    await fresh.close();
});

// The keys that win the game START_EASY begins: the code is read from the registry a headless
// start with the same seed leaves; Up moves the palette cursor to the next colour, and after a
// peg it moves on by itself to the next colour not yet used.
function winningKeys() {
    const home = fs.mkdtempSync(path.join(scratch, 'code-'));
    headlessShots(START_EASY, home);
    const code = /^"LS"="([A-Z]{4})"$/m.exec(fs.readFileSync(path.join(home, 'registry.reg'), 'utf8'));
    assert.ok(code, 'no code in the saved game');
    const keys = [];
    const used = new Set();
    let cursor = 0;
    for (const letter of code[1]) {
        const colour = letter.charCodeAt(0) - 'A'.charCodeAt(0);
        const ups = (colour - cursor + EASY_COLOURS) % EASY_COLOURS;
        if (ups > 0) {
            keys.push('key UP ' + ups);
        }
        keys.push('key ACTION');
        used.add(colour);
        cursor = colour;
        while (used.has(cursor) && used.size < EASY_COLOURS) {
            cursor = (cursor + 1) % EASY_COLOURS;
        }
    }
    return [...keys, 'key SOFT2'];
}

test('on a phone, a won game\'s name is typed on the phone\'s own keyboard', async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true});
    const page = await openPage(context);
    await start(page, server.base);
    const won = [...START_EASY, ...winningKeys()];
    await playAndCompare(page, won, 'touch');
    // The name field has the focus: the page's text field takes the phone's keyboard.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
    // A phone keyboard sends text, not key presses.
    await page.keyboard.insertText('Ada');
    await settle(page);
    compare(await canvasPixels(page), headlessShots([...won, 'type Ada', 'shot typed']).typed, 'the name typed');
    await playAndCompare(page, ['key SOFT1'], 'touch', undefined, [...won, 'type Ada']);
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing', 'the keyboard goes with the field');
    assertNoProblems(page);
    await context.close();
});

// --- the page on phones, tablets and desktops ----------------------------------------------------

const PAD_KEYS = ['Up', 'Down', 'Left', 'Right', 'Action'];
const HAND_KEYS = ['Left soft key', 'Right soft key', 'Back'];
// The profiles the page is laid out for: Chromium's phone, landscape, tablet and desktop sizes
// with their device pixel ratios; least: CSS pixels per game pixel at the least (today's on a
// tablet and a desktop), or the share of the page's height the screen takes at the least.
const PROFILES = [
    {name: 'phone', viewport: {width: 360, height: 640}, ratio: 2, touch: true, least: {scale: 2}},
    {name: 'tall phone', viewport: {width: 412, height: 915}, ratio: 2.625, touch: true, least: {scale: 2}},
    {name: 'landscape phone', viewport: {width: 640, height: 360}, ratio: 2, touch: true, least: {height: 0.8}},
    {name: 'tall phone, landscape', viewport: {width: 915, height: 412}, ratio: 2.625, touch: true, least: {height: 0.8}},
    {name: 'tablet', viewport: {width: 768, height: 1024}, ratio: 2, touch: true, least: {scale: 3}},
    {name: 'desktop', viewport: {width: 1280, height: 800}, ratio: 1, touch: false, least: {scale: 3}},
];

function near(value, whole) {
    return Math.abs(value - whole) < 0.05;
}

function overlap(a, b) {
    return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}

// One game pixel is a whole number of device pixels and lies on whole device pixels; the keys are
// each 48 CSS px at least, on the page, apart from each other and off the screen (the panel of
// digits lies over it); below the screen in portrait, to both sides of it in landscape.
function checkLayout(layout, least, what) {
    const {screen, ratio} = layout;
    const k = screen.width * ratio / SCREEN_WIDTH;
    const say = what + ': ' + JSON.stringify({screen, ratio, k});
    assert.ok(near(k, Math.round(k)) && Math.round(k) >= 1, 'whole device pixels per game pixel, ' + say);
    assert.ok(near(screen.height * ratio, SCREEN_HEIGHT * Math.round(k)), 'the same both ways, ' + say);
    assert.ok(near(screen.x * ratio, Math.round(screen.x * ratio)) && near(screen.y * ratio, Math.round(screen.y * ratio)),
              'on whole device pixels, ' + say);
    assert.ok(screen.left >= -0.5 && screen.top >= -0.5 && screen.right <= layout.width + 0.5 &&
              screen.bottom <= layout.height + 0.5, 'the screen on the page, ' + say);
    if (least.scale) {
        assert.ok(screen.width / SCREEN_WIDTH >= least.scale - 0.01, 'at least ' + least.scale + ' px per game pixel, ' + say);
    }
    if (least.height) {
        assert.ok(screen.height >= least.height * layout.height, 'at least ' + least.height + ' of the height, ' + say);
    }
    const portrait = layout.height >= layout.width;
    for (const key of layout.keys) {
        const where = what + ', ' + key.name + ' ' + JSON.stringify(key);
        assert.ok(key.width >= 48 - 0.01 && key.height >= 48 - 0.01, 'at least 48 px: ' + where);
        assert.ok(key.wordsFit, 'its words inside it: ' + where);
        assert.ok(key.left >= -0.5 && key.top >= -0.5 && key.right <= layout.width + 0.5 && key.bottom <= layout.height + 0.5,
                  'on the page: ' + where);
        for (const other of layout.keys) {
            assert.ok(other === key || !overlap(key, other), 'apart from ' + other.name + ': ' + where);
        }
        if (key.inPanel) {
            continue;
        }
        assert.ok(!overlap(key, screen), 'off the screen: ' + where);
        if (portrait) {
            assert.ok(key.top >= screen.bottom - 0.5, 'below the screen: ' + where);
        } else if (PAD_KEYS.includes(key.name)) {
            assert.ok(key.right <= screen.left + 0.5, 'left of the screen: ' + where);
        } else if (HAND_KEYS.includes(key.name)) {
            assert.ok(key.left >= screen.right - 0.5, 'right of the screen: ' + where);
        }
    }
}

// The page has handled its last resize: the screen's place follows from one frame's layout.
async function laidOut(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

test('the screen at whole device pixels and the keys in thumb reach, at every profile, rotated, and with the keypad hidden', async () => {
    for (const profile of PROFILES) {
        const context = await browser.newContext({viewport: profile.viewport, deviceScaleFactor: profile.ratio,
                                                  hasTouch: profile.touch, isMobile: profile.touch});
        const page = await openPage(context);
        await page.goto(server.base + '/?seed=' + SEED);
        await loaded(page);
        const toggle = page.locator('#keypad-toggle');
        // A touch screen shows the keypad at first; a mouse and keyboard leave it hidden.
        assert.equal(await page.locator('#keypad .action').isVisible(), profile.touch, profile.name);
        if (!profile.touch) {
            checkLayout(await pageLayout(page), profile.least, profile.name + ', keypad hidden');
            await toggle.click();
        }
        const shown = await pageLayout(page);
        checkLayout(shown, profile.least, profile.name);
        for (const name of [...PAD_KEYS, ...HAND_KEYS]) {
            assert.ok(shown.keys.some((key) => key.name === name), profile.name + ': ' + name + ' shown');
        }
        await page.locator('#digits-toggle').click();
        const panel = await pageLayout(page);
        checkLayout(panel, profile.least, profile.name + ', digits open');
        assert.deepEqual(panel.keys.filter((key) => key.inPanel && key.name !== 'Vibrate on keys').map((key) => key.name).sort(),
                         ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Pound', 'Review', 'Star'], profile.name);
        await page.locator('#digits-toggle').click();

        // Turned a quarter: the other layout, recomputed.
        await page.setViewportSize({width: profile.viewport.height, height: profile.viewport.width});
        await laidOut(page);
        const turned = PROFILES.find((other) => other.viewport.width === profile.viewport.height &&
                                                other.viewport.height === profile.viewport.width);
        checkLayout(await pageLayout(page), turned ? turned.least : {}, profile.name + ', turned');
        await page.setViewportSize(profile.viewport);
        await laidOut(page);

        // Hidden, the screen has the page (and grows where it can); the choice outlives a reload.
        await toggle.click();
        const hidden = await pageLayout(page);
        checkLayout(hidden, profile.least, profile.name + ', keypad hidden');
        assert.ok(hidden.screen.width >= shown.screen.width, profile.name + ': no smaller without the keypad');
        assert.deepEqual(hidden.keys.map((key) => key.name), ['Statistics', 'Show keypad'], profile.name);
        await page.reload();
        await loaded(page);
        assert.equal(await page.locator('#keypad .action').isVisible(), false, profile.name + ': still hidden');
        await toggle.click();
        assert.equal(await page.locator('#keypad .action').isVisible(), true, profile.name + ': shown again');
        assertNoProblems(page);
        await context.close();
    }
});

test('installable: the manifest, no installability errors in a persistent profile, and the Install button when offered', async () => {
    checkManifest();
    const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
    const context = await playwright.chromium.launchPersistentContext(profile, {executablePath: chromiumPath, headless: true,
                                                                                 args: CHROMIUM_FLAGS});
    try {
        const page = await openPage(context);
        await page.goto(server.base + '/?seed=' + SEED);
        await loaded(page);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: WAIT_MS});
        const session = await context.newCDPSession(page);
        const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);

        // The browser's own offer (it finds the site installable) becomes the page's button,
        // which hands the offer back when pressed: here a stand-in offer, so that no real prompt opens.
        const install = page.getByRole('button', {name: 'Install', exact: true});
        await install.waitFor({state: 'visible', timeout: WAIT_MS});
        await page.evaluate(() => {
            const offer = new Event('beforeinstallprompt', {cancelable: true});
            offer.prompt = () => {
                window.installPrompted = (window.installPrompted || 0) + 1;
                return Promise.resolve();
            };
            window.dispatchEvent(offer);
        });
        await install.click();
        assert.equal(await page.evaluate(() => window.installPrompted), 1);
        assert.equal(await install.isVisible(), false, 'an offer is used once');
        assertNoProblems(page);
    } finally {
        await context.close();
    }
});

test('after Quit Game the page says the game has ended and Play again starts it afresh from the home as it was left', async () => {
    const home = fs.mkdtempSync(path.join(scratch, 'home-'));
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true,
                                              deviceScaleFactor: 2});
    const page = await openPage(context);
    await start(page, server.base);
    // A game begun (so saved), left through the game menu's end line, then the title's quit line.
    // (The headless run ends as its script does, on the quit line.)
    await playAndCompare(page, [...START_EASY, ...WRONG_ROW, 'key BACK', 'key UP', 'key ACTION', 'key UP'], 'touch', home);
    await page.getByRole('button', {name: 'Action', exact: true}).tap();
    const ended = page.getByRole('alertdialog');
    await ended.waitFor({state: 'visible', timeout: WAIT_MS});
    assert.match(await ended.textContent(), /The game has ended/);
    const again = page.getByRole('button', {name: 'Play again', exact: true});
    assert.equal(await again.isVisible(), true);
    // The keys of a program that has ended do not look alive.
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('#keypad .action')).opacity < 1), true);

    await page.clock.resume();
    await again.tap();
    await page.waitForFunction(() => Module.colvantaHost && Module.colvantaHost.counts.frames > 0, null, {timeout: WAIT_MS});
    await settle(page);
    await stopClock(page);
    assert.equal(await ended.isHidden(), true, 'the notice goes with the new start');
    // The same as a second start of the headless program on the same home: the title offers the
    // saved game, and the keys play it on.
    const again2 = headlessShots(['shot title'], home);
    compare(await canvasPixels(page), again2.title, 'the title after Play again');
    await playAndCompare(page, ['key DOWN', 'key ACTION'], 'touch', home);
    assertNoProblems(page);
    await context.close();
});

test('the keyboard presses Play again: Enter on it, where the page puts the focus, starts the program again', async () => {
    const home = fs.mkdtempSync(path.join(scratch, 'home-'));
    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, server.base);
    // Into a game and out through its menu to the title's quit line, then the action key quits.
    for (const line of [...START_EASY, ...WRONG_ROW, 'key BACK', 'key UP', 'key ACTION', 'key UP']) {
        await perform(page, line, 'keyboard');
    }
    await page.keyboard.press('Enter');  // (an ended program is never idle again: no settle)
    const ended = page.getByRole('alertdialog');
    await ended.waitFor({state: 'visible', timeout: WAIT_MS});
    assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
    await page.evaluate(() => {
        window.endedHost = Module.colvantaHost;
    });

    await page.clock.resume();
    await page.keyboard.press('Enter');
    await ended.waitFor({state: 'hidden', timeout: WAIT_MS});
    // A new program, not the ended one, draws its first frame.
    await page.waitForFunction(() => Module.colvantaHost && Module.colvantaHost !== window.endedHost &&
                                   Module.colvantaHost.counts.frames > 0, null, {timeout: WAIT_MS});
    await settle(page);
    assert.equal(await page.evaluate(() => document.body.classList.contains('ended')), false);
    assertNoProblems(page);
    await context.close();
});

test('a progress bar with its label shows the download until the first frame, then goes', async () => {
    const context = await browser.newContext();
    const page = await openPage(context);
    // The program's WebAssembly is held back until the bar has been seen to move.
    let release;
    const held = new Promise((resolve) => {
        release = resolve;
    });
    await page.route('**/colvanta.wasm', async (route) => {
        await held;
        await route.continue();
    });
    await page.goto(server.base + '/?seed=' + SEED);
    const bar = page.getByRole('progressbar', {name: 'Loading the game'});
    await bar.waitFor({state: 'visible', timeout: WAIT_MS});
    // The script has come, the WebAssembly not: the bar stands between empty and full.
    await page.waitForFunction(() => {
        const progress = document.getElementById('loading-bar');
        return progress.value > 0 && progress.value < progress.max;
    }, null, {timeout: WAIT_MS});
    assert.equal(await page.evaluate(() => Module.colvantaHost === undefined), true, 'nothing runs before it is all here');
    release();
    await loaded(page);
    assert.equal(await bar.isHidden(), true, 'the bar goes with the first frame');
    compare(await canvasPixels(page), headlessShots(['shot title']).title, 'the first frame');
    assertNoProblems(page);
    await context.close();
});

test('on a phone, a name composed word by word is sent once, cut and edited as the keys do, and Enter is Done', async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true,
                                              deviceScaleFactor: 2});
    const page = await openPage(context);
    await start(page, server.base);
    const won = [...START_EASY, ...winningKeys()];
    await playAndCompare(page, won, 'touch');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
    const session = await context.newCDPSession(page);
    // The page's field against the game's: each step's screen equals the headless program's after
    // the keys that type the same name.
    const steps = [
        // A keyboard that composes: the word grows, then is committed once.
        {what: 'composed', act: async () => {
            for (const text of ['A', 'An', 'Ann']) {
                await session.send('Input.imeSetComposition', {text, selectionStart: text.length, selectionEnd: text.length});
            }
            await session.send('Input.insertText', {text: 'Ann'});
        }, typed: 'Ann'},
        // A composition given up half way sends nothing.
        {what: 'cancelled', act: async () => {
            await session.send('Input.imeSetComposition', {text: 'Bo', selectionStart: 2, selectionEnd: 2});
            await session.send('Input.imeSetComposition', {text: '', selectionStart: 0, selectionEnd: 0});
        }, typed: 'Ann'},
        // Autocorrect replaces the word: what differs is deleted and typed again.
        {what: 'replaced', act: () => page.evaluate(() => {
            const typing = document.getElementById('typing');
            typing.setRangeText('Anne', 0, typing.value.length, 'end');
            typing.dispatchEvent(new InputEvent('input', {inputType: 'insertReplacementText', data: 'Anne'}));
        }), typed: 'Anne'},
        // The keyboard's backspace takes one letter away.
        {what: 'deleted', act: () => page.evaluate(() => {
            const typing = document.getElementById('typing');
            typing.setRangeText('', typing.value.length - 1, typing.value.length, 'end');
            typing.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward'}));
        }), typed: 'Ann'},
        // Past the field's ten letters the name is cut where the keys cut it.
        {what: 'too long', act: () => session.send('Input.insertText', {text: ' Longbottom'}), typed: 'Ann Longbottom'},
    ];
    const keys = (typed) => typed === '' ? [] : ['type ' + typed];
    for (const step of steps) {
        await step.act();
        await settle(page);
        compare(await canvasPixels(page), headlessShots([...won, ...keys(step.typed), 'shot typed']).typed, step.what);
    }
    assert.equal(await page.evaluate(() => document.getElementById('typing').value), 'Ann Longbo',
                 'the page\'s field holds what the game\'s shows');
    // The keyboard's Enter finishes the name as Done does.
    await session.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13});
    await session.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13});
    await settle(page);
    compare(await canvasPixels(page), headlessShots([...won, 'type Ann Longbottom', 'key SOFT1', 'shot done']).done, 'Enter');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing', 'the keyboard goes with the field');
    assertNoProblems(page);
    await context.close();
});

test('the home folder is looked at after a message that wrote to it, not after every one', async () => {
    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, server.base);
    const scans = () => page.evaluate(() => Module.colvantaHost.counts.homeScans);
    const before = await scans();
    // Moving on the title menu writes nothing.
    await playAndCompare(page, ['key DOWN', 'key UP', 'key DOWN', 'key UP']);
    assert.equal(await scans(), before, 'keys that write nothing');
    // A game row is saved at once: what it wrote reaches the browser's storage.
    await playAndCompare(page, [...START_EASY, ...WRONG_ROW], 'keys', undefined, ['key DOWN', 'key UP', 'key DOWN', 'key UP']);
    assert.ok(await scans() > before, 'a saved row is looked for');
    await written(page);
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.open('colvanta');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
            const read = request.result.transaction('home').objectStore('home').get('registry.reg');
            read.onsuccess = () => resolve(new TextDecoder().decode(read.result));
            read.onerror = () => reject(read.error);
        };
    }));
    assert.match(stored, /"L0"="[A-Z]{4}"/, 'the first row is stored');
    assertNoProblems(page);
    await context.close();
});

test('the sound output is suspended while nothing plays, and every sound is heard whole', async () => {
    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, server.base);
    const quietAfter = (count) => page.waitForFunction((wanted) => {
        const host = Module.colvantaHost;
        const sounds = host.counts.sounds;
        return sounds.length >= wanted && sounds[sounds.length - 1].ended !== null && host.audioState() === 'suspended';
    }, count, {timeout: WAIT_MS});
    // A game starts with its sound (the keys are the gesture that lets the page play any).
    await playAndCompare(page, START_EASY);
    await quietAfter(1);
    // The next game's start sound comes while the output sleeps: it wakes it first.
    await playAndCompare(page, WHOLE_GAME.slice(START_EASY.length), 'keys', undefined, START_EASY);
    await quietAfter(2);
    // A sound the next one replaced stops early, as on the desktop; every other plays to its end.
    const sounds = await page.evaluate(() => Module.colvantaHost.counts.sounds);
    const whole = sounds.filter((sound) => !sound.replaced);
    assert.ok(whole.length >= 2, 'sounds: ' + JSON.stringify(sounds));
    for (const sound of whole) {
        assert.ok(sound.ended - sound.started >= sound.duration - 0.01, 'cut short: ' + JSON.stringify(sound));
    }
    assertNoProblems(page);
    await context.close();
});

test('a name in another script fetches the whole font once, and shows as the headless program shows it', async (t) => {
    const own = await ownServer(t);
    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, own.base);
    const won = [...START_EASY, ...winningKeys()];
    await playAndCompare(page, won);
    assert.equal(own.timesServed().get('dialog-font.ttf'), undefined, 'the program\'s own part shows Latin text');
    const typed = [];
    for (const letters of ['\u03A9\u03BC\u03AD\u03B3\u03B1', '\u0416']) {
        await page.keyboard.type(letters);
        await settle(page);
        typed.push('type ' + letters);
        compare(await canvasPixels(page), headlessShots([...won, ...typed, 'shot typed']).typed, typed.join(', '));
        assert.equal(own.timesServed().get('dialog-font.ttf'), 1, 'the whole font, once');
    }
    assertNoProblems(page);
    await context.close();
    await own.stop();
});

test('on a phone: the soft keys say what the screen says, the screen stays awake while the clock runs, keys buzz until turned off, and the storage is kept once a game is saved', async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true,
                                              deviceScaleFactor: 2});
    // Stand-ins for what a phone has and a headless browser lacks; each records what the page asks.
    await context.addInitScript(() => {
        window.asked = [];
        Object.defineProperty(navigator, 'wakeLock', {configurable: true, value: {request: (type) => {
            const lock = new EventTarget();
            lock.release = () => {
                window.asked.push('release');
                return Promise.resolve();
            };
            window.asked.push('awake ' + type);
            return Promise.resolve(lock);
        }}});
        navigator.vibrate = (ms) => {
            window.asked.push('buzz ' + ms);
            return true;
        };
        navigator.storage.persisted = () => Promise.resolve(false);
        navigator.storage.persist = () => {
            window.asked.push('keep storage');
            return Promise.resolve(true);
        };
    });
    const page = await openPage(context);
    await start(page, server.base);
    const labels = () => page.evaluate(() => [...document.querySelectorAll('#keypad .soft .label')].map((label) => label.textContent));
    // What the page asked for since the last look, the key buzzes counted apart.
    const asked = async () => {
        await written(page);  // the storage is asked for once what was saved is stored
        const all = await page.evaluate(() => window.asked.splice(0));
        return {buzzes: all.filter((what) => what.startsWith('buzz')).length, others: all.filter((what) => !what.startsWith('buzz'))};
    };
    assert.deepEqual(await labels(), ['', ''], 'the menus use no soft key');
    await asked();

    const steps = [
        {lines: ['key DOWN 2', 'key ACTION'], labels: ['Done', ''], asked: {buzzes: 3, others: []}},  // help
        {lines: ['key SOFT1', 'key UP 2'], labels: ['', ''], asked: {buzzes: 3, others: []}},  // closed, back to New Game
        // The game begins (its clock runs) and is saved as it begins.
        {lines: START_EASY, labels: ['Back', 'OK'], asked: {buzzes: 3, others: ['awake screen', 'keep storage']}},
        {lines: WRONG_ROW, labels: ['Back', 'OK'], asked: {buzzes: 5, others: []}},  // asked once
        {lines: ['key BACK'], labels: ['', ''], asked: {buzzes: 1, others: ['release']}},  // the game menu
        {lines: ['key ACTION'], labels: ['Back', 'OK'], asked: {buzzes: 1, others: ['awake screen']}},  // continue
        {lines: ['key POUND'], labels: ['Back', 'OK'], asked: {buzzes: 1, others: ['release']}},  // given up: no clock
    ];
    let before = [];
    for (const step of steps) {
        await playAndCompare(page, step.lines, 'touch', undefined, before);
        before = [...before, ...step.lines];
        assert.deepEqual(await labels(), step.labels, step.lines.join(', '));
        assert.deepEqual(await asked(), step.asked, step.lines.join(', '));
    }

    // Turned off, a key is silent, and the choice outlives a reload.
    const vibration = page.getByRole('switch', {name: 'Vibrate on keys'});
    await openDigits(page);
    assert.equal(await vibration.getAttribute('aria-checked'), 'true');
    await vibration.tap();
    assert.equal(await vibration.getAttribute('aria-checked'), 'false');
    await page.locator('#digits-toggle').tap();
    await asked();
    await playAndCompare(page, ['key STAR'], 'touch', undefined, before);
    assert.deepEqual(await asked(), {buzzes: 0, others: ['awake screen']}, 'the next game, its clock running, no buzz');
    await page.clock.resume();
    await page.reload();
    await loaded(page);
    await openDigits(page);
    assert.equal(await vibration.getAttribute('aria-checked'), 'false', 'remembered');
    assertNoProblems(page);
    await context.close();
});

test('every compressed copy the server may send is its file, byte for byte', () => {
    const zlib = require('node:zlib');
    const files = fs.readdirSync(site).filter((name) => !/\.(br|gz)$/.test(name));
    let copies = 0;
    for (const name of files) {
        const bytes = fs.readFileSync(path.join(site, name));
        const kinds = [['.br', zlib.brotliDecompressSync], ['.gz', zlib.gunzipSync]];
        for (const [suffix, decompress] of kinds) {
            const copy = path.join(site, name + suffix);
            if (/\.png$/.test(name)) {
                assert.equal(fs.existsSync(copy), false, 'a picture is sent as it is: ' + name + suffix);
                continue;
            }
            assert.ok(fs.existsSync(copy), name + suffix + ' is missing');
            assert.ok(decompress(fs.readFileSync(copy)).equals(bytes), name + suffix + ' is not ' + name);
            ++copies;
        }
    }
    assert.ok(copies >= 2 * ['index.html', 'colvanta.js', 'colvanta.wasm', 'sw.js', 'dialog-font.ttf'].length, String(copies));
});

// --- by ear ---------------------------------------------------------------------------------------

// What the headless program says for the script, in order.
function headlessSaid(lines) {
    const folder = fs.mkdtempSync(path.join(scratch, 'said-'));
    const result = spawnSync(binary, ['--headless', '--script', '-', '--trace', '-', '--seed', SEED, '--home',
                                      path.join(folder, 'home')],
                             {input: lines.join('\n') + '\n', encoding: 'utf8', timeout: 60000});
    assert.equal(result.status, 0, 'headless run failed: ' + result.stderr);
    return result.stdout.split('\n').map((line) => /^\d+ say (.*)$/.exec(line)).filter(Boolean).map((m) => m[1]);
}

// Keeps every sentence the live regions take from now on (the one already there first).
async function listen(page) {
    await page.evaluate(() => {
        window.heardSentences = [];
        for (const id of ['said', 'said-alert']) {
            const region = document.getElementById(id);
            const hear = () => {
                const text = region.textContent.replace(/\u00a0$/, '');
                if (text) {
                    window.heardSentences.push(text);
                }
            };
            hear();
            new MutationObserver(hear).observe(region, {childList: true, characterData: true, subtree: true});
        }
    });
}

// axe-core's serious and critical findings on the page as it is.
async function seriousFaults(page, what) {
    const found = await page.evaluate(async () => {
        const result = await axe.run(document, {resultTypes: ['violations']});
        return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
            .map((v) => v.id + ': ' + v.nodes.map((node) => node.target.join(' ')).join(', '));
    });
    assert.deepEqual(found, [], 'axe-core on ' + what);
}

test('by ear: the live regions say what the headless program says, the canvas names the screen, and the dialogs are text', async () => {
    const context = await browser.newContext({viewport: {width: 800, height: 700}});
    const page = await openPage(context);
    await start(page, server.base);
    await listen(page);
    const canvas = page.getByRole('img', {name: 'Game screen: Main menu'});
    assert.equal(await canvas.count(), 1, 'the canvas is a picture named after its screen');
    const steps = ['key DOWN', 'key 9', 'key 7', 'key UP', 'key ACTION', 'key DOWN', 'key ACTION', 'key UP',
                   'key ACTION', 'key RIGHT', 'key 8', 'key 7', 'key SOFT2'];
    for (const step of steps) {
        await perform(page, step);
    }
    assert.equal(await page.locator('#screen').getAttribute('aria-label'), 'Game screen: Very Easy, 6 colours, row 1');
    const more = ['key POUND', 'key BACK', 'key DOWN 2', 'key ACTION', 'key DOWN 2'];
    for (const step of more) {
        await perform(page, step);
    }
    // The help is in the page as text, all of it, scrolled into view or not.
    const mirror = await page.locator('#screen-text p').allTextContents();
    assert.equal(mirror[0], 'Help');
    assert.ok(mirror.includes('Crazy   :  with timer') && mirror.includes('Good Couleur'), mirror.join(' | '));
    await perform(page, 'key SOFT1');
    assert.deepEqual(await page.evaluate(() => window.heardSentences),
                     headlessSaid([...steps, ...more, 'key SOFT1']));
    assert.equal(await page.locator('#screen-text p').count(), 0, 'no dialog, no text');
    assertNoProblems(page);
    await context.close();
});

test('by ear: axe-core finds no serious fault on the title, a game, the help, the high scores and the name field', async () => {
    // axe-core times its work with the page's timers: here the clock runs.
    const context = await browser.newContext({viewport: {width: 800, height: 700}});
    const page = await openPage(context);
    await page.goto(server.base + '/?seed=' + SEED);
    await loaded(page);
    await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
    await seriousFaults(page, 'the title');
    await perform(page, 'key DOWN');
    await perform(page, 'key ACTION');
    assert.match((await page.locator('#screen-text p').allTextContents()).join(' '), /^High scores None yet\.$/);
    await seriousFaults(page, 'the high-score table');
    await perform(page, 'key SOFT1');
    await perform(page, 'key DOWN');
    await perform(page, 'key ACTION');
    await seriousFaults(page, 'the help');
    await perform(page, 'key SOFT1');
    await perform(page, 'key UP 2');
    for (const step of START_EASY) {
        await perform(page, step);
    }
    await seriousFaults(page, 'a game');
    for (const step of winningKeys()) {
        await perform(page, step);
    }
    await listen(page);
    await perform(page, 'type Ada');
    await seriousFaults(page, 'the name field');
    const typed = await page.evaluate(() => window.heardSentences);
    assert.deepEqual(typed.slice(-3), ['Name: A.', 'Name: Ad.', 'Name: Ada.']);
    assertNoProblems(page);
    await context.close();
});
