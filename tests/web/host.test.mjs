// The browser host at a laptop's size (1280x720, mouse and keys): a still board shows
// its clock's seconds without stepping the scene, Ctrl with the wheel or +, - and 0
// zooms the board (not the page) while the game has the pointer or the focus, the
// page's theme colour follows the game's theme, and "Share" copies a link that opens
// the puzzle. Run by `bash scripts/web.sh test`.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { GRID, drawnRect, openGame, settle, startSite } from './browser.mjs';

const laptop = { width: 1280, height: 720, deviceScaleFactor: 1 };
const CELL = GRID + '/MT01/C00';
const CLOCK = 'Main/Root/InGame/Header/Time';
const here = path.dirname(new URL(import.meta.url).pathname);

let site, origin, page;

const rect = (objectPath) => drawnRect(page, objectPath);
const webTap = (objectPath) => page.evaluate((p) => Module.ccall('web_tap', 'number', ['string'], [p]), objectPath);
// The width of a board cell on screen (the first one drawn: a zoom may scroll the
// top-left one away).
const cellWidth = () => page.evaluate((grid) => {
  for (let a = 0; a <= 5; a++)
    for (let b = 1; b <= 5; b++)
      for (let i = 0; i < 36; i++) {
        const ptr = Module.ccall('web_drawn_rect', 'number', ['string'], [`${grid}/MT${a}${b}/C${Math.floor(i / 6)}${i % 6}`]);
        const text = Module.UTF8ToString(ptr);
        Module._free(ptr);
        if (text) return Number(text.split(' ')[2]) / devicePixelRatio;
      }
  return null;
}, GRID);

async function click(objectPath, wait = 1000) {
  const r = await rect(objectPath);
  assert.ok(r, objectPath + ' is drawn');
  await page.mouse.click(r.cx, r.cy);
  await settle(wait);
}

// A keydown as the browser sends it to the focused element; whether the page kept the
// browser from acting on it.
const keydown = (key, mods, target = 'document.body') => page.evaluate((key, mods, target) => {
  const e = new KeyboardEvent('keydown', { key, ...mods, bubbles: true, cancelable: true });
  // eslint-disable-next-line no-eval
  (0, eval)(target).dispatchEvent(e);
  return e.defaultPrevented;
}, key, mods, target);

// A wheel over the canvas at (x, y) CSS pixels; whether the page kept it from the browser.
const wheel = (x, y, deltaY, mods = {}) => page.evaluate((x, y, deltaY, mods) => {
  const e = new WheelEvent('wheel', { clientX: x, clientY: y, deltaY, deltaMode: 0, ...mods, bubbles: true, cancelable: true });
  document.getElementById('game').dispatchEvent(e);
  return e.defaultPrevented;
}, x, y, deltaY, mods);

before(async () => {
  site = await startSite();
  origin = site.origin;
  await site.browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write',
    'clipboard-sanitized-write']);
  page = await site.browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.setViewport(laptop);
  await openGame(page, origin + '/?lang=en');
  await click('Main/Root/HowToPlay/Page/Footer/OK', 1500);
  assert.ok(await rect(CELL), 'the board is shown');
});

after(async () => {
  await site?.close();
});

test('a still board shows its clock\'s seconds without stepping the whole scene', async () => {
  await page.mouse.move(5, 5); // nothing hovers
  await settle(1500);
  const clip = await rect(CLOCK);
  const shot = () => page.screenshot({ clip: { x: clip.x, y: clip.y, width: clip.w, height: clip.h } });
  const counts = () => page.evaluate(() => [Module._web_steps(), window.logicgrid.stats.drawn]);
  const shot0 = await shot();
  const [steps0, drawn0] = await counts();
  await settle(5000);
  const [steps1, drawn1] = await counts();
  console.log(`idle 5 s: ${steps1 - steps0} engine steps, ${drawn1 - drawn0} frames drawn`);
  assert.ok(drawn1 - drawn0 >= 4, `${drawn1 - drawn0} frames drawn in 5 s: the clock stopped`);
  assert.notDeepEqual(await shot(), shot0, 'the clock shows a later time');
  // One step in ten seconds (and the frame after it) at most: the seconds between are
  // the clock's text alone.
  assert.ok(steps1 - steps0 <= 2, `${steps1 - steps0} steps in 5 idle seconds`);
});

