// A static file server on 127.0.0.1 for the browser tests: the site's files with their types,
// a count of the bytes it sent, and a stop that drops every connection (the network is gone).
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

function startServer(root) {
    const base = path.resolve(root);  // a site given relative to the working folder too
    let sent = 0;
    const sockets = new Set();
    const server = http.createServer((request, response) => {
        let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (name.endsWith('/')) {
            name += 'index.html';
        }
        const file = path.join(base, path.normalize(name));
        if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404, {'Content-Type': 'text/plain'});
            response.end('not found');
            return;
        }
        const body = fs.readFileSync(file);
        sent += body.length;
        response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                                 'Content-Length': body.length, 'Cache-Control': 'no-cache'});
        response.end(body);
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            resolve({
                base: 'http://127.0.0.1:' + server.address().port,
                bytesServed: () => sent,
                stop: () => new Promise((done) => {
                    server.close(() => done());
                    sockets.forEach((socket) => socket.destroy());
                }),
            });
        });
    });
}

module.exports = {startServer};
