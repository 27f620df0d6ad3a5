// The browser build played in headless Chromium at a phone's viewport (390x844, device
// scale 2, touch): start, taps, drags, reload, back gesture, offline start, bad storage.
// Run by `bash scripts/web.sh test` (also a stage of CI); LOGICGRID_WEB_SITE names
// another build folder.
// Timings are printed for the notes, not asserted. With LOGICGRID_WEB_SHOTS=DIR the
// played board is also saved there as phone.png.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import path from 'node:path';
import { GRID, countPixels as countIn, drawnRect, green, openGame, red, settle, startSite, tapDrawn } from './browser.mjs';

const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let site, origin, browser, page;

const open = (query = '?lang=en') => openGame(page, origin + '/' + query);
const rect = (objectPath) => drawnRect(page, objectPath);
const countPixels = (objectPath, test) => countIn(page, objectPath, test);

// The top-left cell of the first grid of the staircase that is drawn, with its path.
async function firstCell() {
  for (let k = 1; k <= 5; k++) {
    const p = `${GRID}/MT0${k}/C00`, r = await rect(p);
    if (r) return { path: p, ...r };
  }
  return null;
}

// A cell of the board drawn below minY, with its path (CSS pixels).
async function anyCell(minY = 0) {
  return page.evaluate((grid, minY) => {
    for (let a = 0; a <= 5; a++)
      for (let b = 1; b <= 5; b++)
        for (let i = 0; i < 25; i++) {
          const p = `${grid}/MT${a}${b}/C${Math.floor(i / 5)}${i % 5}`;
          const ptr = Module.ccall('web_drawn_rect', 'number', ['string'], [p]);
          const text = Module.UTF8ToString(ptr);
          Module._free(ptr);
          if (!text) continue;
          const [x, y] = text.split(' ').map(Number);
          if (y / devicePixelRatio > minY) return { path: p, x: x / devicePixelRatio, y: y / devicePixelRatio };
        }
    return null;
  }, GRID, minY);
}

const tap = (objectPath) => tapDrawn(page, objectPath);

before(async () => {
  site = await startSite();
  ({ origin, browser } = site);
  page = await browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
});

after(async () => {
  await site?.close();
});

test('first start: ready, how-to-play shows and a tap closes it', async () => {
  await open();
  const stats = await page.evaluate(() => window.logicgrid.stats);
  console.log(`ready ${stats.navigationToReadyMs.toFixed(0)} ms after navigation (first load); ` +
    `page script, wasm runtime, fonts and sprites, main at ${JSON.stringify(stats.marks)}`);
  assert.ok(await rect('Main/Root/HowToPlay/Page/Footer/OK'), 'how-to-play is shown');
  await tap('Main/Root/HowToPlay/Page/Footer/OK');
  await settle(500);
  assert.equal(await rect('Main/Root/HowToPlay/Page/Footer/OK'), null);
  assert.ok(await rect(GRID + '/MT01/C30'), 'the board is shown');
});

