// The page as axe-core audits it in headless Chromium on a phone (390x844, touch): no
// violation of any rule axe runs by default (WCAG A and AA and its best practices), with
// the first start's how-to-play open, with a game on the board, with the new-game menu
// over it, and on the loader's message when the build cannot be fetched. A violation
// fails with axe's own account of it. The page's largest paint is its title. Run by `bash scripts/web.sh test`.
import assert from 'node:assert/strict';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { openGame, settle, startSite } from './browser.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const axe = createRequire(path.join(here, '../../web/package.json'))('axe-core');
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const UA = 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile';

let site;

before(async () => {
  site = await startSite();
});

after(async () => {
  await site?.close();
});

// axe's violations on the page as it is now, one line per failing element.
async function violations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(axe.source);
  const found = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] }))
    .violations.map((v) => ({ id: v.id, nodes: v.nodes.map((n) => n.target.join(' ') + ': ' + n.failureSummary) })));
  return found.flatMap((v) => v.nodes.map((n) => v.id + ' at ' + n));
}

// The dialogs the page's mirror shows now, by name.
const dialogs = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#a11y [role=dialog]')].map((d) => d.getAttribute('aria-label') || ''));

test('no violation on the first start, the board and a menu over it', async () => {
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.emulate({ viewport: phone, userAgent: UA });
    await openGame(page, site.origin + '/?lang=en');
    assert.deepEqual(await dialogs(page), ['How to play'], 'a first start opens how to play');
    // The page's largest paint is its title, painted before the game took over (a
    // canvas is no candidate, and a loading text hidden before it was drawn would leave
    // the page without one).
    const largest = await page.evaluate(() => new Promise((resolve) => {
      new PerformanceObserver((list) => resolve(list.getEntries().map((e) => e.element?.id || '?')))
        .observe({ type: 'largest-contentful-paint', buffered: true });
      setTimeout(() => resolve([]), 1000);
    }));
    assert.deepEqual(largest, ['title'], 'the title is the largest paint');
    assert.deepEqual(await violations(page), [], 'how to play');

    await page.keyboard.press('Enter');
    await settle(900);
    assert.deepEqual(await dialogs(page), [], 'the board is on top');
    assert.ok(await page.evaluate(() => !!document.querySelector('#a11y [role=grid] [role=gridcell]')), 'a board');
    assert.deepEqual(await violations(page), [], 'the board');

    await page.keyboard.press('n');
    await settle(900);
    assert.equal((await dialogs(page)).length, 1, 'the new-game menu is a dialog');
    assert.deepEqual(await violations(page), [], 'the new-game menu');
    // The title screen is gone, and the page may be zoomed again.
    assert.equal(await page.evaluate(() => document.getElementById('splash').hidden), true);
    assert.doesNotMatch(await page.evaluate(() => document.querySelector('meta[name=viewport]').content),
      /user-scalable\s*=\s*no|maximum-scale/);
  } finally {
    await context.close();
  }
});

test('no violation on the message of a build that cannot be fetched', async () => {
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  try {
    await page.emulate({ viewport: phone, userAgent: UA });
    await page.setRequestInterception(true);
    page.on('request', (r) => (r.url().endsWith('.data') ? r.respond({ status: 503, body: '' }) : r.continue()));
    await page.goto(site.origin + '/?lang=en');
    await page.waitForFunction(() => !!window.logicgrid?.error, { timeout: 20000 });
    const shown = await page.evaluate(() => ({
      splash: !document.getElementById('splash').hidden,
      retry: !document.getElementById('retry').hidden,
      heading: document.querySelector('h1')?.textContent,
    }));
    assert.deepEqual(shown, { splash: true, retry: true, heading: 'Logic Grid' });
    assert.deepEqual(await violations(page), []);
  } finally {
    await context.close();
  }
});
