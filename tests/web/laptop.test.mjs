// The browser build played by keys in headless Chromium at a laptop's viewport
// (1280x720, mouse, no touch): the keys, hovering and the right button play the board as
// on the desktop, and the page keeps the browser from acting only on the keys the game
// takes. Run with the phone
// test by `bash scripts/web.sh test`. With LOGICGRID_WEB_SHOTS=DIR the board with the
// keyboard's ring is saved there as laptop_keys.png.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import path from 'node:path';
import { GRID, countPixels, drawnRect, green, openGame, red, settle, startSite } from './browser.mjs';

let site, page;

// The cell the keyboard's ring is drawn on, with its rectangle; null when no ring shows.
const ringCell = () => page.evaluate((grid) => {
  for (let a = 0; a <= 5; a++)
    for (let b = 1; b <= 5; b++)
      for (let i = 0; i < 25; i++) {
        const cell = `${grid}/MT${a}${b}/C${Math.floor(i / 5)}${i % 5}`;
        const ptr = Module.ccall('web_drawn_rect', 'number', ['string'], [cell + '/Cursor/Edge']);
        const ring = Module.UTF8ToString(ptr);
        Module._free(ptr);
        if (ring) return cell;
      }
  return null;
}, GRID);

async function press(key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
  await settle(250);
}

// A key held down: the first press, then repeats a frame or more apart, as a held key
// sends them.
async function hold(key, repeats) {
  for (let i = 0; i <= repeats; i++) {
    await page.keyboard.down(key);
    await settle(60);
  }
  await page.keyboard.up(key);
  await settle(250);
}

before(async () => {
  site = await startSite();
  page = await site.browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
});

after(async () => {
  await site?.close();
});