test('taps cycle a cell through exclusion and match; hiding saves, a reload keeps the marks', async () => {
  const cell = GRID + '/MT01/C30';
  assert.equal(await countPixels(cell, red), 0);
  await tap(cell);
  assert.ok(await countPixels(cell, red) > 20, 'one tap draws the exclusion mark');
  await tap(GRID + '/MT02/C31');
  await tap(GRID + '/MT02/C31');
  assert.ok(await countPixels(GRID + '/MT02/C31', green) > 20, 'two taps draw the match mark');
  // Hiding the page pauses the game, which saves it; the save reaches localStorage at once.
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const stored = () => page.evaluate(() => localStorage.getItem('logicgrid:file:continue'));
  // A move is kept within a second anyway (tests/web/app.test.mjs); hidden at once
  // after one, the page keeps it then.
  const last = await rect(GRID + '/MT02/C32');
  await page.touchscreen.tap(last.cx, last.cy);
  const beforeHiding = await stored();
  await hide(true);
  const saved = await stored();
  assert.ok(saved && atob(saved).includes('"mtx"'), 'hiding the page saved the game');
  assert.notEqual(saved, beforeHiding, 'with the move made just before');
  const clock = () => page.evaluate(() => window.logicgrid.stats.drawn);
  const drawnWhileHidden = await clock();
  await settle(1200);
  assert.equal(await clock(), drawnWhileHidden, 'nothing is drawn while hidden');
  await hide(false);
  await settle(1200);
  assert.ok((await clock()) > drawnWhileHidden, 'visible again, the game runs on');

  await page.reload();
  await page.waitForFunction(() => document.body.dataset.ready === '1', { timeout: 20000 });
  console.log(`ready ${(await page.evaluate(() => window.logicgrid.stats.navigationToReadyMs)).toFixed(0)} ms ` +
    'after navigation (reload)');
  await settle();
  assert.equal(await rect('Main/Root/HowToPlay/Page/Footer/OK'), null, 'no how-to-play on the second start');
  if (process.env.LOGICGRID_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.LOGICGRID_WEB_SHOTS, 'phone.png') });
  assert.ok(await countPixels(cell, red) > 20, 'the exclusion mark is back');
  assert.ok(await countPixels(GRID + '/MT02/C31', green) > 20, 'the match mark is back');
});

test('idle: no frames drawn while nothing changes but the clock', async () => {
  const drawn = () => page.evaluate(() => window.logicgrid.stats.drawn);
  await settle(300);
  const a = await drawn();
  await settle(2000);
  const n = (await drawn()) - a;
  console.log(`idle: ${n} frames drawn in 2 s`);
  assert.ok(n <= 3, n + ' frames drawn in 2 s of idling');
});

test('sound plays through WebAudio after the first tap; mute silences the master volume', async () => {
  const audio = () => page.evaluate(() => {
    const lib = Module.webLibrary;
    return { context: lib.audio ? lib.audio.state : 'none', clips: lib.clips.size, volume: lib.volume };
  });
  assert.equal((await audio()).context, 'none', 'no audio before a gesture');
  await tap('Main/Root/InGame/Corner/Mute/Icon');  // drawn inside its target
  const a = await audio();
  assert.notEqual(a.context, 'none', 'the first tap made the audio context');
  assert.ok(a.clips > 0, 'the tap played its click');
  // The page made the clips (web/sounds.js): the browser decodes them to their length.
  const decoded = await page.evaluate(async () => Promise.all([...Module.webLibrary.clips.entries()]
    .map(([name, clip]) => clip.then((b) => [name, b.duration], (e) => [name, String(e)]))));
  for (const [name, duration] of decoded)
    assert.ok(typeof duration === 'number' && duration > 0.04 && duration < 1.5, name + ' decoded: ' + duration);
  assert.equal(a.volume, 0, 'muted');
  await tap('Main/Root/InGame/Corner/Mute/Icon');  // drawn inside its target
  assert.equal((await audio()).volume, 1, 'sound again');
});

test('a tap on the puzzle code hands it to the browser clipboard', async () => {
  // Headless Chromium refuses clipboard writes; what the game hands over is recorded.
  await page.evaluate(() => {
    window.copied = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: (t) => { window.copied.push(t); return Promise.resolve(); } },
    });
  });
  await tap('Main/Root/InGame/Header/Info');
  const copied = await page.evaluate(() => window.copied);
  assert.equal(copied.length, 1);
  assert.match(copied[0], /^[0-3]-[2-9A-HJ-NP-Z]{8}$/);
});

test('the back gesture closes a dialog', async () => {
  await tap('Main/Root/InGame/Footer/NewGame');
  await settle(500);
  assert.ok(await rect('Main/Root/NewGame/Panel/Levels23/Level3'), 'the new-game dialog is open');
  await page.goBack();
  await settle(800);
  assert.equal(await rect('Main/Root/NewGame/Panel/Levels23/Level3'), null, 'history back closed it');
  assert.ok(await rect(GRID + '/MT01/C30'), 'and the game is still there');
});

