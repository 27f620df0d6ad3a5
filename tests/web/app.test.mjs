// The browser build as a phone app, in headless Chromium at 360x740 with touch: asleep
// while nothing changes, moves kept without the page being hidden, back leaving the
// board, a link's code. Run by `bash scripts/web.sh test`.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { GRID, countPixels, decodePng, drawnRect, green, openGame, red, settle, startSite, tapDrawn } from './browser.mjs';

const phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const UA = 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile';
const CLOCK = 'Main/Root/InGame/Header/Time';
const MENU_ITEM = 'Main/Root/NewGame/Panel/Levels23/Level3';

const here = path.dirname(new URL(import.meta.url).pathname);
const cli = process.env.LOGICGRID_WASM_CLI || path.join(here, '../../build-web/bin/logicgrid-cli.js');

let site, origin, page;

const rect = (objectPath) => drawnRect(page, objectPath);

const tap = (objectPath, wait) => tapDrawn(page, objectPath, wait);

// The stored game as the page's storage holds it (the record's JSON text), or null.
const stored = () => page.evaluate(() => {
  const v = localStorage.getItem('logicgrid:file:continue');
  return v === null ? null : atob(v);
});

before(async () => {
  site = await startSite();
  origin = site.origin;
  page = await site.browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.emulate({ viewport: phone, userAgent: UA });
  // Every animation-frame callback the page gets, counted.
  await page.evaluateOnNewDocument(() => {
    const ask = window.requestAnimationFrame.bind(window);
    window.frameCallbacks = 0;
    window.requestAnimationFrame = (cb) => ask((t) => { window.frameCallbacks++; cb(t); });
  });
  await openGame(page, origin + '/?lang=en');
  await tap('Main/Root/HowToPlay/Page/Footer/OK', 1500);
  assert.ok(await rect(GRID + '/MT01/C30'), 'the board is shown');
});

after(async () => {
  await site?.close();
});

test('asleep when idle: few animation frames, yet a tap and the clock answer at once', async () => {
  const clip = await rect(CLOCK);
  assert.ok(clip, 'the clock is drawn');
  const clockShot = () => page.screenshot({ clip: { x: clip.x, y: clip.y, width: clip.w, height: clip.h } });
  const count = () => page.evaluate(() => [window.frameCallbacks, window.logicgrid.stats.drawn]);
  const shot0 = await clockShot();
  const [calls0, drawn0] = await count();
  await settle(5000);
  const [calls1, drawn1] = await count();
  console.log(`idle 5 s: ${calls1 - calls0} animation-frame callbacks, ${drawn1 - drawn0} frames drawn`);
  assert.ok(calls1 - calls0 <= 30, `${calls1 - calls0} animation-frame callbacks in 5 idle seconds`);
  // The clock's seconds are drawn all the same.
  assert.ok(drawn1 - drawn0 >= 3, `${drawn1 - drawn0} frames drawn in 5 s: the clock stopped`);
  assert.notDeepEqual(await clockShot(), shot0, 'the clock shows a later time');

  // A tap on the sleeping page is drawn in the next frames, not at the next second.
  const cell = GRID + '/MT01/C30';
  assert.equal(await countPixels(page, cell, red), 0);
  const r = await rect(cell);
  const drawnBefore = (await count())[1];
  const t0 = Date.now();
  await page.touchscreen.tap(r.cx, r.cy);
  await page.waitForFunction((n) => window.logicgrid.stats.drawn > n, { polling: 10, timeout: 2000 }, drawnBefore);
  const answered = Date.now() - t0;
  console.log(`a tap on the idle page drawn after ${answered} ms`);
  assert.ok(answered < 400, `the tap was drawn ${answered} ms later`);
  await settle(500);
  assert.ok(await countPixels(page, cell, red) > 20, 'the tap marked the cell');
});

test('a frame that changes a few things redraws only their region, to the pixels of a whole redraw', async () => {
  // The clock's second changes one text: the frame redraws the region it was and is in.
  // Right after a tick (the next is a second away), a whole redraw must not change a
  // pixel of what the region's redraw left.
  const shot = async () => decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const drawn = () => page.evaluate(() => window.logicgrid.stats.drawn);
  const drawnAfter = (n) => page.waitForFunction((k) => window.logicgrid.stats.drawn > k, { polling: 10, timeout: 3000 }, n);
  for (let round = 0; round < 2; round++) {
    await drawnAfter(await drawn());
    const parts = await shot();
    // The page's redraw: the next frame is drawn whole.
    const n = await page.evaluate(() => { Module._web_redraw(); return window.logicgrid.stats.drawn; });
    await drawnAfter(n);
    const whole = await shot();
    let differ = 0;
    for (let y = 0; y < whole.height; y++)
      for (let x = 0; x < whole.width; x++) {
        const a = parts.pixel(x, y), b = whole.pixel(x, y);
        if (a[0] !== b[0] || a[1] !== b[1] || a[2] !== b[2]) differ++;
      }
    assert.equal(differ, 0, `${differ} pixels differ between the region's redraw and a whole one`);
  }
});