test('keys and the mouse play the board; the browser keeps its shortcuts and the page its text fields', async () => {
  await openGame(page, site.origin + '/?lang=en');
  // Every keydown as the page left it: the key and whether the game took it.
  await page.evaluate(() => {
    window.keyLog = [];
    window.addEventListener('keydown', (e) => window.keyLog.push([e.key, e.defaultPrevented]));
  });
  const taken = async () => {
    const log = await page.evaluate(() => window.keyLog.splice(0));
    const name = (key) => (key === ' ' ? 'Space' : key);
    return log.map(([key, prevented]) => (prevented ? name(key) : '(' + name(key) + ')')).join(' ');
  };

  assert.ok(await drawnRect(page, 'Main/Root/HowToPlay/Page/Footer/OK'), 'how-to-play is shown');
  await press('Escape');
  await settle(300);
  assert.equal(await drawnRect(page, 'Main/Root/HowToPlay/Page/Footer/OK'), null, 'Escape closed how-to-play');
  assert.equal(await ringCell(), null, 'no ring before a key');

  await press('ArrowRight');
  const cell = await ringCell();
  assert.match(cell || '', /\/C01$/, 'the ring went one cell right of the top-left one');
  assert.equal(await countPixels(page, cell, red), 0);
  await press('x');
  assert.ok(await countPixels(page, cell, red) > 20, 'x marks an exclusion');
  await press('z', 'Control');
  await settle(300);
  assert.equal(await countPixels(page, cell, red), 0, 'Ctrl+Z undid it');
  await press(' ');
  assert.ok(await countPixels(page, cell, red) > 20, 'Space marks an exclusion');
  await press('Backspace');
  assert.equal(await countPixels(page, cell, red), 0, 'Backspace cleared it');
  assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0], 'the page did not scroll');
  assert.equal(await taken(), 'Escape ArrowRight x (Control) z Space Backspace');

  // A text field of the page keeps its keys.
  await page.evaluate(() => {
    const input = document.body.appendChild(document.createElement('input'));
    input.id = 'field';
    input.focus();
  });
  await press('x');
  await press(' ');
  assert.equal(await page.evaluate(() => document.getElementById('field').value), 'x ');
  assert.equal(await countPixels(page, cell, red), 0, 'keys typed into the field do not play');
  await page.evaluate(() => document.getElementById('field').remove());
  assert.equal(await taken(), '(x) (Space)');

  // Held keys: arrows repeat, a mark does not toggle back and forth.
  await hold('x', 2);
  assert.ok(await countPixels(page, cell, red) > 20, 'a held x marks once');
  await hold('ArrowDown', 2);
  const below = await ringCell();
  const [a, b] = [await drawnRect(page, cell), await drawnRect(page, below)];
  assert.ok(b.y - a.y > 2.5 * a.h && Math.abs(b.x - a.x) < 1, `a held Down ran three cells down (${cell} -> ${below})`);
  if (process.env.LOGICGRID_WEB_SHOTS) await page.screenshot({ path: path.join(process.env.LOGICGRID_WEB_SHOTS, 'laptop_keys.png') });

  // Tab moves to the clue list and back, and the page's focus stays.
  const focus = () => page.evaluate(() => document.activeElement && document.activeElement.tagName);
  const before = await focus();
  await press('Tab');
  assert.equal(await ringCell(), null, 'Tab took the ring to the clues');
  await press('Tab');
  assert.equal(await ringCell(), below, 'and back');
  assert.equal(await focus(), before, 'the focus stayed in the game');
  // "?" comes with Shift; Escape closes its card.
  await press('?', 'Shift');
  await settle(300);
  assert.ok(await drawnRect(page, 'Main/Root/CommonDialog/Panel/OK'), 'the key card shows');
  await press('Escape');
  await settle(300);
  assert.equal(await drawnRect(page, 'Main/Root/CommonDialog/Panel/OK'), null, 'Escape closed it');
  assert.equal(await taken(), 'x x x ArrowDown ArrowDown ArrowDown Tab Tab (Shift) ? Escape');

  // The mouse: hovering highlights the cell's row, the right button marks and clears.
  const spot = cell.replace(/C01$/, 'C22'), r = await drawnRect(page, spot);
  assert.equal(await drawnRect(page, spot + '/Hover'), null);
  await page.mouse.move(r.cx, r.cy);
  await settle(250);
  assert.ok(await drawnRect(page, spot + '/Hover'), 'the pointed cell is highlighted');
  assert.ok(await drawnRect(page, spot.replace(/C22$/, 'C20') + '/Hover'), 'and its row');
  await page.mouse.click(r.cx, r.cy, { button: 'right' });
  await settle(300);
  assert.ok(await countPixels(page, spot, red) > 20, 'a right-click marks an exclusion');
  await page.mouse.click(r.cx, r.cy, { button: 'right' });
  await settle(300);
  assert.deepEqual([await countPixels(page, spot, red), await countPixels(page, spot, green)], [0, 0],
    'another clears it (a left tap would go on to a match)');

  // The browser's own shortcuts pass; a key the game plays by, sent the same way, is taken.
  const prevented = await page.evaluate(() => [
    ['r', { ctrlKey: true }], ['l', { ctrlKey: true }], ['F5', {}], ['F12', {}], ['I', { ctrlKey: true, shiftKey: true }],
    ['ArrowLeft', { altKey: true }], ['t', { ctrlKey: true }], ['r', {}], ['ArrowUp', {}],
  ].map(([key, mods]) => {
    const e = new KeyboardEvent('keydown', { key, ...mods, bubbles: true, cancelable: true });
    document.body.dispatchEvent(e);
    return e.defaultPrevented;
  }));
  assert.deepEqual(prevented, [false, false, false, false, false, false, false, false, true]);
});

test('a still board sleeps between the clock\'s seconds, and the clock keeps time', async () => {
  // The board from the test before, nothing moving: the engine steps about twice a
  // second (the clock's tick and the frame that finds nothing more) instead of every frame, and the clock's shown seconds still follow the
  // wall clock (the skipped time is stepped, not lost).
  const clockShot = async () => {
    const r = await drawnRect(page, 'Main/Root/InGame/Header/Time');
    assert.ok(r, 'the clock is drawn');
    return page.screenshot({ type: 'png', clip: { x: r.x, y: r.y, width: r.w, height: r.h } });
  };
  await page.mouse.move(5, 5);  // off the board: nothing hovers
  await settle(1200);
  const [steps0, shot0, t0] = [await page.evaluate(() => Module._web_steps()), await clockShot(), Date.now()];
  await settle(3000);
  const [steps1, shot1, t1] = [await page.evaluate(() => Module._web_steps()), await clockShot(), Date.now()];
  const seconds = (t1 - t0) / 1000;
  assert.ok(steps1 - steps0 <= 4 * seconds, `${steps1 - steps0} steps in ${seconds.toFixed(1)} s (60 a second if never quiet)`);
  assert.ok(!shot0.equals(shot1), 'the clock moved on');
  // The play time the game saves when the page is hidden, before and after a quiet spell.
  const playTime = () => page.evaluate(() => {
    Module._web_pause(1);
    const record = JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/continue')));
    Module._web_pause(0);
    return record.time;
  });
  const before = await playTime();
  const t2 = Date.now();
  await settle(3000);
  const counted = (await playTime()) - before, wall = (Date.now() - t2) / 1000;
  assert.ok(counted > wall - 0.5 && counted < wall + 0.5, `the game counted ${counted.toFixed(2)} s of ${wall.toFixed(2)} s`);
});

