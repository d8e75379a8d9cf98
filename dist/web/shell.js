// The page around the game: the store's folder in IndexedDB, one tab at a time, the service
// worker, and the hooks the program calls (pelmoraPersist) and offers (pelmoraCommand).
'use strict';

const notice = document.getElementById('notice');
const canvas = document.getElementById('canvas');

function tell(text) {
  notice.textContent = text;
  notice.hidden = !text;
}

// No scrolling, zooming, selection or menu on the game: every touch is the game's.
for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'contextmenu', 'dblclick']) {
  document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
}

// Browsers let sound start only from a gesture of the player's, and a finger's touchstart is none
// (its touchend is): the sound device is resumed by every event that counts, and again should the
// browser have suspended it since (a call coming in on a phone).
function resumeSound() {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
}
for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
  document.addEventListener(type, resumeSound, { capture: true, passive: true });
}

// The offline copy. On a first visit the service worker fetches every file once and the game then
// loads them from it, so nothing is transferred twice; a page that gets no worker in time (none
// in this browser, a refused registration) loads the files itself.
function offlineCopy() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return Promise.resolve();
  const ready = navigator.serviceWorker.register('sw.js')
    .then(() => navigator.serviceWorker.ready)
    .then(() => navigator.serviceWorker.controller ? null : new Promise((resolve) =>
      navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true })))
    .catch((e) => console.warn('Pelmora: no offline copy:', e));
  return Promise.race([ready, new Promise((resolve) => setTimeout(resolve, 20000))]);
}

// The store's folder lives in IndexedDB; writes reach it one copy at a time, and once more after
// the copy running when files changed meanwhile.
// A copy that fails, or an IndexedDB that could not be read at the start, is the game's to tell
// the player (pelmoraPersistFailed, read by its save notice). What could not be read is never
// written over: the progress it may hold outlives this run.
const SAVE = '/save';
let persisting = false;
let persistAgain = false;
let unread = false;
function persist() {
  if (unread) return;
  if (persisting) { persistAgain = true; return; }
  persisting = true;
  const done = (err) => {
    persisting = false;
    Module.pelmoraPersistFailed = !!err;
    if (err) console.error('Pelmora: the progress could not be copied to IndexedDB:', err);
    if (persistAgain) { persistAgain = false; persist(); }
  };
  try {
    Module.FS.syncfs(false, done);
  } catch (err) {
    done(err);
  }
}

function hidden() {
  if (Module.calledRun && Module._pelmora_page_hidden) {
    Module._pelmora_page_hidden();
    persist();
  }
}
document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') hidden(); });
window.addEventListener('pagehide', hidden);

// The notch is the top safe-area inset, in the canvas's pixels.
function notchPixels() {
  return Math.round(document.getElementById('safe').getBoundingClientRect().height * (window.devicePixelRatio || 1));
}

// One JSON line of the automation interface in, its answer out.
window.pelmoraCommand = function (command) {
  const line = typeof command === 'string' ? command : JSON.stringify(command);
  const answer = Module.ccall('pelmora_command', 'string', ['string'], [line]);
  return answer ? JSON.parse(answer) : null;
};

var Module = {
  canvas,
  // ?manual: time stands still between the driver's commands, as in a --headless run.
  pelmoraManualClock: new URLSearchParams(location.search).has('manual'),
  pelmoraPersist: persist,
  pelmoraNotchPixels: notchPixels,
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
  preRun: [() => {
    Module.ENV.XDG_DATA_HOME = SAVE + '/data';
    Module.ENV.XDG_CONFIG_HOME = SAVE + '/config';
    Module.ENV.XDG_STATE_HOME = SAVE + '/state';
    Module.ENV.ICU_DATA = '/usr/share/icu';
    Module.FS.mkdir(SAVE);
    Module.FS.mount(Module.IDBFS, {}, SAVE);
  }],
  onRuntimeInitialized: () => {
    Module.FS.syncfs(true, (err) => {
      if (err) {
        // The game starts all the same and says, as on the desktop, that its store cannot be used.
        console.error('Pelmora: the saved progress could not be read from IndexedDB:', err);
        unread = true;
        Module.pelmoraPersistFailed = true;
      }
      tell('');
      window.pelmoraStarted = performance.now();
      // ?config=KEY=VALUE, as many as wanted: the desktop's --config KEY=VALUE.
      Module.callMain(new URLSearchParams(location.search).getAll('config').flatMap((c) => ['--config', c]));
      // The program's main has run up to its frame loop: its commands are offered now.
      window.pelmoraReady = true;
    });
  },
};

function load(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = src;
    s.onload = resolve;
    s.onerror = () => reject(new Error('cannot load ' + src));
    document.body.appendChild(s);
  });
}

function start() {
  return offlineCopy().then(() => load('pelmora-data.js')).then(() => load('pelmora.js')).catch((e) => tell('Pelmora could not start: ' + e.message));
}

// Two tabs would each keep a copy of the store and overwrite each other's progress: the second
// one waits, and says so, until the first is closed.
if (navigator.locks) {
  navigator.locks.request('pelmora-store', { ifAvailable: true }, (lock) => {
    if (!lock) {
      tell('Pelmora is already open in another tab or window. Close it there to play here.');
      return navigator.locks.request('pelmora-store', () => { tell('Loading…'); start(); return new Promise(() => {}); });
    }
    start();
    return new Promise(() => {});
  });
} else {
  start();
}
