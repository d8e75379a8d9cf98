// Plays the browser build in Debian's chromium, by touch, and checks that it looks as on the
// desktop, keeps the progress over a reload and starts with the network gone, and the paths a
// phone meets: sharing, sound, turning, a second tab, IndexedDB failing, HTTP.
//   node browser-test.mjs SITE_DIR OUT_DIR [DESKTOP_PELMORA]
// It serves SITE_DIR on 127.0.0.1 itself (the compressed copies where the browser takes them)
// and drives the page through the same JSON-line commands as the desktop's --script, by the page's
// pelmoraCommand, with real touch events for every tap. Given the desktop program, it runs one
// script in both, headless on the desktop and on the page's manual clock, and compares the
// pictures.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { serveSite, chromiumArgs } from './serve.mjs';

const [siteArg, out, desktopExe] = process.argv.slice(2);
if (!siteArg || !out) {
  console.error('usage: node browser-test.mjs SITE_DIR OUT_DIR [DESKTOP_PELMORA]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
// The HTTP client's check (pelmora_http_probe, built beside the site) and the answers it asks for.
const build = path.resolve(siteArg, '..');
const file = (name, type) => (req, res) => {
  res.writeHead(200, { 'Content-Type': type });
  res.end(fs.readFileSync(path.join(build, name)));
};
const held = [];
const server = await serveSite(siteArg, {
  '/probe/': (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end('<!doctype html><script>var Module = { arguments: [location.origin], print: (t) => console.log(t) };</script>' +
      '<script src="pelmora_http_probe.js"></script>');
  },
  '/probe/pelmora_http_probe.js': file('pelmora_http_probe.js', 'text/javascript'),
  '/probe/pelmora_http_probe.wasm': file('pelmora_http_probe.wasm', 'application/wasm'),
  '/probe/ok': (req, res) => { res.writeHead(200, { 'Content-Type': 'text/plain' }); res.end('hello'); },
  '/probe/big': (req, res) => { res.writeHead(200, { 'Content-Type': 'text/plain' }); res.end('x'.repeat(5000)); },
  // Never answered while the client waits; let go at the end.
  '/probe/slow': (req, res) => { held.push(res); },
  '/probe/missing': (req, res) => { res.writeHead(404); res.end('no such page'); },
});
const url = `${server.origin}/index.html`;

// The tile layer's description, read once a level.
let layer = null;
let passed = 0;
let failed = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (ok) passed++; else failed++;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-browser-'));
const args = [...chromiumArgs];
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
// A function run in the main page without counting as the player's gesture (puppeteer's own
// evaluate does count, which would let the sound start before any touch).
async function inPage(fn, ...args) {
  const r = await cdp.send('Runtime.evaluate', { expression: `(${fn})(...${JSON.stringify(args)})`,
    awaitPromise: true, returnByValue: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
  return r.result.value;
}
async function command(cmd) {
  return inPage((c) => window.pelmoraCommand(c), cmd);
}
async function started(timeoutMs) {
  const t0 = Date.now();
  while (Date.now() - t0 < timeoutMs) {
    const ok = await inPage(() => {
      try { return window.pelmoraCommand({ cmd: 'windows' }).ok === true; } catch (e) { return false; }
    }).catch(() => false);
    if (ok) return true;
    await sleep(100);
  }
  return false;
}
// A finger down and up at a point of the design (640 × 1136), through the canvas's letterbox.
async function touchDesign(x, y) {
  const p = await inPage((dx, dy) => {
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
// A screenshot of the page and its size and distinct colours, counted in the page.
async function picture(file) {
  const shot = await page.screenshot({ path: file, encoding: 'base64' });
  return inPage(async (a) => {
    const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + a)).blob());
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const p = g.getImageData(0, 0, img.width, img.height);
    const colours = new Set();
    for (let i = 0; i < p.data.length; i += 16) colours.add((p.data[i] << 16) | (p.data[i + 1] << 8) | p.data[i + 2]);
    return { width: p.width, height: p.height, colours: colours.size };
  }, shot);
}

// A page of its own browser context (its own IndexedDB, a store never played), phone-sized, with
// `before` run ahead of the page's scripts. It is ready once the program has run its main.
async function freshPage(query, before) {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  await p.setViewport({ width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  p.on('console', (m) => sideLogs.push(m.text()));
  if (before) await p.evaluateOnNewDocument(before);
  await p.goto(`${url}${query}`);
  await p.waitForFunction(() => window.pelmoraReady === true, { timeout: 30000 });
  return { context, page: p, run: (c) => p.evaluate((x) => window.pelmoraCommand(x), c) };
}
const sideLogs = [];

// Per-pixel comparison of two PNGs (base64) in the page: the share of pixels whose largest
// channel difference passes `step`, and the largest difference.
async function compare(p, a, b, step) {
  return p.evaluate(async (a, b, step) => {
    async function pixels(b64) {
      const img = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    }
    const p = await pixels(a);
    const q = await pixels(b);
    if (p.width !== q.width || p.height !== q.height) return { size: false };
    let over = 0;
    let largest = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      const d = Math.max(Math.abs(p.data[i] - q.data[i]), Math.abs(p.data[i + 1] - q.data[i + 1]), Math.abs(p.data[i + 2] - q.data[i + 2]));
      if (d > step) over++;
      if (d > largest) largest = d;
    }
    return { size: true, over: over / (p.width * p.height), largest };
  }, a, b, step);
}

// One script, run headless by the desktop program and on the page's manual clock: the home screen
// and a board, drawn by the desktop's software renderer and by the browser's WebGL. The network
// is named online for both, so the ad strip does not hang on how each probes it. Then, with no
// share sheet in that browser, sharing copies the text to the clipboard.
const kPictureScript = [
  { cmd: 'preset', values: { IsGuide: 1, LLKMaxNum: 3, BomTipWnd: 1 } },
  { cmd: 'seed', value: 7, generator: 'both' },
  { cmd: 'advance', ms: 4000 },
  { cmd: 'screenshot', file: 'home' },
  { cmd: 'tap', path: 'MainWnd/LoginBtn' },
  { cmd: 'advance', ms: 3000 },
  { cmd: 'screenshot', file: 'board' },
];
async function desktopPictures() {
  if (!desktopExe || !fs.existsSync(desktopExe)) {
    console.log(`web: the pictures are not compared with the desktop's (no desktop program${desktopExe ? ' at ' + desktopExe : ''})`);
    return;
  }
  const lines = kPictureScript.map((c) => JSON.stringify(c.cmd === 'screenshot' ? { ...c, file: path.resolve(out, `desktop-${c.file}.png`) } : c));
  const run = spawnSync(desktopExe, ['--headless', '--config', 'native.network=online', '--script', '-'],
    { input: lines.join('\n') + '\n', encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  check('the desktop plays the picture script', run.status === 0, run.status === 0 ? '' : (run.stdout + run.stderr).slice(-400));
  const side = await freshPage('?manual&config=native.network=online', () => { delete Navigator.prototype.share; });
  await side.context.overridePermissions(server.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  for (const c of kPictureScript) {
    if (c.cmd !== 'screenshot') {
      const a = await side.run(c);
      if (!a.ok) check(`the page runs ${c.cmd}`, false, a.error);
      continue;
    }
    // Two animation frames: the one that draws what the commands left, and one after it.
    await side.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const shot = await side.page.screenshot({ path: path.join(out, `web-${c.file}.png`), encoding: 'base64' });
    const ref = fs.readFileSync(path.join(out, `desktop-${c.file}.png`)).toString('base64');
    // WebGL's blending rounds otherwise than the software renderer's, a level or so anywhere
    // (within 4); pictures drawn turned (the home screen's tilted corner tiles) are sampled by the
    // GPU's filter, which moves their edges more. Text and shapes are rasterised by the same code
    // from the same font files in both, so they differ no more than the blending does.
    const d = await compare(side.page, shot, ref, 16);
    check(`the ${c.file} looks as on the desktop`, d.size && d.over <= 0.005,
      d.size ? `${(d.over * 100).toFixed(2)}% of the pixels differ by more than 16 of 255, at most ${d.largest}` : 'another size');
  }
  await side.run({ cmd: 'tap', path: 'GameWnd/pauseBtn' });
  await side.run({ cmd: 'advance', ms: 1000 });
  const tapped = await side.run({ cmd: 'tap', path: 'PauseWnd/shareBtn' });
  let copied = '';
  for (let i = 0; i < 20 && !copied; i++) {
    await sleep(100);
    copied = await side.page.evaluate(() => navigator.clipboard.readText()).catch(() => '');
  }
  check('without a share sheet, sharing copies the text', tapped.ok && copied.length > 0, copied.slice(0, 60));
  await side.context.close();
}

// The engine's HTTP client on the browser's fetch: the same limits as on the desktop, and every
// answer handed over on a frame after the one that asked.
async function httpClient() {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  const lines = [];
  p.on('console', (m) => lines.push(m.text()));
  await p.goto(`${server.origin}/probe/`);
  for (let i = 0; i < 100 && !lines.includes('done'); i++) await sleep(50);
  const outcomes = Object.fromEntries(lines.filter((l) => l.startsWith('{')).map((l) => { const o = JSON.parse(l); return [o.case, o]; }));
  const expected = [
    ['ok', (o) => o.error === 'none' && o.status === 200 && o.bytes === 5],
    ['over the size limit', (o) => o.error === 'too_large'],
    ['over the time limit', (o) => o.error === 'timeout'],
    ['an error status', (o) => o.error === 'status' && o.status === 404],
    ['not an http address', (o) => o.error === 'bad_url'],
  ];
  for (const [name, good] of expected) {
    const o = outcomes[name];
    check(`HTTP in the browser: ${name}`, o !== undefined && good(o) && o.done > o.asked, JSON.stringify(o));
  }
  await context.close();
  for (const res of held) res.end();
}

// Speech on through the page's automation, on the page's manual clock: the page's speech synthesis
// is the voice, and it is handed each text in the interface language (speak is recorded, not
// heard).
async function speech() {
  const side = await freshPage('?manual', () => {
    window.pelmoraSpoken = [];
    if (typeof speechSynthesis !== 'undefined') {
      speechSynthesis.speak = (u) => { window.pelmoraSpoken.push({ text: u.text, lang: u.lang }); };
    }
  });
  await side.run({ cmd: 'preset', values: { IsGuide: 1 } });
  await side.run({ cmd: 'advance', ms: 2000 });
  await side.run({ cmd: 'access', set: { speech: true } });
  await side.run({ cmd: 'language', value: 'Japanese' });
  await side.run({ cmd: 'advance', ms: 500 });
  await side.run({ cmd: 'spoken' });
  await side.run({ cmd: 'tap', path: 'MainWnd/SettingBtn' });
  await side.run({ cmd: 'advance', ms: 1000 });
  const said = await side.run({ cmd: 'spoken' });
  const handed = await side.page.evaluate(() => window.pelmoraSpoken);
  check('Speech speaks through the page\'s speech synthesis',
    said && said.voice === 'speechSynthesis' && said.spoken.some((u) => u.text === '設定'),
    JSON.stringify(said).slice(0, 160));
  check('speechSynthesis is handed the text in the interface language',
    handed.length > 0 && handed.every((u) => u.lang === 'ja') && handed.some((u) => u.text === '設定'),
    JSON.stringify(handed).slice(0, 160));
  await side.context.close();
}

// IndexedDB refusing to open, or refusing a write after the start: the game says on screen that
// progress cannot be saved, as it does on the desktop for a store it cannot write.
async function storeFailures() {
  const cases = [
    ['an IndexedDB that cannot be opened', () => { IDBFactory.prototype.open = () => { throw new DOMException('refused', 'SecurityError'); }; }, null],
    ['an IndexedDB that refuses a write', null, () => { IDBObjectStore.prototype.put = () => { throw new DOMException('full', 'QuotaExceededError'); }; }],
  ];
  for (const [what, before, after] of cases) {
    const side = await freshPage('', before);
    await side.run({ cmd: 'windows' });
    if (after) {
      await side.page.evaluate(after);
      // Losing the focus flushes the store, which the page then copies.
      await side.run({ cmd: 'focus', value: false });
      await side.run({ cmd: 'focus', value: true });
    }
    let notice = null;
    for (let i = 0; i < 30 && !(notice && notice.ok && notice.tree.visible); i++) {
      await sleep(100);
      notice = await side.run({ cmd: 'tree', path: 'saveNotice' });
    }
    const text = notice && notice.ok ? JSON.stringify(notice.tree) : '';
    check(`${what} is told to the player`, /cannot be written/.test(text), text.slice(0, 120));
    await side.context.close();
  }
}

try {
  await desktopPictures();
  await httpClient();
  await storeFailures();
  await speech();
  const t0 = Date.now();
  // The page's share sheet, as a phone has one: what it was handed is kept.
  await page.evaluateOnNewDocument(() => {
    window.pelmoraShared = [];
    Navigator.prototype.share = function (data) { window.pelmoraShared.push(data); return Promise.resolve(); };
  });
  const servedBefore = server.served;
  await page.goto(url);
  check('the game starts in the page', await started(30000));
  const firstFrame = await inPage(() => performance.now());
  console.log(`web: playable ${Math.round(firstFrame)} ms after navigation; ${((server.served - servedBefore) / 1e6).toFixed(2)} MB transferred`);
  await sleep(1500);
  const home = await picture(path.join(out, 'web-home.png'));
  check('the home screen is drawn', home.width === 640 && home.height === 1136 && home.colours > 200,
    `${home.width}x${home.height}, ${home.colours} colours`);
  const scroll = await inPage(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  const audio = () => inPage(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  const silent = await audio();

  // The phone turned on its side: the canvas follows without a reload, letterboxed, and a touch
  // still lands on what it shows.
  await inPage(() => { window.pelmoraSamePage = true; });
  await page.setViewport({ width: 568, height: 320, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await sleep(500);
  const turned = await inPage(() => {
    const c = document.getElementById('canvas');
    return { same: window.pelmoraSamePage === true, width: c.width, height: c.height };
  });
  check('turning the phone resizes the canvas without a reload', turned.same && turned.width === 1136 && turned.height === 640,
    JSON.stringify(turned));

  // Play: the level button, then pairs of tiles by touch until the level is won.
  await touchObject('MainWnd/LoginBtn');
  await sleep(1500);
  let b = await board();
  check('a touch on the level button starts a level', b !== null && b.cells.length > 0, b ? `level ${b.level}, ${b.cells.length} tiles` : 'no board');
  const sounding = await audio();
  check('the sound starts on the first touch', silent === 'suspended' && sounding === 'running', `${silent}, then ${sounding}`);
  await page.screenshot({ path: path.join(out, 'web-level-turned.png') });
  await page.setViewport({ width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await sleep(500);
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
  await touchObject('GameOverWnd/shareBtn').catch((e) => check('the result window has a share button', false, e.message));
  const shared = await inPage(() => window.pelmoraShared);
  check('sharing hands the text to the share sheet', shared.length === 1 && /\S/.test(shared[0].text || ''), JSON.stringify(shared).slice(0, 80));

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

  // A second tab waits, saying why, while this one plays.
  const second = await browser.newPage();
  await second.goto(url);
  await sleep(1500);
  const waiting = await second.evaluate(() => ({ text: document.getElementById('notice').textContent,
    running: window.pelmoraReady === true }));
  check('a second tab waits for the first', !waiting.running && /another tab/.test(waiting.text), JSON.stringify(waiting));
  await second.close();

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
  const after = await inPage(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
  check('a drag neither scrolls nor zooms the page', JSON.stringify(after) === JSON.stringify(scroll), JSON.stringify(after));
  console.log(`web: test took ${((Date.now() - t0) / 1000).toFixed(1)} s`);
} catch (e) {
  check('the browser test ran to its end', false, e.stack || String(e));
} finally {
  const errors = logs.filter((l) => /\[Error\]|page error/.test(l));
  fs.writeFileSync(path.join(out, 'web-console.txt'), logs.join('\n') + '\n');
  // The other pages' logs hold the errors some of them are made to meet.
  fs.writeFileSync(path.join(out, 'web-console-other-pages.txt'), sideLogs.join('\n') + '\n');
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
