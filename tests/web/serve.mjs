// A static server for the built site on 127.0.0.1, as a phone's browser would be served it: the
// compressed copies where the browser takes them, no caching by the browser's own HTTP cache (the
// service worker keeps the offline copy). `served` counts the bytes sent. `routes` maps a path to
// a handler of its own (req, res), taken before the files.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

export async function serveSite(siteDir, routes = {}) {
  const site = path.resolve(siteDir);
  const state = { served: 0, origin: '', close: () => new Promise((r) => server.close(r)) };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (routes[name]) {
      routes[name](req, res);
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(site, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let body = file;
    if ((req.headers['accept-encoding'] || '').includes('gzip') && fs.existsSync(file + '.gz')) {
      headers['Content-Encoding'] = 'gzip';
      body = file + '.gz';
    }
    const data = fs.readFileSync(body);
    state.served += data.length;
    res.writeHead(200, headers);
    res.end(data);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  state.origin = `http://127.0.0.1:${server.address().port}`;
  return state;
}

// Chromium as the tests and the benchmark start it: Debian's, WebGL through SwiftShader, nothing
// fetched on its own. Sound waits for the player's first touch, as in a browser used by hand.
export const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--no-first-run', '--disable-sync', '--autoplay-policy=document-user-activation-required'];
