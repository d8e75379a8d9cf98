// Plays the browser build in Debian's chromium, by touch, and checks that it looks right, keeps
// the progress over a reload and starts with the network gone.
//   node browser-test.mjs SITE_DIR OUT_DIR [DESKTOP_HOME_PNG]
// It serves SITE_DIR on 127.0.0.1 itself (the compressed copies where the browser takes them)
// and drives the page through the same JSON-line commands as the desktop's --script, by the page's
// pelmoraCommand, with real touch events for every tap.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [siteArg, out, desktopHome] = process.argv.slice(2);
const site = siteArg ? path.resolve(siteArg) : siteArg;
if (!site || !out) {
  console.error('usage: node browser-test.mjs SITE_DIR OUT_DIR [DESKTOP_HOME_PNG]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
let served = 0;
const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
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
  served += data.length;
  res.writeHead(200, headers);
  res.end(data);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

// The tile layer's description, read once a level.
let layer = null;
let passed = 0;
let failed = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (ok) passed++; else failed++;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-browser-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--no-first-run', '--disable-sync', '--autoplay-policy=user-gesture-required'];
// Chromium refuses to start as root with its sandbox; users of the test are not root.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true, userDataDir: profile, args });
const page = (await browser.pages())[0] || await browser.newPage();
// A phone-sized page whose canvas is the design size (640 × 1136) at two device pixels a point.
await page.setViewport({ width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
const logs = [];
page.on('console', (m) => logs.push(m.text()));
page.on('pageerror', (e) => logs.push('page error: ' + e.message));
const cdp = await page.createCDPSession();

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function command(cmd) {
  return page.evaluate((c) => window.pelmoraCommand(c), cmd);
}
async function started(timeoutMs) {
  const t0 = Date.now();
  while (Date.now() - t0 < timeoutMs) {
    const ok = await page.evaluate(() => {
      try { return window.pelmoraCommand({ cmd: 'windows' }).ok === true; } catch (e) { return false; }
    }).catch(() => false);
    if (ok) return true;
    await sleep(100);
  }
  return false;
}
// A finger down and up at a point of the design (640 × 1136), through the canvas's letterbox.
async function touchDesign(x, y) {
  const p = await page.evaluate((dx, dy) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / 640, r.height / 1136);
    return { x: r.left + (r.width - 640 * s) / 2 + dx * s, y: r.top + (r.height - 1136 * s) / 2 + dy * s };
  }, x, y);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  await sleep(40);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(60);
}
async function touchObject(objectPath) {
  const o = await command({ cmd: 'object', path: objectPath });
  if (!o.ok) throw new Error(`no ${objectPath}: ${o.error}`);
  const [x, y, w, h] = o.object.global;
  await touchDesign(x + w / 2, y + h / 2);
}
async function board() {
  const b = await command({ cmd: 'board' });
  return b.ok ? b : null;
}
// Screenshot statistics in the page: distinct colours and the share of pixels that differ from
// another picture by more than a small step.
async function picture(file, reference) {
  const shot = await page.screenshot({ path: file, encoding: 'base64' });
  const ref = reference ? fs.readFileSync(reference).toString('base64') : null;
  return page.evaluate(async (a, b) => {
    async function pixels(b64) {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    }
    const p = await pixels(a);
    const colours = new Set();
    for (let i = 0; i < p.data.length; i += 16) colours.add((p.data[i] << 16) | (p.data[i + 1] << 8) | p.data[i + 2]);
    const result = { width: p.width, height: p.height, colours: colours.size };
    if (b) {
      const q = await pixels(b);
      if (q.width === p.width && q.height === p.height) {
        let differ = 0;
        for (let i = 0; i < p.data.length; i += 4) {
          const d = Math.max(Math.abs(p.data[i] - q.data[i]), Math.abs(p.data[i + 1] - q.data[i + 1]), Math.abs(p.data[i + 2] - q.data[i + 2]));
          if (d > 24) differ++;
        }
        result.differ = differ / (p.width * p.height);
      }
    }
    return result;
  }, shot, ref);
}

try {
  const t0 = Date.now();
  await page.goto(url);
  check('the game starts in the page', await started(30000));
  const firstFrame = await page.evaluate(() => performance.now());
  console.log(`web: playable ${Math.round(firstFrame)} ms after navigation; ${(served / 1e6).toFixed(2)} MB transferred`);
  await sleep(1500);
  const home = await picture(path.join(out, 'web-home.png'), desktopHome);
  check('the home screen is drawn', home.width === 640 && home.height === 1136 && home.colours > 200,
    `${home.width}x${home.height}, ${home.colours} colours`);
  if (home.differ !== undefined) {
    // Reported, not checked: the page runs on real time and the desktop's headless screenshot
    // on the manual clock, so the home screen's entrance, its floating tiles and the ad strip
    // stand at other moments; the browser also draws through WebGL, not the software renderer.
    console.log(`web: ${(home.differ * 100).toFixed(2)}% of the home screen's pixels differ from the desktop's`);
  }
  const scroll = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);

  // Play: the level button, then pairs of tiles by touch until the level is won.
  await touchObject('MainWnd/LoginBtn');
  await sleep(1500);
  let b = await board();
  check('a touch on the level button starts a level', b !== null && b.cells.length > 0, b ? `level ${b.level}, ${b.cells.length} tiles` : 'no board');
  const level = b ? b.level : 0;
  await page.screenshot({ path: path.join(out, 'web-level.png') });
  let moves = 0;
  const playUntil = Date.now() + 150000;
  while (b && b.status !== 3 && Date.now() < playUntil) {
    // Every pair of equal pictures, tried in turn: a pair that cannot be linked leaves the
    // second tile chosen, which the next try's first tap replaces.
    const byPicture = new Map();
    for (const c of b.cells) {
      if (!byPicture.has(c.picture)) byPicture.set(c.picture, []);
      byPicture.get(c.picture).push(c);
    }
    let linked = false;
    outer: for (const cells of byPicture.values()) {
      for (let i = 0; i < cells.length; i++) {
        for (let j = i + 1; j < cells.length; j++) {
          const before = b.tiles;
          await tapCell(cells[i]);
          // The tutorial's finger moves on to the second tile before that tile takes a touch.
          await sleep(b.tiles <= 4 ? 700 : 120);
          await tapCell(cells[j]);
          await sleep(b.tiles <= 4 ? 900 : 250);
          const nb = await board();
          b = nb;
          if (!nb || nb.tiles < before || nb.status === 3) {
            linked = true;
            moves++;
            break outer;
          }
          const chosen = b.selection && b.cells.find((k) => k.x === b.selection.x && k.y === b.selection.y);
          if (chosen) await tapCell(chosen);
        }
      }
    }
    // Between the tutorial's steps, and while a won board leaves, nothing can be linked for a
    // moment: the board is read again.
    if (!linked) {
      // The tutorial ends on a button that starts the level proper.
      const go = await findButton('GameWnd', /PLAY NOW/i);
      if (go) await touchDesign(go[0] + go[2] / 2, go[1] + go[3] / 2);
    }
    await sleep(linked ? 300 : 1000);
    b = await board();
  }
  await page.screenshot({ path: path.join(out, 'web-played.png') });
  await sleep(6500);
  const wallet = await command({ cmd: 'wallet' });
  const prefs = await command({ cmd: 'windows' });
  check('the level is played to its end by touch', moves > 0 && (!b || b.status === 3 || b.tiles === 0),
    `${moves} pairs linked, windows ${JSON.stringify(prefs.windows.map((w) => w.name))}`);
  const coins = wallet.coins;
  console.log(`web: after level ${level}: ${coins} coins`);

  // Reload: the store comes back from IndexedDB.
  await page.reload();
  check('the game starts again after a reload', await started(30000));
  // Each session records itself as a replay into the state folder IndexedDB keeps: the one
  // played before the reload is there, a level long.
  const replays = await page.evaluate(() => {
    const dir = '/save/state/pelmora/replays';
    return Module.FS.readdir(dir).filter((n) => n.endsWith('.pelmora-replay')).map((n) => {
      const b = Module.FS.readFile(`${dir}/${n}`);
      return { name: n, size: b.length, magic: String.fromCharCode(...b.subarray(0, 8)) };
    });
  }).catch((e) => String(e));
  check('each session records a replay into the kept state folder',
    Array.isArray(replays) && replays.length >= 2 && replays.every((r) => r.magic === 'PELMREPL') &&
      Math.max(...replays.map((r) => r.size)) > 1000, JSON.stringify(replays));
  const shown = await homeLevel();
  const again = await command({ cmd: 'wallet' });
  // The level's coins land while its result window shows, so they are read after the reload.
  check('the progress is kept over a reload', again.coins > coins && shown === `Lv-${level + 1}`,
    `coins ${coins} during the result, ${again.coins} after; the home screen shows ${shown}`);

  // Offline: the service worker serves every file.
  await page.setOfflineMode(true);
  await page.reload();
  check('the game starts with the network gone', await started(30000));
  const offShown = await homeLevel();
  const off = await command({ cmd: 'wallet' });
  check('the progress is there offline too', off.coins === again.coins && offShown === shown,
    `coins ${off.coins}, the home screen shows ${offShown}`);
  await page.setOfflineMode(false);
  await picture(path.join(out, 'web-home-offline.png'));

  // No page scroll or zoom under the finger.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 160, y: 400 }] });
  for (let i = 1; i <= 5; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 160, y: 400 - i * 40 }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(300);
  const after = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  check('a drag neither scrolls nor zooms the page', JSON.stringify(after) === JSON.stringify(scroll), JSON.stringify(after));
  console.log(`web: test took ${((Date.now() - t0) / 1000).toFixed(1)} s`);
} catch (e) {
  check('the browser test ran to its end', false, e.stack || String(e));
} finally {
  const errors = logs.filter((l) => /\[Error\]|page error/.test(l));
  fs.writeFileSync(path.join(out, 'web-console.txt'), logs.join('\n') + '\n');
  check('the page logged no error', errors.length === 0, errors.slice(0, 3).join(' | '));
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// The level the home screen offers, once it shows.
async function homeLevel() {
  for (let i = 0; i < 50; i++) {
    await sleep(200);
    const label = await command({ cmd: 'object', path: 'MainWnd/MaxLabel' });
    if (label.ok && label.object.visible && label.object.text) return label.object.text;
  }
  return '?';
}

// The screen rectangle of a visible button whose text matches, below a path.
async function findButton(root, text) {
  const t = await command({ cmd: 'tree', path: root });
  const stack = t.ok ? [t.tree] : [];
  while (stack.length) {
    const o = stack.pop();
    if (o.type === 'button' && o.visible && text.test(o.text || '')) return o.global;
    for (const c of o.children || []) stack.push(c);
  }
  return null;
}

// A finger on the tile of a cell: the tile layer's place on the screen and the tile's in it.
async function tapCell(c) {
  if (!layer || !layer.ok || !layer.tree.children || layer.tree.children.length === 0) {
    layer = await command({ cmd: 'tree', path: 'GameWnd/root/boxs', depth: 1 });
  }
  const cell = c;
  if (!layer.ok || !cell || !layer.tree.children || layer.tree.children.length === 0) return;
  const [ox, oy] = layer.tree.global;
  const [w, h] = layer.tree.children[0].size;
  await touchDesign(ox + cell.at[0] + w / 2, oy + cell.at[1] + h / 2);
}

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