test('Ctrl with the wheel or a touchpad\'s pinch zooms the board about the pointer, not the page', async () => {
  // The expert board, whose fitted cells can grow at this size.
  await click('Main/Root/InGame/Footer/NewGame');
  await click('Main/Root/NewGame/Panel/Levels23/Level3', 1500);
  const fitted = await cellWidth();
  const c = await rect(CELL);
  assert.equal(await wheel(c.cx, c.cy, -100, { ctrlKey: true }), true, 'the browser does not zoom the page');
  await settle(400);
  const notch = await cellWidth();
  assert.ok(notch > fitted * 1.1, `a notch toward the player grew the cells from ${fitted} to ${notch}`);
  // A touchpad's pinch comes as small wheels with ctrlKey set but no Ctrl held, each
  // -100 times the log of the fingers' change of scale: the board follows the fingers.
  await wheel(c.cx, c.cy, -10, { ctrlKey: true });
  await settle(400);
  const pinchStep = (await cellWidth()) / notch;
  assert.ok(Math.abs(pinchStep - Math.exp(0.1)) < 0.01, `a pinch by ${Math.exp(0.1).toFixed(3)} zoomed by ${pinchStep}`);
  // The same wheel with Ctrl really held is a mouse's: 1.15 a notch of 100, as on the desktop.
  await page.keyboard.down('Control');
  const held = await cellWidth();
  await wheel(c.cx, c.cy, -10, { ctrlKey: true });
  await settle(400);
  const wheelStep = (await cellWidth()) / held;
  await page.keyboard.up('Control');
  assert.ok(Math.abs(wheelStep - Math.pow(1.15, 0.1)) < 0.005, `a tenth of a notch zoomed by ${wheelStep}`);
  for (let i = 0; i < 5; i++) await wheel(c.cx, c.cy, -10, { ctrlKey: true });
  await settle(400);
  const pinched = await cellWidth();
  assert.ok(pinched > notch * 1.3, `the pinch grew the cells from ${notch} to ${pinched}`);
  await wheel(c.cx, c.cy, 100, { ctrlKey: true });
  await settle(400);
  assert.ok(await cellWidth() < pinched, 'a notch away shrinks them');
  // Without Ctrl the wheel scrolls, as before: no zoom.
  const before = await cellWidth();
  await wheel(c.cx, c.cy, -100);
  await settle(400);
  assert.equal(await cellWidth(), before, 'a plain wheel does not zoom');
  assert.equal(await keydown('0', { ctrlKey: true }), true);
  await settle(400);
  assert.equal(await cellWidth(), fitted, 'Ctrl+0 fits the board again');
});

test('Ctrl with +, - and 0 zooms the board while the game has the pointer or the focus', async () => {
  const fitted = await cellWidth();
  const c = await rect(CELL);
  await page.mouse.move(c.cx, c.cy);
  await page.keyboard.down('Control');
  await page.keyboard.press('Equal');
  await page.keyboard.up('Control');
  await settle(400);
  const bigger = await cellWidth();
  assert.ok(bigger > fitted * 1.1, `Ctrl+= grew the cells from ${fitted} to ${bigger}`);
  // "+" (Shift+= on most layouts, or the keypad's) and "-", as the page hands them over.
  assert.equal(await keydown('+', { ctrlKey: true, shiftKey: true }), true);
  await settle(400);
  const biggest = await cellWidth();
  assert.ok(biggest > bigger, `Ctrl++ grew them from ${bigger} to ${biggest}`);
  assert.equal(await keydown('-', { ctrlKey: true }), true);
  await settle(400);
  assert.ok(await cellWidth() < biggest, 'Ctrl+- shrinks them');
  assert.equal(await keydown('0', { ctrlKey: true }), true);
  await settle(400);
  assert.equal(await cellWidth(), fitted, 'Ctrl+0 fits the board again');

  // The pointer gone and the focus on another control of the page: the browser's own
  // page zoom, and the board stays as it is.
  await page.mouse.move(c.cx, c.cy);
  await page.evaluate(() => {
    document.getElementById('game').dispatchEvent(new PointerEvent('pointerleave', { pointerType: 'mouse' }));
    const b = document.createElement('button');
    b.id = 'elsewhere';
    b.textContent = 'elsewhere';
    document.body.appendChild(b);
    b.focus();
  });
  for (const key of ['=', '+', '-', '0'])
    assert.equal(await keydown(key, { ctrlKey: true }, 'document.getElementById("elsewhere")'), false, 'Ctrl+' + key);
  await settle(400);
  assert.equal(await cellWidth(), fitted, 'the board did not zoom');
  await page.evaluate(() => document.getElementById('elsewhere').remove());
});

