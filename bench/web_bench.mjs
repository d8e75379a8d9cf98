// What the browser version costs a player, beside the desktop build on the same machine:
//
//   scripts/web-build.sh && (cd tests/web && npm ci --ignore-scripts)
//   cmake --preset release && cmake --build --preset release --target bench_board_screen
//   unshare -n bash -c 'ip link set lo up && node bench/web_bench.mjs'
//       [--site build/web/site] [--desktop-bench build/release/bench/bench_board_screen] [--runs 5]
//
// It serves the site on 127.0.0.1 and drives Debian's chromium (headless, WebGL through
// SwiftShader), and measures:
//
//   first visit transfer  every byte the server sends while a fresh browser opens the page and its
//                         service worker copies the version for offline play (gzip where taken);
//   wasm compressed       pelmora.wasm as served (gzip);
//   first frame           from the navigation's start to the game's first drawn frame, in page
//                         time (the median of --runs fresh browser contexts, first visits), and
//                         the home screen (after the splash's own 1.2 s) for a repeat visit;
//   frame during links    on the 7 x 12 board of level 27, on the page's manual clock, three
//                         rounds of ten pairs linked in ten frames and twenty frames of their
//                         flight: the median cost of a frame, its update (one 16 ms step) and its
//                         drawing with WebGL, until the GPU has finished it (SwiftShader draws on
//                         the processor, so that time is the machine's as the desktop's is);
//   desktop frame         the desktop's software renderer on the same board in the middle of ten
//                         links: bench_board_screen's whole frame plus its software draw, run now.
//
// Each figure is printed with its goal; the exit status is 0 when every goal is met, 1 when one is
// missed and 2 when a figure cannot be measured.
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(root, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const { serveSite, chromiumArgs } = await import(path.join(root, 'tests/web/serve.mjs'));

const option = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
};
const site = path.resolve(option('--site', path.join(root, 'build/web/site')));
const desktopBench = path.resolve(option('--desktop-bench', path.join(root, 'build/release/bench/bench_board_screen')));
const runs = Math.max(1, Number(option('--runs', 5)));

const GOALS = {
  'first visit transfer (MB, compressed)': 12,
  'wasm (MB, compressed)': 4,
  'first frame after navigation (ms)': 3000,
  'frame during links, browser / desktop': 1.5,
};
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`web_bench: no site at ${site} (scripts/web-build.sh)`);
  process.exit(2);
}
const sizes = JSON.parse(fs.readFileSync(path.join(site, '..', 'web-sizes.json'), 'utf8'));
const server = await serveSite(site);
const args = [...chromiumArgs];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
const figures = {};

