#!/usr/bin/env node
// The browser version in Debian's Chromium (playwright-core): its canvas after the same keys and
// seed equals the headless program's shot pixel for pixel; a reload resumes a saved game; the
// on-screen keypad works by touch on a phone-sized screen; a second visit plays offline; the
// first visit stays within its size; and the console stays free of errors throughout.
//   node browser_test.js --site DIR --binary PATH_TO_COLVANTA
'use strict';

const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');

const SKIP = 77;
const SEED = '7';
const SCREEN_WIDTH = 176;
const SCREEN_HEIGHT = 220;
const MOST_FIRST_LOAD_BYTES = 4 * 1024 * 1024;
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
    console.log('SKIP: playwright-core is not installed (npm ci in tests/web; ./setup.sh test does it)');
    process.exit(SKIP);
}
const chromiumPath = findChromium();
if (!chromiumPath) {
    console.log('SKIP: no chromium on PATH (apt-get install chromium; ./setup.sh test does it)');
    process.exit(SKIP);
}
if (!fs.existsSync(path.join(site, 'colvanta.wasm'))) {
    // The build before this test was skipped for want of Emscripten, or failed and said so.
    console.log('SKIP: no built site in ' + site);
    process.exit(SKIP);
}

const {startServer} = require('./static_server.js');

// --- the headless program: the same keys and seed, its shots as RGBA ----------------------------

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'colvanta-web-'));
process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));

// Runs the script (a list of lines; 'shot NAME' lines name the shots) headless and returns the
// shots by name, each a Buffer of RGBA pixels.
function headlessShots(lines, home) {
    const folder = fs.mkdtempSync(path.join(scratch, 'run-'));
    const script = lines.map((line) => line.replace(/^shot (\S+)$/, (whole, name) =>
        'shot ' + path.join(folder, name + '.png'))).join('\n') + '\n';
    const result = spawnSync(binary, ['--headless', '--script', '-', '--seed', SEED, '--home', home || path.join(folder, 'home')],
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

async function settle(page) {
    await page.waitForFunction(() => window.Module && Module.colvantaHost && Module.colvantaHost.counts.frames > 0,
                               null, {timeout: WAIT_MS});
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)).then(() => Module.colvantaHost.whenIdle()));
}

// Loads the game and waits until it shows its first screen and waits for keys.
async function start(page, base, query) {
    await page.goto(base + '/' + (query || '?seed=' + SEED));
    await settle(page);
}