test('a move is in storage 2 s later without hiding the page', async () => {
  const before = await stored();
  const cell = GRID + '/MT02/C31';
  await tap(cell, 0);
  await settle(2000);
  const after = await stored();
  assert.ok(after && after.includes('"mtx"'), 'the game is stored');
  assert.notEqual(after, before, 'the move reached the storage');
  // What was stored is what a new start plays: a second page of the same storage.
  const second = await site.browser.newPage();
  try {
    await second.emulate({ viewport: phone, userAgent: UA });
    await openGame(second, origin + '/?lang=en');
    assert.ok(await countPixels(second, cell, red) > 20, 'the stored game has the move');
    assert.ok(await countPixels(second, GRID + '/MT01/C30', red) > 20, 'and the one before it');
  } finally {
    await second.close();
  }
});

test('back twice from the bare board leaves it; back from a menu opened otherwise closes it', async () => {
  const before = origin + '/manifest.webmanifest';
  await page.goto(before);
  await openGame(page, origin + '/?lang=en');
  assert.ok(await rect(GRID + '/MT01/C30'), 'the bare board');

  // The menu opened by a tap: back closes it and stays.
  await tap('Main/Root/InGame/Footer/NewGame');
  assert.ok(await rect(MENU_ITEM), 'the new-game menu is open');
  await page.goBack();
  await settle(800);
  assert.equal(await rect(MENU_ITEM), null, 'back closed it');
  assert.ok(page.url().startsWith(origin + '/?'), 'and the game stays');

  // Back opens the menu; closed by a tap, the next back opens it again.
  await page.goBack();
  await settle(800);
  assert.ok(await rect(MENU_ITEM), 'back on the board opened the menu');
  // The × is drawn inside a larger, transparent target: tap where it shows.
  await tap('Main/Root/NewGame/Panel/Close/Icon', 1000);
  assert.equal(await rect(MENU_ITEM), null, 'a tap closed it');
  await page.goBack();
  await settle(800);
  assert.ok(await rect(MENU_ITEM), 'back opened the menu again');
  assert.ok(page.url().startsWith(origin + '/?'));

  // Back from the menu that back opened leaves the game.
  await page.goBack();
  await settle(500);
  assert.equal(page.url(), before, 'the second back left the game');
});

test('a link\'s code opens exactly the puzzle the tool generates for it, after asking', {
  skip: !fs.existsSync(cli) && 'no puzzle tool built for node (scripts/web.sh test builds it)',
}, async () => {
  const record = (text) => {
    const r = JSON.parse(text);
    return { level: r.level, mtx: r.mtx, clue: r.clue };
  };
  for (const [link, code] of [['?lang=en&code=2-222224F4', '2-222224F4'], ['?lang=en#code=1-2222227P', '1-2222227P']]) {
    await openGame(page, origin + '/' + link);
    // Over the game in progress the code dialog asks, with the code typed in.
    await page.waitForFunction(() => Module.ccall('web_shown', 'number', ['string'], ['Main/Root/EnterCode']) === 1,
      { polling: 100, timeout: 5000 });
    await settle(800);
    assert.ok(!page.url().includes('code='), 'the code leaves the address: a reload does not ask again');
    await tap('Main/Root/EnterCode/Panel/Play', 1500);
    assert.equal(await rect('Main/Root/EnterCode/Panel/Play'), null, 'Play closed the dialog');
    const generated = execFileSync('node', ['--no-experimental-fetch', cli, 'generate', '--code', code], { encoding: 'utf8' });
    const kept = await stored();
    assert.ok(kept, 'the new game is stored');
    assert.deepEqual(record(kept), record(generated), link + ' opened ' + code);
  }
});

const noteShown = (p) => p.evaluate(() => {
  const box = document.getElementById('note');
  return box.hidden ? null : box.dataset.kind;
});

