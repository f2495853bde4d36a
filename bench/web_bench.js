#!/usr/bin/env node
// The browser version in Debian's Chromium, measured against floors taken in the same run:
// - first frame: a first visit (fresh profile) through CDP's network emulation at 10 Mbit/s with
//   40 ms of latency, against the same visit unthrottled and against the time the bytes alone take
//   at that rate;
// - a handled key with its frame (the palette cursor up and down on the game screen, key down and
//   up, until the program waits again), against frame_bench's BM_HandledKey, the same key handled
//   natively, run in alternating rounds;
// - the CPU the whole browser (every process) uses over a running timed game, less the browser's
//   own floor for as many frames (a bare canvas of the same size put as often; a blank page is
//   shown too), against bench/idle_cpu_window.py's desktop window in the same run.
//   node bench/web_bench.js --site DIR --frame-bench PATH [--binary PATH] [--runs N] [--seconds S]
// playwright-core comes from tests/web (npm ci there).
'use strict';

const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const modules = path.join(__dirname, '..', 'tests', 'web', 'node_modules');
const playwright = require(path.join(modules, 'playwright-core'));
const {startServer} = require(path.join(__dirname, '..', 'scripts', 'site_server.js'));

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at > 0 ? process.argv[at + 1] : fallback;
}

const site = option('--site');
const frameBench = option('--frame-bench');
const binary = option('--binary');
const runs = Number(option('--runs', '5'));
const seconds = Number(option('--seconds', '10'));
if (!site || !frameBench) {
    console.error('usage: web_bench.js --site DIR --frame-bench PATH [--binary PATH] [--runs N] [--seconds S]');
    process.exit(2);
}

const NETWORK = {offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8};
const KEYS_PER_ROUND = 2000;
const ROUNDS = 5;
const UP = 0x26;
const DOWN = 0x28;
const ACTION = 0x0D;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function launch() {
    return playwright.chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                       args: ['--headless', '--disable-gpu', '--no-first-run']});
}

// The time from the navigation's start to the first frame put on the canvas, on a first visit.
async function firstFrame(browser, base, throttled) {
    const context = await browser.newContext();
    await context.addInitScript(() => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
            if (window.firstFrameAt === undefined) {
                window.firstFrameAt = performance.now();
            }
            return put.apply(this, args);
        };
    });
    const page = await context.newPage();
    const session = await context.newCDPSession(page);
    await session.send('Network.enable');
    if (throttled) {
        await session.send('Network.emulateNetworkConditions', NETWORK);
    }
    await page.goto(base + '/?seed=1');
    await page.waitForFunction(() => window.firstFrameAt !== undefined, null, {timeout: 60000});
    const at = await page.evaluate(() => window.firstFrameAt);
    await context.close();
    return at;
}

// The native handled key, microseconds, as frame_bench measures it.
function nativeKey() {
    // The page's program has the narrator observing, as WinMain sets it up: its native twin is
    // the key with the narrator (argument 1).
    const result = spawnSync(frameBench, ['--benchmark_filter=BM_HandledKey/1$', '--benchmark_format=json'],
                             {encoding: 'utf8'});
    const run = JSON.parse(result.stdout).benchmarks.find((each) => each.name === 'BM_HandledKey/1');
    return run.real_time;  // in the benchmark's unit, microseconds
}

// The handled key in the page, microseconds: up and down in turn on the game screen.
async function pageKey(page) {
    return page.evaluate(async ({count, warm, up, down}) => {
        const host = Module.colvantaHost;
        const press = async (key) => {
            host.push('KeyDown', key);
            host.push('KeyUp', key);
            await host.whenIdle();
        };
        for (let i = 0; i < warm; ++i) {
            await press(i % 2 === 0 ? up : down);
        }
        const start = performance.now();
        for (let i = 0; i < count; ++i) {
            await press(i % 2 === 0 ? up : down);
        }
        return (performance.now() - start) * 1000 / count;
    }, {count: KEYS_PER_ROUND, warm: KEYS_PER_ROUND, up: UP, down: DOWN});
}

async function openGame(browser, base, keys) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(base + '/?seed=1');
    await page.waitForFunction(() => window.Module && Module.colvantaHost && Module.colvantaHost.counts.frames > 0);
    for (const key of keys) {
        await page.evaluate(async (code) => {
            Module.colvantaHost.push('KeyDown', code);
            Module.colvantaHost.push('KeyUp', code);
            await Module.colvantaHost.whenIdle();
        }, key);
    }
    return {context, page};
}

// CPU seconds used so far by the processes that descend from pid (the browser this script started,
// with its renderer, GPU, network and audio processes), pid itself aside: the threads' run time by
// the scheduler's clock (schedstat, nanoseconds), not the usage counters' 10 ms ticks.
function runSeconds(pid) {
    let total = 0;
    try {
        for (const task of fs.readdirSync('/proc/' + pid + '/task')) {
            try {
                total += Number(fs.readFileSync('/proc/' + pid + '/task/' + task + '/schedstat', 'utf8').split(' ')[0]);
            } catch (error) {
                // a thread that ended meanwhile
            }
        }
    } catch (error) {
        return 0;
    }
    return total / 1e9;
}

function treeCpu(pid) {
    const children = new Map();
    for (const name of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) {
            continue;
        }
        try {
            const fields = fs.readFileSync('/proc/' + name + '/stat', 'utf8').split(') ')[1].split(' ');
            const parent = Number(fields[1]);
            children.set(parent, [...(children.get(parent) || []), {pid: Number(name)}]);
        } catch (error) {
            // gone meanwhile
        }
    }
    let total = 0;
    const walk = (at) => {
        for (const child of children.get(at) || []) {
            total += runSeconds(child.pid);
            walk(child.pid);
        }
    };
    walk(pid);
    return total;
}

