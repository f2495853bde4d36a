#!/usr/bin/env node
// Serves the browser version's built site on 127.0.0.1: each file with its type, the build's
// precompressed copy beside it (.br, else .gz) when the browser accepts that encoding, and cache
// headers that let the browser keep a file and ask once whether it changed (ETag).
//   node scripts/site_server.js SITE_DIR [PORT]
// The browser tests start it in their own process (startServer), which also counts what it sent.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
    '.ttf': 'font/ttf',
};
// The encodings the build writes, the better first, with the suffix of their files.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings a request's Accept-Encoding allows (a q of 0 refuses one; '*' allows the rest).
function accepted(header) {
    const allowed = new Set();
    const refused = new Set();
    let any = false;
    for (const part of String(header || '').split(',')) {
        const [name, ...params] = part.trim().toLowerCase().split(';');
        if (!name) {
            continue;
        }
        const q = params.map((param) => /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(param)).find(Boolean);
        const wanted = !q || Number(q[1]) > 0;
        if (name === '*') {
            any = wanted;
        } else {
            (wanted ? allowed : refused).add(name);
        }
    }
    return (encoding) => allowed.has(encoding) || (any && !refused.has(encoding));
}

// The file a request names inside base, or null (outside it, missing, or not a plain file).
function siteFile(base, url) {
    let name;
    try {
        name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
    } catch (error) {
        return null;
    }
    if (name.endsWith('/')) {
        name += 'index.html';
    }
    const file = path.join(base, path.normalize(name));
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        return null;
    }
    return file;
}

function startServer(root, port) {
    const base = path.resolve(root);  // a site given relative to the working folder too
    let sent = 0;
    const served = new Map();  // path -> bodies sent for it
    const asked = [];  // paths in the order they were asked for
    const sockets = new Set();
    const server = http.createServer((request, response) => {
        const file = siteFile(base, request.url);
        asked.push(file ? path.relative(base, file) : request.url);
        if (!file || (request.method !== 'GET' && request.method !== 'HEAD')) {
            response.writeHead(file ? 405 : 404, {'Content-Type': 'text/plain'});
            response.end(file ? 'only GET' : 'not found');
            return;
        }
        const allows = accepted(request.headers['accept-encoding']);
        const found = ENCODINGS.find(([encoding, suffix]) => allows(encoding) && fs.existsSync(file + suffix));
        const sentFile = found ? file + found[1] : file;
        const stat = fs.statSync(sentFile);
        // One tag per stored copy: a browser that changes what it accepts is not told "not modified".
        const tag = '"' + stat.size.toString(16) + '-' + Math.floor(stat.mtimeMs).toString(16) +
                    (found ? '-' + found[0] : '') + '"';
        const headers = {
            'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
            // Kept, but asked about each time: the names carry no version, so a new build must show.
            'Cache-Control': 'no-cache', 'ETag': tag, 'Vary': 'Accept-Encoding',
            'X-Content-Type-Options': 'nosniff',
        };
        if (found) {
            headers['Content-Encoding'] = found[0];
        }
        if (request.headers['if-none-match'] === tag) {
            response.writeHead(304, headers);
            response.end();
            return;
        }
        const body = fs.readFileSync(sentFile);
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        sent += body.length;
        const name = path.relative(base, file);
        served.set(name, (served.get(name) || 0) + 1);
        response.end(body);
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    return new Promise((resolve, reject) => {
        server.on('error', reject);
        server.listen(port || 0, '127.0.0.1', () => {
            resolve({
                base: 'http://127.0.0.1:' + server.address().port,
                // The bytes of bodies sent, as they went on the wire (compressed when they were).
                bytesServed: () => sent,
                // How many times each file's body was sent.
                timesServed: () => new Map(served),
                // Every path asked for, in order.
                requests: () => [...asked],
                // Drops every connection too: the network is gone.
                stop: () => new Promise((done) => {
                    server.close(() => done());
                    sockets.forEach((socket) => socket.destroy());
                }),
            });
        });
    });
}

module.exports = {startServer, accepted};

if (require.main === module) {
    const [root, portText] = process.argv.slice(2);
    const port = portText === undefined ? 8080 : Number(portText);
    if (!root || !Number.isInteger(port) || port < 1 || port > 65535) {
        console.error('usage: site_server.js SITE_DIR [PORT]');
        process.exit(2);
    }
    startServer(root, port).then((running) => console.log('Colvanta is served on ' + running.base + '/ (Ctrl+C stops it)'),
                                 (error) => {
                                     console.error('site_server: ' + error.message);
                                     process.exit(1);
                                 });
}
