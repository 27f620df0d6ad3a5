// What the browser tests share: the built site served from a local port, headless
// Chromium, and reading the game's drawn objects and pixels back.
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { createSiteServer } from '../../web/serve.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const site = path.resolve(process.env.LOGICGRID_WEB_SITE || path.join(here, '../../build-web/site'));
const require = createRequire(path.join(here, '../../web/package.json'));
const puppeteer = require('puppeteer-core');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

export const GRID = 'Main/Root/InGame/Board/Viewport/Grid';

export const siteDir = site;
export const stageDir = path.resolve(process.env.LOGICGRID_WEB_STAGE || path.join(site, '../stage'));

// The site on a free local port (served as scripts/web.sh serves it) and a headless
// browser: { origin, browser, server, close() }; server.options.root may be changed
// to serve another build.
export async function startSite(root = site) {
  assert.ok(fs.existsSync(path.join(root, 'sw.js')), 'no build in ' + root + ': run scripts/web.sh build');
  const options = { root };
  const server = createSiteServer(options).listen(0, '127.0.0.1');
  server.options = options;
  await new Promise((r) => server.once('listening', r));
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await puppeteer.launch({ executablePath: browserPath, headless: true,
    args: asRoot ? ['--no-sandbox'] : [] });
  return {
    origin: 'http://127.0.0.1:' + server.address().port,
    browser,
    server,
    close: async () => { await browser.close(); server.close(); },
  };
}

// 8-bit RGB(A) PNGs as Chromium writes them: { width, height, pixel(x, y) -> [r, g, b] }.
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'bit depth');
      channels = body[9] === 6 ? 4 : body[9] === 2 ? 3 : assert.fail('colour type ' + body[9]);
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[y * stride + i - channels] : 0, b = y ? out[(y - 1) * stride + i] : 0;
      const c = i >= channels && y ? out[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + i] = (src[i] + pred) & 255;
    }
  }
  return { width, height, pixel: (x, y) => [...out.subarray(y * stride + x * channels, y * stride + x * channels + 3)] };
}

export const settle = (ms = 700) => new Promise((r) => setTimeout(r, ms));

// Loads the game at url and waits until its first frame is drawn.
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === '1' || window.logicgrid.error, { timeout: 20000 });
  assert.equal(await page.evaluate(() => window.logicgrid.error || ''), '');
  await settle();
}

// The object's drawn rectangle in CSS pixels, or null when it is not on screen.
export async function drawnRect(page, objectPath) {
  return page.evaluate((p) => {
    const ptr = Module.ccall('web_drawn_rect', 'number', ['string'], [p]);
    const text = Module.UTF8ToString(ptr);
    Module._free(ptr);
    if (!text) return null;
    const [x, y, w, h] = text.split(' ').map(Number);
    const s = window.devicePixelRatio;
    return { x: x / s, y: y / s, w: w / s, h: h / s, cx: (x + w / 2) / s, cy: (y + h / 2) / s };
  }, objectPath);
}

// A finger's tap on the middle of the object as drawn, then a wait for what it starts.
export async function tapDrawn(page, objectPath, wait = 700) {
  const r = await drawnRect(page, objectPath);
  if (!r) throw new Error(objectPath + ' is not drawn');
  await page.touchscreen.tap(r.cx, r.cy);
  await settle(wait);
}

// Counts the pixels of the object's rectangle in a screenshot that look like test(r, g, b).
export async function countPixels(page, objectPath, test) {
  const r = await drawnRect(page, objectPath);
  assert.ok(r, objectPath + ' is drawn');
  const png = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const s = png.width / page.viewport().width;
  let n = 0;
  for (let y = Math.ceil(r.y * s) + 2; y < Math.floor((r.y + r.h) * s) - 2; y++)
    for (let x = Math.ceil(r.x * s) + 2; x < Math.floor((r.x + r.w) * s) - 2; x++) if (test(...png.pixel(x, y))) n++;
  return n;
}
export const red = (r, g, b) => r > 150 && g < 90 && b < 90;     // the exclusion mark
export const green = (r, g, b) => g > 100 && r < 90 && g > b + 30; // the match mark