test('the wheel and a drag scroll a level-3 board', async () => {
  await tap('Main/Root/InGame/Footer/NewGame');
  await settle(500);
  await tap('Main/Root/NewGame/Panel/Levels23/Level3');
  await settle(1200);
  assert.ok(await firstCell(), 'the level-3 board is shown');
  const x = phone.width * 0.6, y = phone.height * 0.35; // inside the board

  // The wheel scrolls it.
  const w = await anyCell(200);
  await page.mouse.move(x, y);
  await page.mouse.wheel({ deltaY: 100 });
  await settle(800);
  const w2 = await rect(w.path);
  assert.ok(!w2 || Math.abs(w2.y - w.y) > 5, `the wheel moved the board (${w.y} -> ${w2 && w2.y})`);

  // So does a drag.
  const a = await anyCell(100);
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 10; i++) await page.touchscreen.touchMove(x - i * 15, y - i * 12);
  await page.touchscreen.touchEnd();
  await settle(1000);
  const b2 = await rect(a.path);
  assert.ok(!b2 || b2.x < a.x - 50 || b2.y < a.y - 50, `the board moved (${JSON.stringify(a)} -> ${JSON.stringify(b2)})`);

  // Frame cost on this board, for the notes.
  await page.evaluate(() => { window.logicgrid.stats.frames.length = 0; });
  for (let i = 0; i < 3; i++) {
    await page.touchscreen.touchStart(x, y);
    for (let k = 1; k <= 20; k++) await page.touchscreen.touchMove(x + (i % 2 ? -1 : 1) * k * 6, y + (i % 2 ? -1 : 1) * k * 5);
    await page.touchscreen.touchEnd();
    await settle(300);
  }
  const frames = await page.evaluate(() => window.logicgrid.stats.frames);
  const median = (k) => frames.map((f) => f[k]).sort((p, q) => p - q)[frames.length >> 1];
  const total = frames.map((f) => f[0] + f[1] + f[2]).sort((p, q) => p - q)[frames.length >> 1];
  console.log(`level-3 frames: ${frames.length} drawn; median step ${median(0).toFixed(2)} ms, draw list ` +
    `${median(1).toFixed(2)} ms, canvas replay ${median(2).toFixed(2)} ms, whole ${total.toFixed(2)} ms`);
});

test('after the first load the game starts offline', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.ready === '1', { timeout: 20000 });
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker controls the page');
  await page.setOfflineMode(true);
  try {
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === '1', { timeout: 20000 });
    assert.ok(await rect(GRID + '/MT05/C44'), 'the saved level-3 game is shown offline');
  } finally {
    await page.setOfflineMode(false);
  }
});

test('bad values in the browser storage give a fresh game, not a blank page', async () => {
  for (const bad of ['not base64 at all!', btoa('{"level": 3, "mtx": [1, 2'), btoa('\u0000\u00ff garbage')]) {
    await page.evaluate((v) => {
      for (const k of Object.keys(localStorage)) if (k.startsWith('logicgrid:')) localStorage.setItem(k, v);
    }, bad);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === '1' || window.logicgrid.error, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.logicgrid.error || ''), '');
    await settle();
    assert.ok(await firstCell(), 'a game board is shown for ' + JSON.stringify(bad));
  }
});

test('a failed download shows a message with a retry, not a frozen canvas', async () => {
  // A fresh profile: no service worker to answer from its cache.
  const context = await browser.createBrowserContext();
  try {
    const fresh = await context.newPage();
    await fresh.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
    await fresh.setRequestInterception(true);
    fresh.on('request', (r) => (r.url().endsWith('.data') ? r.respond({ status: 503, body: '' }) : r.continue()));
    await fresh.goto(origin + '/');
    await fresh.waitForFunction(() => window.logicgrid.error, { timeout: 20000 });
    const shown = await fresh.evaluate(() => ({
      status: !document.getElementById('status').hidden,
      retry: !document.getElementById('retry').hidden,
      ready: document.body.dataset.ready === '1',
    }));
    assert.deepEqual(shown, { status: true, retry: true, ready: false });
  } finally {
    await context.close();
  }
});