// Presses the script's keys (e.g. 'DOWN 2') one at a time, each run until the program is idle.
async function press(page, keys, how) {
    for (const step of keys) {
        const [name, times] = step.split(' ');
        for (let i = 0; i < Number(times || 1); ++i) {
            if (how === 'touch') {
                await page.getByRole('button', {name: BUTTON[name] || name, exact: true}).tap();
            } else {
                await page.keyboard.press(KEYBOARD[name] || name);
            }
            await settle(page);
        }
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

function assertNoProblems(page) {
    assert.deepEqual(page.problems, [], 'the console had errors');
}

// Steps of play: the keys, then the name of the shot taken after them.
const WALK = [
    [[], 'title'],
    [['DOWN 2', 'ACTION'], 'help'],
    [['DOWN 3'], 'help-scrolled'],
    [['SOFT1', 'UP 2', 'ACTION'], 'new-game-menu'],
    [['ACTION'], 'game'],
    [['ACTION', 'RIGHT', 'DOWN', 'ACTION', 'RIGHT', 'DOWN 2', 'ACTION', 'RIGHT', 'DOWN 3', 'ACTION'], 'row-filled'],
    [['SOFT2'], 'row-scored'],
];

function scriptOf(walk) {
    const lines = [];
    for (const [keys, shot] of walk) {
        keys.forEach((step) => lines.push('key ' + step));
        lines.push('shot ' + shot);
    }
    return lines;
}

test('the canvas equals the headless shots after the same keys and seed', async () => {
    const expected = headlessShots(scriptOf(WALK));
    const context = await browser.newContext({viewport: {width: 800, height: 700}});
    const page = await openPage(context);
    await start(page, server.base);
    for (const [keys, shot] of WALK) {
        await press(page, keys);
        compare(await canvasPixels(page), expected[shot], shot);
    }
    assertNoProblems(page);
    await context.close();
});

test('a reload resumes the saved game', async () => {
    // An easy game with one row sent: the registry holds it from then on.
    const played = [['ACTION', 'DOWN', 'ACTION', 'ACTION 4', 'SOFT2'], 'before'];
    const home = fs.mkdtempSync(path.join(scratch, 'home-'));
    const before = headlessShots(scriptOf([played]), home);
    const resumed = headlessShots(scriptOf([[['DOWN', 'ACTION'], 'resumed']]), home);

    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, server.base);
    await press(page, played[0]);
    compare(await canvasPixels(page), before.before, 'before the reload');
    // The last move has reached the browser's storage.
    await page.waitForFunction(() => Module.colvantaHost.writesPending() === false, null, {timeout: WAIT_MS});
    await page.reload();
    await settle(page);
    await press(page, ['DOWN', 'ACTION']);
    compare(await canvasPixels(page), resumed.resumed, 'after the reload');
    assertNoProblems(page);
    await context.close();
});

test('the on-screen keypad on a phone, by touch', async () => {
    const walk = [[['DOWN', 'UP', 'ACTION'], 'menu'], [['ACTION', 'DOWN 2', 'ACTION', 'RIGHT'], 'placed']];
    const expected = headlessShots(scriptOf(walk));
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true,
                                              deviceScaleFactor: 2});
    const page = await openPage(context);
    await start(page, server.base);

    for (const label of ALL_LABELS) {
        await page.getByRole('button', {name: label, exact: true}).waitFor({state: 'visible', timeout: WAIT_MS});
    }
    // The screen is scaled by a whole number, fits, and has the keypad below it in portrait.
    const layout = await page.evaluate(() => {
        const screen = document.getElementById('screen').getBoundingClientRect();
        const keypad = document.getElementById('keypad').getBoundingClientRect();
        return {screen: screen.toJSON(), keypad: keypad.toJSON(), width: innerWidth, height: innerHeight};
    });
    assert.ok(Number.isInteger(layout.screen.width / SCREEN_WIDTH) && layout.screen.width >= SCREEN_WIDTH,
              'whole scale: ' + JSON.stringify(layout.screen));
    assert.equal(layout.screen.width / SCREEN_WIDTH, layout.screen.height / SCREEN_HEIGHT);
    assert.ok(layout.screen.bottom <= layout.keypad.top + 0.5, 'keypad below the screen: ' + JSON.stringify(layout));
    assert.ok(layout.keypad.bottom <= layout.height + 0.5 && layout.screen.right <= layout.width + 0.5,
              'everything on the screen: ' + JSON.stringify(layout));

    for (const [keys, shot] of walk) {
        await press(page, keys, 'touch');
        compare(await canvasPixels(page), expected[shot], 'by touch: ' + shot);
    }
    // One tap is one key, held or not for long: a tap gave exactly one press each time above.
    const pressed = await page.evaluate(() => Module.colvantaHost.counts.keyDowns);
    assert.equal(pressed, 8);

    // Held, a key repeats as a keyboard's does.
    const down = page.getByRole('button', {name: 'Down', exact: true});
    const box = await down.boundingBox();
    const session = await context.newCDPSession(page);
    const point = [{x: box.x + box.width / 2, y: box.y + box.height / 2}];
    await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point});
    await page.waitForTimeout(900);
    await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await settle(page);
    const held = await page.evaluate(() => Module.colvantaHost.counts.keyDowns);
    assert.ok(held - pressed > 2, 'a held key repeats: ' + (held - pressed) + ' presses');
    assertNoProblems(page);
    await context.close();
});

test('a second visit plays offline, and the first stays within its size', async () => {
    const expected = headlessShots(['shot title']);
    const own = await startServer(site);
    const context = await browser.newContext();
    const page = await openPage(context);
    await start(page, own.base);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: WAIT_MS});
    const firstLoad = own.bytesServed();
    assert.ok(firstLoad <= MOST_FIRST_LOAD_BYTES, 'the first visit transferred ' + firstLoad + ' bytes');
    console.log('first visit: ' + firstLoad + ' bytes');

    await own.stop();
    await page.reload();
    await settle(page);
    compare(await canvasPixels(page), expected.title, 'offline');
    assertNoProblems(page);
    await context.close();
});