test('the page\'s theme colour follows the game\'s theme', async () => {
  const palette = JSON.parse(fs.readFileSync(path.join(here, '../../resources/Data/Themes/Palette.json'), 'utf8'));
  const backgrounds = palette.colors.Background.map((c) => c.toUpperCase());
  const themeColor = () => page.evaluate(() => document.querySelector('meta[name="theme-color"]').content.toUpperCase());
  // The game starts in its first theme; each tap on the theme control goes to the next.
  assert.equal(await themeColor(), backgrounds[0]);
  for (let i = 1; i <= backgrounds.length; i++) {
    assert.equal(await webTap('Main/Root/InGame/Corner/Theme'), 1);
    await settle(600);
    assert.equal(await themeColor(), backgrounds[i % backgrounds.length], 'after ' + i + ' taps');
  }
});

test('"Share" copies a link to the puzzle (no Web Share here), and the link opens that puzzle', async () => {
  // Chromium on Linux has no share sheet: the page copies the link and says so.
  assert.equal(await page.evaluate(() => typeof navigator.share), 'undefined');
  const record = () => page.evaluate(() => {
    const r = JSON.parse(atob(localStorage.getItem('logicgrid:file:continue')));
    return JSON.stringify({ level: r.level, mtx: r.mtx, clue: r.clue });
  });
  const puzzle = await record();
  await page.evaluate(() => navigator.clipboard.writeText('nothing yet'));
  await click('Main/Root/InGame/Footer/NewGame');
  const share = await rect('Main/Root/NewGame/Panel/Daily/Share');
  assert.ok(share, 'the menu offers Share');
  await page.mouse.click(share.cx, share.cy);
  await settle(1000);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(link, new RegExp('^' + origin + '/\\?code=[0-9]-[2-9A-HJ-NP-Z]{8}$'));
  assert.equal(await page.evaluate(() => document.getElementById('toast')?.textContent), 'Link copied');
  assert.equal(await rect('Main/Root/NewGame/Panel/Daily/Share'), null, 'the menu closed');

  // The link opens the same puzzle (over the game in progress, after asking).
  await openGame(page, link);
  await page.waitForFunction(() => Module.ccall('web_shown', 'number', ['string'], ['Main/Root/EnterCode']) === 1,
    { polling: 100, timeout: 5000 });
  await settle(800);
  await click('Main/Root/EnterCode/Panel/Play', 1500);
  assert.equal(await rect('Main/Root/EnterCode/Panel/Play'), null, 'Play closed the dialog');
  assert.equal(await record(), puzzle, 'the link opened the puzzle it was shared from');
});

test('how to play from the game\'s menu offers no "More games" where the build has no web address for it', async () => {
  // The build's address is the store's market: placeholder, which a browser cannot open.
  const build = JSON.parse(fs.readFileSync(path.join(here, '../../resources/Data/build.json'), 'utf8'));
  assert.doesNotMatch(build.moreGamesUrl, /^https?:/);
  await click('Main/Root/InGame/Footer/Menu');
  assert.ok(await rect('Main/Root/HowToPlay/Page/Footer/OK'), 'how to play is open');
  assert.equal(await page.evaluate(() => Module.ccall('web_shown', 'number', ['string'],
    ['Main/Root/HowToPlay/Page/Footer/MoreGames'])), 0);
  await click('Main/Root/HowToPlay/Page/Footer/OK');
});