test('menus play by keys, and a pasted code brings its puzzle back', async () => {
  const copies = async () => {
    await page.evaluate(() => {
      window.copied = [];
      Object.defineProperty(navigator, 'clipboard', {
        configurable: true,
        value: { writeText: (t) => { window.copied.push(t); return Promise.resolve(); } },
      });
      Module.ccall('web_tap', 'number', ['string'], ['Main/Root/InGame/Header/Info']);
    });
    await settle(300);
    const copied = await page.evaluate(() => window.copied);
    assert.equal(copied.length, 1, 'the puzzle code was copied');
    return copied[0];
  };
  const ringed = (button) => drawnRect(page, button + '/KeyRing');
  const first = await copies();

  await press('n');
  await settle(500);
  const level0 = 'Main/Root/NewGame/Panel/Levels01/Level0';
  assert.ok(await drawnRect(page, level0), 'N opened the new-game menu');
  assert.equal(await ringed(level0), null, 'no ring before a key');
  await press('Tab');
  assert.ok(await ringed(level0), 'Tab rings the level being played');
  await press('Enter');
  await settle(800);
  const second = await copies();
  assert.notEqual(second, first, 'Enter started a new puzzle');

  await press('n');
  await settle(500);
  // Down through the rows of levels (two to a row) to the daily row, then right.
  for (const key of ['Tab', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowRight']) await press(key);
  assert.ok(await ringed('Main/Root/NewGame/Panel/Daily/EnterCode'), 'the arrows reach "Enter a code"');
  await press('Space');
  await settle(500);
  assert.ok(await drawnRect(page, 'Main/Root/EnterCode/Panel/Play'), 'Space opened it');
  // Ctrl+V is the browser's: its paste event brings the text to the game.
  const prevented = await page.evaluate(() => {
    const e = new KeyboardEvent('keydown', { key: 'v', ctrlKey: true, bubbles: true, cancelable: true });
    document.body.dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert.equal(prevented, false, 'the page leaves Ctrl+V to the browser');
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.body.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, first);
  await settle(300);
  await press('Enter');
  await settle(800);
  assert.equal(await drawnRect(page, 'Main/Root/EnterCode/Panel/Play'), null, 'the code was played');
  assert.equal(await copies(), first, 'the pasted code brought the first puzzle back');
});

test('the right button held and dragged marks every cell it crosses', async () => {
  const cells = [0, 1, 2, 3].map((c) => `${GRID}/MT01/C1${c}`);
  const rects = [];
  for (const cell of cells) {
    const r = await drawnRect(page, cell);
    assert.ok(r, cell + ' is drawn');
    assert.equal(await countPixels(page, cell, red), 0, cell + ' starts empty');
    rects.push(r);
  }
  const centre = (r) => [r.x + r.w / 2, r.y + r.h / 2];
  await page.mouse.move(...centre(rects[0]));
  await page.mouse.down({ button: 'right' });
  const [x0, y0] = centre(rects[0]), [x1, y1] = centre(rects[3]);
  for (let i = 1; i <= 6; i++) {
    await page.mouse.move(x0 + ((x1 - x0) * i) / 6, y0 + ((y1 - y0) * i) / 6);
    await settle(40);
  }
  await page.mouse.up({ button: 'right' });
  await settle(400);
  for (const cell of cells) assert.ok((await countPixels(page, cell, red)) > 20, cell + ' got an exclusion');
  // Let go, moving back marks nothing more.
  const below = `${GRID}/MT01/C20`;
  await page.mouse.move(...centre(await drawnRect(page, below)));
  await settle(300);
  assert.equal(await countPixels(page, below, red), 0);
});
