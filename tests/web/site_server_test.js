#!/usr/bin/env node
// The site's server: which copy of a file it sends for each Accept-Encoding, with which headers,
// "not modified" for a tag the browser holds, and nothing from outside the site.
//   node site_server_test.js
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');

const {startServer} = require('../../scripts/site_server.js');

// A site whose copies say which they are: the server only picks, it never compresses.
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'colvanta-site-'));
process.on('exit', () => fs.rmSync(site, {recursive: true, force: true}));
fs.writeFileSync(path.join(site, 'index.html'), 'plain page');
fs.writeFileSync(path.join(site, 'colvanta.wasm'), 'plain wasm');
fs.writeFileSync(path.join(site, 'colvanta.wasm.br'), 'brotli wasm');
fs.writeFileSync(path.join(site, 'colvanta.wasm.gz'), 'gzip wasm');
fs.writeFileSync(path.join(site, 'only-gzip.js'), 'plain js');
fs.writeFileSync(path.join(site, 'only-gzip.js.gz'), 'gzip js');
fs.writeFileSync(path.join(os.tmpdir(), 'colvanta-outside.txt'), 'secret');

let server;
test.before(async () => {
    server = await startServer(site);
});
test.after(() => server.stop());

function get(name, headers) {
    return new Promise((resolve, reject) => {
        http.get(server.base + name, {headers: headers || {}}, (response) => {
            let body = '';
            response.on('data', (chunk) => {
                body += chunk;
            });
            response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body}));
        }).on('error', reject);
    });
}

test('the copy sent follows Accept-Encoding, with the file\'s own type', async () => {
    const cases = [
        // file, Accept-Encoding, body, Content-Encoding
        ['/colvanta.wasm', 'gzip, deflate, br', 'brotli wasm', 'br'],
        ['/colvanta.wasm', 'gzip', 'gzip wasm', 'gzip'],
        ['/colvanta.wasm', 'br;q=0, gzip;q=0.5', 'gzip wasm', 'gzip'],
        ['/colvanta.wasm', 'BR', 'brotli wasm', 'br'],
        ['/colvanta.wasm', '*', 'brotli wasm', 'br'],
        ['/colvanta.wasm', '*, br;q=0', 'gzip wasm', 'gzip'],
        ['/colvanta.wasm', 'gzip;q=0, br;q=0', 'plain wasm', undefined],
        ['/colvanta.wasm', undefined, 'plain wasm', undefined],
        ['/colvanta.wasm', 'identity', 'plain wasm', undefined],
        ['/only-gzip.js', 'br, gzip', 'gzip js', 'gzip'],
        ['/only-gzip.js', 'br', 'plain js', undefined],
        ['/', 'br, gzip', 'plain page', undefined],
    ];
    for (const [name, accept, body, encoding] of cases) {
        const response = await get(name, accept === undefined ? {} : {'Accept-Encoding': accept});
        const what = name + ' with ' + accept;
        assert.equal(response.status, 200, what);
        assert.equal(response.body, body, what);
        assert.equal(response.headers['content-encoding'], encoding, what);
        assert.equal(response.headers['vary'], 'Accept-Encoding', what);
        assert.equal(response.headers['cache-control'], 'no-cache', what);
    }
    assert.equal((await get('/colvanta.wasm', {'Accept-Encoding': 'br'})).headers['content-type'], 'application/wasm');
    assert.match((await get('/only-gzip.js', {'Accept-Encoding': 'gzip'})).headers['content-type'], /^text\/javascript/);
    assert.match((await get('/', {})).headers['content-type'], /^text\/html/);
});

test('a tag the browser holds is answered "not modified", for the same copy only', async () => {
    const first = await get('/colvanta.wasm', {'Accept-Encoding': 'br'});
    assert.ok(first.headers.etag);
    const again = await get('/colvanta.wasm', {'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag});
    assert.equal(again.status, 304);
    assert.equal(again.body, '');
    const otherCopy = await get('/colvanta.wasm', {'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag});
    assert.equal(otherCopy.status, 200);
    assert.equal(otherCopy.body, 'gzip wasm');
});

test('nothing outside the site, and nothing missing, is sent', async () => {
    for (const name of ['/../colvanta-outside.txt', '/%2e%2e/colvanta-outside.txt', '/missing.js', '/%E0%A4%A']) {
        const response = await get(name, {});
        assert.equal(response.status, 404, name);
        assert.doesNotMatch(response.body, /secret/, name);
    }
});

test('what was sent is counted as it went on the wire', async () => {
    const before = server.bytesServed();
    const times = server.timesServed().get('colvanta.wasm') || 0;
    await get('/colvanta.wasm', {'Accept-Encoding': 'br'});
    assert.equal(server.bytesServed() - before, 'brotli wasm'.length);
    assert.equal(server.timesServed().get('colvanta.wasm'), times + 1);
});
