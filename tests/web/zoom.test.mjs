// The expert board zoomed in headless Chromium at a phone's page (360x740, touch): two
// fingers spread to twice their distance double the cells and closed again fit the
// board; a double tap on an item label zooms in and a second one fits it again, while
// a double tap on a cell stays two taps; at device scale 1 and 2 alike (the largest
// cells are counted in CSS pixels). Run by `bash scripts/web.sh test`.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { GRID, countPixels, drawnRect, green, openGame, settle, startSite, tapDrawn } from './browser.mjs';

const UA = 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile';
const LEVEL3 = 'Main/Root/NewGame/Panel/Levels23/Level3';
// The top-left cell of the upright board, the second row's item label and a cell amid
// the first block, all in view as the board opens.
const PROBE = GRID + '/MT05/C00';
const LABEL = 'Main/Root/InGame/Rows/Viewport/Content/VT0/C1';
const CELL = GRID + '/MT05/C22';

function zoomSuite(deviceScaleFactor) {
  const phone = { width: 360, height: 740, deviceScaleFactor, isMobile: true, hasTouch: true };
  let site, page, cdp, fitted;

  const rect = (objectPath) => drawnRect(page, objectPath);

  const tap = (objectPath, wait) => tapDrawn(page, objectPath, wait);

  const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });

  // Two fingers about (x, y), level, from `from` CSS pixels apart to `to`, in steps.
  async function pinch(x, y, from, to) {
    const at = (d) => [{ x: x - d / 2, y, id: 1 }, { x: x + d / 2, y, id: 2 }];
    await touch('touchStart', [at(from)[0]]);
    await touch('touchStart', at(from));
    const steps = 10;
    for (let i = 1; i <= steps; i++) await touch('touchMove', at(from + ((to - from) * i) / steps));
    await touch('touchEnd', [at(to)[1]]);
    await touch('touchEnd', []);
    await settle();
  }

  // Two taps at a point, as quick as a finger's.
  async function doubleTap(x, y) {
    await page.touchscreen.tap(x, y);
    await page.touchscreen.tap(x, y);
    await settle();
  }

  // The widths of the cells drawn on the page, in CSS pixels.
  const cellWidths = () => page.evaluate((grid) => {
    const widths = [];
    for (let m = 1; m <= 5; m++)
      for (let i = 0; i < 25; i++) {
        const ptr = Module.ccall('web_drawn_rect', 'number', ['string'], [`${grid}/MT0${m}/C${Math.floor(i / 5)}${i % 5}`]);
        const t = Module.UTF8ToString(ptr);
        Module._free(ptr);
        if (t) widths.push(Number(t.split(' ')[2]) / devicePixelRatio);
      }
    return widths;
  }, GRID);

  describe(`at device scale ${deviceScaleFactor}`, () => {
    before(async () => {
      site = await startSite();
      page = await site.browser.newPage();
      page.on('pageerror', (e) => console.log('page error: ' + e.message));
      await page.emulate({ viewport: phone, userAgent: UA });
      await openGame(page, site.origin + '/?lang=en');
      await tap('Main/Root/HowToPlay/Page/Footer/OK', 1500);
      await tap('Main/Root/InGame/Footer/NewGame');
      await tap(LEVEL3, 1500);
      cdp = await page.createCDPSession();
      fitted = await rect(PROBE);
      assert.ok(fitted, 'the expert board is shown');
    });

    after(async () => {
      await cdp?.detach();
      await site?.close();
    });

    test('a double tap on an item label zooms in about it and another fits the board; on a cell it marks twice',
      async () => {
        // The board as it opened: the second row's label and a cell amid the first block.
        const label = await rect(LABEL);
        assert.ok(label, 'the label is drawn');
        await doubleTap(label.cx, label.cy);
        const large = await cellWidths();
        assert.ok(large.length > 0 && large.every((w) => w >= 44 && w >= 1.5 * fitted.w),
          `zoomed: ${large[0]} px, fitted ${fitted.w}`);
        // About the tap: the label stays under the finger.
        const again = await rect(LABEL);
        assert.ok(again && Math.abs(again.cy - label.cy) < again.h / 2, 'the label is still under the finger');
        await doubleTap(again.cx, again.cy);
        for (const w of await cellWidths()) assert.ok(Math.abs(w - fitted.w) <= 0.5, `fitted again: ${w} px`);

        // On a cell: exclusion then match, and no zoom.
        const cell = await rect(CELL);
        assert.ok(cell, 'the cell is drawn');
        assert.equal(await countPixels(page, CELL, green), 0);
        await doubleTap(cell.cx, cell.cy);
        for (const w of await cellWidths()) assert.ok(Math.abs(w - fitted.w) <= 0.5, 'a cell\'s double tap does not zoom');
        assert.ok(await countPixels(page, CELL, green) > 20, 'two taps drew the match mark');
      });
    test('two fingers spread to twice their distance double the cells; closed again they fit the board', async () => {
      await pinch(180, 300, 60, 120);
      const widths = await cellWidths();
      assert.ok(widths.length > 0, 'cells are drawn');
      // Every cell on the page, within a pixel or two (the lines between cells keep their width).
      for (const w of widths) assert.ok(Math.abs(w - 2 * fitted.w) <= 2, `a cell ${w} px wide, fitted ${fitted.w}`);
      await pinch(180, 300, 120, 60);
      for (const w of await cellWidths()) assert.ok(Math.abs(w - fitted.w) <= 0.5, `fitted again: ${w} px, was ${fitted.w}`);
    });

  });
}

zoomSuite(1);
zoomSuite(2);