// The share of a core the browser's processes use over the next `seconds`.
async function cpuOver(seconds) {
    const start = treeCpu(process.pid);
    const wall = Date.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    return (treeCpu(process.pid) - start) / ((Date.now() - wall) / 1000);
}

async function main() {
    const server = await startServer(site);
    let browser = await launch();
    console.log('web_bench first frame (%d first visits each, alternating):', runs);
    const throttled = [];
    const plain = [];
    for (let i = 0; i < runs; ++i) {
        plain.push(await firstFrame(browser, server.base, false));
        throttled.push(await firstFrame(browser, server.base, true));
    }
    const before = server.bytesServed();
    await firstFrame(browser, server.base, true);
    const bytes = server.bytesServed() - before;
    const wire = bytes / NETWORK.downloadThroughput * 1000 + 3 * NETWORK.latency;
    console.log('  10 Mbit/s + 40 ms: median %s ms (%s)', median(throttled).toFixed(0), throttled.map((v) => v.toFixed(0)).join(', '));
    console.log('  unthrottled:       median %s ms (%s)', median(plain).toFixed(0), plain.map((v) => v.toFixed(0)).join(', '));
    console.log('  floor: %d bytes at 10 Mbit/s plus three round trips = %s ms; ratio %sx',
                bytes, wire.toFixed(0), (median(throttled) / wire).toFixed(2));

    // The game screen: New Game, the first line (very easy), a game.
    const {context, page} = await openGame(browser, server.base, [ACTION, ACTION, ACTION]);
    const natives = [];
    const pages = [];
    for (let round = 0; round < ROUNDS; ++round) {
        natives.push(nativeKey());
        pages.push(await pageKey(page));
    }
    await context.close();
    console.log('web_bench handled key: page %s us (%s), native %s us (%s), ratio %sx',
                median(pages).toFixed(1), pages.map((v) => v.toFixed(1)).join(', '),
                median(natives).toFixed(2), natives.map((v) => v.toFixed(2)).join(', '),
                (median(pages) / median(natives)).toFixed(1));

    // The floor: the same browser showing a blank page for as long.
    await browser.close();
    browser = await launch();
    const blank = await browser.newPage();
    await blank.goto('about:blank');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const blankCpu = await cpuOver(seconds);
    await blank.close();
    // A running timed game, nothing touched: New Game, Crazy Game (the sixth line), its first level,
    // by the keyboard, so that the page has its sound output (suspended once the start sound ends).
    const timed = await openGame(browser, server.base, []);
    for (const key of ['Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'Enter']) {
        await timed.page.keyboard.press(key);
        await timed.page.evaluate(() => Module.colvantaHost.whenIdle());
    }
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const framesBefore = await timed.page.evaluate(() => Module.colvantaHost.counts.frames);
    const pageCpu = await cpuOver(seconds);
    const frames = await timed.page.evaluate(() => Module.colvantaHost.counts.frames) - framesBefore;
    const audioState = await timed.page.evaluate(() => Module.colvantaHost.audioState());
    await timed.context.close();
    // The browser's own floor for as many frames: a bare canvas of the same size and scale that
    // puts one band of rows as often as the game showed frames.
    const bare = await browser.newPage();
    await bare.setContent('<body style="margin:0;display:flex;align-items:center;justify-content:center;height:100vh">' +
                          '<canvas id="c" width="176" height="220" style="width:528px;height:660px"></canvas></body>');
    await bare.evaluate((every) => {
        const context = document.getElementById('c').getContext('2d', {alpha: false});
        const image = new ImageData(176, 220);
        let shade = 0;
        setInterval(() => {
            image.data.fill(++shade % 255);
            context.putImageData(image, 0, 0, 0, 96, 176, 8);
        }, every);
    }, Math.max(1, Math.round(seconds * 1000 / Math.max(frames, 1))));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const canvasCpu = await cpuOver(seconds);
    await bare.close();
    const ownCpu = pageCpu - canvasCpu;
    console.log('web_bench timed game: the whole browser %s%% of a core over %d s (%d frames, sound output %s); ' +
                'a blank page %s%%; a bare canvas put as often %s%%, so the game\'s own %s%%',
                (100 * pageCpu).toFixed(3), seconds, frames, audioState, (100 * blankCpu).toFixed(3),
                (100 * canvasCpu).toFixed(3), (100 * ownCpu).toFixed(3));
    await browser.close();
    await server.stop();
    if (binary && pageCpu !== null) {
        const window = spawnSync('python3', [path.join(__dirname, 'idle_cpu_window.py'), '--binary', binary,
                                             '--seconds', String(seconds)], {encoding: 'utf8'});
        process.stdout.write(window.stdout);
        const match = /timed game\s+by the scheduler's clock: ([0-9.]+)% of a core/.exec(window.stdout);
        if (match) {
            console.log('web_bench timed game ratio: the game\'s own %s%% / window %s%% = %sx; ' +
                        'beside the blank page %sx; the whole browser %sx',
                        (100 * ownCpu).toFixed(3), match[1], (100 * ownCpu / Number(match[1])).toFixed(1),
                        (100 * (pageCpu - blankCpu) / Number(match[1])).toFixed(1), (100 * pageCpu / Number(match[1])).toFixed(1));
        }
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