test('a second tab on the same game says so and does not write', async () => {
  await openGame(page, origin + '/?lang=en');
  assert.equal(await noteShown(page), null, 'the first tab keeps the game');
  const second = await site.browser.newPage();
  try {
    await second.emulate({ viewport: phone, userAgent: UA });
    await openGame(second, origin + '/?lang=en');
    assert.equal(await noteShown(second), 'tab', 'the second tab shows the note');
    const kept = await stored();
    const cell = await drawnRect(second, GRID + '/MT01/C00');
    await second.touchscreen.tap(cell.cx, cell.cy);
    await settle(1500);
    // Hidden, it would save at once: not this one.
    await second.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.equal(await stored(), kept, 'the second tab wrote nothing');
    // The first one still keeps its moves.
    await page.bringToFront();
    await settle(500);
    await tap(GRID + '/MT01/C10', 1500);
    assert.notEqual(await stored(), kept, 'the first tab still writes');
  } finally {
    await second.close();
  }
});

test('full storage: one note, and the game plays on', async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const p = await context.newPage();
    await p.emulate({ viewport: phone, userAgent: UA });
    await p.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await openGame(p, origin + '/?lang=en');
    const ok = await drawnRect(p, 'Main/Root/HowToPlay/Page/Footer/OK');
    await p.touchscreen.tap(ok.cx, ok.cy);
    await settle(1500);
    const cell = await drawnRect(p, GRID + '/MT01/C30');
    await p.touchscreen.tap(cell.cx, cell.cy);
    await settle(1500);
    assert.equal(await noteShown(p), 'full', 'the note says the storage is full');
    await p.click('#note-ok');
    await p.touchscreen.tap(cell.cx, cell.cy);
    await settle(1500);
    assert.equal(await noteShown(p), null, 'said once');
    assert.ok(await countPixels(p, GRID + '/MT01/C30', green) > 20, 'the game played on: a second tap made the match');
  } finally {
    await context.close();
  }
});

test('copying the code falls back to the copy command where the clipboard refuses', async () => {
  await page.bringToFront();
  await openGame(page, origin + '/?lang=en');
  await page.evaluate(() => {
    window.copied = [];
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: () => Promise.reject(new DOMException('refused', 'NotAllowedError')) },
    });
    document.execCommand = (command) => {
      window.copied.push([command, document.activeElement && document.activeElement.value]);
      return true;
    };
  });
  await tap('Main/Root/InGame/Header/Info');
  const copied = await page.evaluate(() => window.copied);
  assert.equal(copied.length, 1);
  assert.equal(copied[0][0], 'copy');
  assert.match(copied[0][1], /^[0-3]-[2-9A-HJ-NP-Z]{8}$/, 'the code was selected and copied');
});

test('two fingers reach the game as two pointers: a pinch, not a tap', async () => {
  const cdp = await page.createCDPSession();
  // A cell well inside the screen.
  const blank = await page.evaluate((grid, width) => {
    for (let m = 1; m <= 5; m++)
      for (let i = 0; i < 25; i++) {
        const p = `${grid}/MT0${m}/C${Math.floor(i / 5)}${i % 5}`;
        const ptr = Module.ccall('web_drawn_rect', 'number', ['string'], [p]);
        const t = Module.UTF8ToString(ptr);
        Module._free(ptr);
        if (!t) continue;
        const [x, y, w, h] = t.split(' ').map((v) => Number(v) / devicePixelRatio);
        if (x > 40 && x + w < width - 40 && y > 150 && y + h < 500) return p;
      }
    return null;
  }, GRID, phone.width);
  assert.ok(blank, 'a cell inside the screen');
  const cell = blank;
  const r = await rect(cell);
  const before = await countPixels(page, cell, red) + await countPixels(page, cell, green);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const a = { x: r.cx, y: r.cy, id: 1 }, b = { x: r.cx - 60, y: r.cy + 120, id: 2 };
  await touch('touchStart', [a]);
  await touch('touchStart', [a, b]);
  await touch('touchMove', [a, { ...b, y: b.y + 20 }]);
  await touch('touchEnd', [a]);
  await touch('touchEnd', []);
  await settle(700);
  const after = await countPixels(page, cell, red) + await countPixels(page, cell, green);
  assert.equal(after, before, 'the first finger\'s press became a pinch: the cell is unchanged');
  // One finger alone still taps.
  await touch('touchStart', [a]);
  await touch('touchEnd', []);
  await settle(700);
  assert.notEqual(await countPixels(page, cell, red) + await countPixels(page, cell, green), before, 'a tap marks it');
  await cdp.detach();
});
