// Renders the manifest's maskable icons (from resources/Sprites/app_icon.svg: the grid
// drawn inside the safe circle, the blue to every edge) and its screenshots (from a
// built site) with headless Chromium. The PNGs are committed; run this again after
// changing the icon or the look: `node web/make_images.mjs [SITE]` (SITE defaults to
// build-web/site).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { createSiteServer } from './serve.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const repo = path.resolve(here, '..');
const puppeteer = createRequire(path.join(here, 'package.json'))('puppeteer-core');
const site = path.resolve(process.argv[2] || path.join(repo, 'build-web/site'));

const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: [...(asRoot ? ['--no-sandbox'] : []), '--disable-gpu', '--no-first-run'] });
try {
  const svg = fs.readFileSync(path.join(repo, 'resources/Sprites/app_icon.svg'), 'utf8');
  // The icon's card reaches 49% of the size from the centre; a mask may cut all but a
  // circle of 40%: the card is drawn at 80% on a square background.
  const inner = svg.replace(/^<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '').replace(/^<rect [^>]*\/>/, '');
  const background = svg.match(/fill="(#[0-9a-fA-F]{6})"/)[1];
  for (const size of [192, 512]) {
    const page = await browser.newPage();
    await page.setViewport({ width: size, height: size, deviceScaleFactor: 1 });
    await page.setContent(`<body style="margin:0"><svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}"
      viewBox="0 0 256 256"><rect width="256" height="256" fill="${background}"/>
      <g transform="translate(128 128) scale(0.8) translate(-128 -128)">${inner}</g></svg></body>`);
    await page.screenshot({ path: path.join(here, `icons/icon-maskable-${size}.png`) });
    await page.close();
  }

  const server = createSiteServer({ root: site }).listen(0, '127.0.0.1');
  await new Promise((r) => server.once('listening', r));
  try {
    const shots = [
      ['phone', { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
      ['wide', { width: 1280, height: 800, deviceScaleFactor: 1 }],
    ];
    for (const [name, viewport] of shots) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      await page.goto(`http://127.0.0.1:${server.address().port}/?lang=en`);
      await page.waitForFunction(() => document.body.dataset.ready === '1', { timeout: 30000 });
      // The first start's how-to-play closes on a tap; the board is the picture.
      await new Promise((r) => setTimeout(r, 800));
      await page.mouse.click(viewport.width / 2, viewport.height - 40);
      await new Promise((r) => setTimeout(r, 800));
      await page.screenshot({ path: path.join(here, `screenshots/${name}.png`) });
      await context.close();
    }
  } finally {
    server.close();
  }
} finally {
  await browser.close();
}