async function phonePage(context) {
  const page = await context.newPage();
  await page.setViewport({ width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  // The page time of the game's first drawn frame, from its own log line.
  await page.evaluateOnNewDocument(() => {
    for (const name of ['log', 'warn']) {
      const write = console[name];
      console[name] = (...a) => {
        if (window.pelmoraFirstFrame === undefined && /first frame drawn/.test(String(a[0]))) window.pelmoraFirstFrame = performance.now();
        write(...a);
      };
    }
  });
  return page;
}
async function until(page, test, ms = 30000) {
  await page.waitForFunction(test, { timeout: ms, polling: 20 });
}

// First visits, each in a browser context of its own (nothing cached, no service worker yet).
const firstFrames = [];
let transfer = 0;
for (let i = 0; i < runs; i++) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  const before = server.served;
  await page.goto(`${server.origin}/index.html`);
  await until(page, () => window.pelmoraFirstFrame !== undefined);
  firstFrames.push(await page.evaluate(() => window.pelmoraFirstFrame));
  if (i === 0) {
    // What the first visit costs includes the offline copy, which the page waits for before it
    // loads the game from it.
    await until(page, () => navigator.serviceWorker.controller !== null);
    await sleep(300);
    transfer = server.served - before;
    // A repeat visit: the home screen, from the service worker's copy.
    await page.goto(`${server.origin}/index.html`);
    await until(page, () => window.pelmoraFirstFrame !== undefined);
    const repeatFirst = await page.evaluate(() => window.pelmoraFirstFrame);
    await until(page, () => { try { return window.pelmoraCommand({ cmd: 'windows' }).windows.some((w) => w.name === 'MainWnd'); } catch (e) { return false; } });
    const home = await page.evaluate(() => performance.now());
    console.log(`repeat visit: first frame ${repeatFirst.toFixed(0)} ms, home screen ${home.toFixed(0)} ms after navigation`);
  }
  await context.close();
}
figures['first visit transfer (MB, compressed)'] = transfer / 1e6;
figures['wasm (MB, compressed)'] = sizes.files['pelmora.wasm'].gzip / 1e6;
figures['first frame after navigation (ms)'] = median(firstFrames);
console.log(`files: ${(sizes.total_bytes / 1e6).toFixed(2)} MB, ${(sizes.total_gzip / 1e6).toFixed(2)} MB compressed; ` +
  `pelmora.data ${(sizes.files['pelmora.data'].gzip / 1e6).toFixed(2)} MB compressed (fonts ${(sizes.fonts_packed_bytes / 1e6).toFixed(2)} MB of ${(sizes.fonts_installed_bytes / 1e6).toFixed(2)} MB installed)`);
console.log(`first frames (ms): ${firstFrames.map((f) => f.toFixed(0)).join(' ')}`);

// Frames during links in the browser, on the manual clock.
{
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(`${server.origin}/index.html?manual&config=native.network=online`);
  await until(page, () => window.pelmoraReady === true);
  const result = await page.evaluate(async () => {
    const run = (c) => window.pelmoraCommand(c);
    // The game's own callback of an animation frame runs before one asked for after it.
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    run({ cmd: 'preset', values: { IsGuide: 1, LLKMaxNum: 27, BomTipWnd: 1 } });
    run({ cmd: 'seed', value: 7, generator: 'both' });
    run({ cmd: 'advance', ms: 3000 });
    run({ cmd: 'tap', path: 'MainWnd/LoginBtn' });
    run({ cmd: 'advance', ms: 2500 });
    const board = run({ cmd: 'board' });
    if (!board.ok) return { error: board.error };
    await frame();
    // Each frame's callback (the game's drawing) and then the wait until the GPU has finished it:
    // one pixel read back waits for that.
    let main = 0;
    let gpu = 0;
    Module.pelmoraFrameCost = (ms) => {
      const t = performance.now();
      Module.ctx.readPixels(0, 0, 1, 1, Module.ctx.RGBA, Module.ctx.UNSIGNED_BYTE, new Uint8Array(4));
      main += ms;
      gpu += performance.now() - t;
    };
    const frames = [];
    let links = 0;
    // Three rounds of ten pairs linked in ten frames, then twenty frames of their flight.
    for (let round = 0; round < 3; round++) {
      for (let f = 0; f < 30; f++) {
        if (f < 10 && run({ cmd: 'move' }).ok) links++;
        main = 0;
        gpu = 0;
        const t = performance.now();
        run({ cmd: 'advance', ms: 16 });
        main += performance.now() - t;
        await frame();
        frames.push({ main, gpu, all: main + gpu });
      }
    }
    Module.pelmoraFrameCost = null;
    const mid = (key) => frames.map((x) => x[key]).sort((a, b) => a - b)[Math.floor(frames.length / 2)];
    const p90 = frames.map((x) => x.all).sort((a, b) => a - b)[Math.floor(frames.length * 0.9)];
    return { median: mid('all'), main: mid('main'), gpu: mid('gpu'), p90, links, tiles: board.cells.length };
  });
  await context.close();
  if (result.error) {
    console.error(`web_bench: no board in the browser: ${result.error}`);
    process.exit(2);
  }
  console.log(`browser frame during links: median ${result.median.toFixed(2)} ms (the page's own work ${result.main.toFixed(2)} ms, ` +
    `waiting for the GPU ${result.gpu.toFixed(2)} ms), 90th percentile ${result.p90.toFixed(2)} ms; ${result.tiles} tiles, ${result.links} pairs linked`);
  figures.browserFrame = result.median;
}
await browser.close();
await server.close();

// The desktop's software renderer, now.
if (!fs.existsSync(desktopBench)) {
  console.error(`web_bench: no ${desktopBench} (cmake --build --preset release --target bench_board_screen)`);
  process.exit(2);
}
const bench = spawnSync(desktopBench, ['--benchmark_filter=BM_GameWnd(WholeFrame|SoftwareDraw)', '--benchmark_format=json'],
  { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
if (bench.status !== 0) {
  console.error(`web_bench: ${desktopBench} failed: ${bench.stderr.slice(-400)}`);
  process.exit(2);
}
const ms = (b) => b.real_time * ({ ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[b.time_unit]);
const byName = Object.fromEntries(JSON.parse(bench.stdout).benchmarks.map((b) => [b.name.split('/')[0], ms(b)]));
const desktopFrame = byName.BM_GameWndWholeFrame + byName.BM_GameWndSoftwareDraw;
console.log(`desktop frame during links: ${desktopFrame.toFixed(2)} ms (update ${byName.BM_GameWndWholeFrame.toFixed(3)} ms, ` +
  `software draw ${byName.BM_GameWndSoftwareDraw.toFixed(2)} ms)`);
figures['frame during links, browser / desktop'] = figures.browserFrame / desktopFrame;

let missed = false;
for (const [name, goal] of Object.entries(GOALS)) {
  const value = figures[name];
  const ok = value <= goal;
  missed ||= !ok;
  console.log(`${ok ? 'ok  ' : 'MISS'} ${name}: ${value.toFixed(2)} (goal <= ${goal})`);
}
process.exit(missed ? 1 : 0);
