// The built site as a host serves it and as an installed copy updates: precompressed
// files with the right headers, the page's sounds against the desktop's files, and a
// new build taking over whole (by the Restart note, and at the next start) at a phone's
// viewport. Run by `bash scripts/web.sh test`.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import vm from 'node:vm';
import zlib from 'node:zlib';
import { siteDir, stageDir, startSite } from './browser.mjs';
import { makeSite } from '../../web/make_site.mjs';

const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const files = (dir) => fs.readdirSync(dir);
const built = (re) => files(siteDir).find((f) => re.test(f));

let site, tmp;
before(async () => {
  site = await startSite();
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'logicgrid-site-'));
});
after(async () => {
  await site?.close();
  if (tmp) fs.rmSync(tmp, { recursive: true, force: true });
});

function get(urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(site.origin + urlPath, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };

test('files are served precompressed as the browser accepts, with their types and cache lifetimes', async () => {
  const wasm = built(/^logicgrid\.[0-9a-f]{12}\.wasm$/), data = built(/^logicgrid\.[0-9a-f]{12}\.data$/);
  assert.ok(wasm && data, 'hashed wasm and data in ' + siteDir);
  const cases = [
    // [path, Accept-Encoding, encoding served, type, cache]
    ['/' + wasm, 'gzip, deflate, br', 'br', 'application/wasm', 'immutable'],
    ['/' + wasm, 'gzip', 'gzip', 'application/wasm', 'immutable'],
    ['/' + wasm, 'br;q=0, gzip', 'gzip', 'application/wasm', 'immutable'],
    ['/' + wasm, '', undefined, 'application/wasm', 'immutable'],
    ['/' + data, 'br', 'br', 'application/octet-stream', 'immutable'],
    ['/', 'br', 'br', 'text/html', 'no-cache'],
    ['/sw.js', 'gzip', 'gzip', 'text/javascript', 'no-cache'],
    ['/manifest.webmanifest', 'br', 'br', 'application/manifest+json', 'no-cache'],
    ['/icons/icon-192.png', 'br', undefined, 'image/png', 'no-cache'],
    ['/icons/icon.svg', 'br', 'br', 'image/svg+xml', 'no-cache'],
  ];
  for (const [p, accept, encoding, type, cache] of cases) {
    const res = await get(p, accept ? { 'Accept-Encoding': accept } : {});
    const what = `${p} with "${accept}"`;
    assert.equal(res.status, 200, what);
    assert.equal(res.headers['content-encoding'], encoding, what);
    assert.ok(res.headers['content-type'].startsWith(type), what + ': ' + res.headers['content-type']);
    assert.ok(res.headers['cache-control'].includes(cache), what + ': ' + res.headers['cache-control']);
    const plain = fs.readFileSync(path.join(siteDir, p === '/' ? 'index.html' : p));
    assert.ok(decode[encoding](res.body).equals(plain), what + ': the same bytes once decoded');
    if (encoding) assert.ok(res.body.length < plain.length * 0.8, what + ' is compressed');
    if (p !== '/icons/icon-192.png') assert.equal(res.headers.vary, 'Accept-Encoding', what);
  }
  const first = await get('/', { 'Accept-Encoding': 'br' });
  assert.equal((await get('/', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag })).status, 304);
  assert.notEqual((await get('/', { 'If-None-Match': first.headers.etag })).status, 304, 'another encoding, another tag');
  for (const p of ['/../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/nothing.js'])
    assert.ok([403, 404].includes((await get(p)).status), p);
});

test('the page makes the same sounds the desktop plays', () => {
  // The stage's main.js starts with web/sounds.js, as the page gets it.
  const context = {};
  vm.runInNewContext(fs.readFileSync(path.join(repo, 'web/sounds.js'), 'utf8') + ';this.make = logicgridSounds;', context);
  const made = context.make();
  for (const name of ['click.wav', 'clear.wav']) {
    const desktop = fs.readFileSync(path.join(repo, 'resources/Sounds', name));
    const page = Buffer.from(made[name].buffer);
    assert.equal(page.length, desktop.length, name);
    assert.ok(page.subarray(0, 44).equals(desktop.subarray(0, 44)), name + ': the same header');
    // The two languages' sin and exp may differ in the last bit: one step at most.
    let worst = 0;
    for (let i = 44; i < desktop.length; i += 2) worst = Math.max(worst, Math.abs(page.readInt16LE(i) - desktop.readInt16LE(i)));
    assert.ok(worst <= 1, `${name}: samples differ by up to ${worst}`);
  }
  assert.ok(fs.readFileSync(path.join(stageDir, 'main.js'), 'utf8').includes('function logicgridSounds'));
});

test('the manifest installs in any orientation, with maskable icons and screenshots that exist at their sizes', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.id, './');
  assert.equal(manifest.orientation, 'any');
  assert.ok(manifest.icons.some((i) => i.purpose === 'maskable' && i.sizes === '512x512'), 'a large maskable icon');
  assert.deepEqual(new Set(manifest.screenshots.map((s) => s.form_factor)), new Set(['narrow', 'wide']));
  for (const image of [...manifest.icons, ...manifest.screenshots]) {
    const png = fs.readFileSync(path.join(siteDir, image.src));
    assert.equal(png.toString('ascii', 12, 16), 'IHDR', image.src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, image.sizes, image.src);
  }
});

test('the page takes the game\'s language: ?lang=ja gives html lang "ja" and a Japanese title', async () => {
  const context = await site.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
    for (const [query, lang, title] of [['?lang=ja', 'ja', 'ロジックグリッド'], ['?lang=en', 'en', 'Logic Grid']]) {
      await page.goto(site.origin + '/' + query);
      await waitReady(page);
      assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.title]), [lang, title], query);
    }
  } finally {
    await context.close();
  }
});

// A copy of the build that differs in its page and its main.js (so in the names
// index.html gives), as a new release would.
function newBuild(mark) {
  const stage = path.join(tmp, 'stage-' + mark), out = path.join(tmp, 'site-' + mark);
  fs.cpSync(stageDir, stage, { recursive: true });
  const index = path.join(stage, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', `<head>\n<meta name="build" content="${mark}">`));
  fs.appendFileSync(path.join(stage, 'main.js'), `\n// build ${mark}\n`);
  makeSite(stage, out);
  return out;
}

const buildMark = (page) => page.evaluate(() => document.querySelector('meta[name=build]')?.content || 'first');

// What the page loaded of the build (scripts, wasm, data), by file name.
const loaded = (page) => page.evaluate(() => performance.getEntriesByType('resource')
  .map((e) => new URL(e.name).pathname.slice(1)).filter((n) => /\.[0-9a-f]{12}\./.test(n)));

async function cachedFiles(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const k of await caches.keys())
      out[k] = (await (await caches.open(k)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    return out;
  });
}

async function waitReady(page) {
  await page.waitForFunction(() => document.body.dataset.ready === '1' || window.logicgrid?.error, { timeout: 20000 });
  assert.equal(await page.evaluate(() => window.logicgrid.error || ''), '');
}

test('a new build arrives whole: the note, a tap, and every file of it', async () => {
  const context = await site.browser.createBrowserContext();
  site.server.options.root = siteDir;
  const requests = [];
  site.server.options.onRequest = (req, answer) => requests.push({ url: req.url, headers: req.headers, ...answer });
  try {
    const page = await context.newPage();
    await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
    await page.goto(site.origin + '/?lang=en');
    await waitReady(page);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.getElementById('update').hidden), true, 'no note on a first install');
    // The first start's files went out compressed.
    for (const re of [/\.wasm$/, /\.data$/, /logicgrid\.[0-9a-f]{12}\.js$/])
      assert.ok(requests.some((r) => re.test(r.url) && r.encoding === 'br'), re + ' served as brotli');

    const siteB = newBuild('B');
    requests.length = 0;
    site.server.options.root = siteB;
    await page.evaluate(() => window.logicgrid.checkForUpdate());
    await page.waitForFunction(() => document.body.dataset.update === 'ready', { timeout: 20000 });
    assert.equal(await buildMark(page), 'first', 'the running game is not touched');
    const page1 = requests.find((r) => r.url === '/');
    assert.ok(page1, 'the new page was fetched');
    assert.match(page1.headers['cache-control'] || '', /no-cache/, 'past the HTTP cache');
    const mainB = files(siteB).find((f) => /^main\.[0-9a-f]{12}\.js$/.test(f));
    assert.ok(requests.some((r) => r.url === '/' + mainB), 'the changed main.js was fetched');
    assert.ok(!requests.some((r) => r.url.endsWith('.wasm')), 'the unchanged wasm came from the kept copy');

    await Promise.all([page.waitForNavigation(), page.tap('#update-now')]);
    await waitReady(page);
    assert.equal(await buildMark(page), 'B');
    const namesB = new Set(files(siteB));
    for (const f of await loaded(page)) assert.ok(namesB.has(f), f + ' is of the new build');
    const caches = await cachedFiles(page);
    assert.equal(Object.keys(caches).length, 1, 'the old build is gone: ' + Object.keys(caches));
    const kept = Object.values(caches)[0];
    for (const f of kept) assert.ok(f === '' || fs.existsSync(path.join(siteB, f)), f + ' is kept of the new build');
    assert.ok(kept.includes(mainB));

    // Not taken by a tap: a reload in place keeps the build and says so again; the next
    // start, once the game was closed, is the new one.
    const siteC = newBuild('C');
    site.server.options.root = siteC;
    await page.evaluate(() => window.logicgrid.checkForUpdate());
    await page.waitForFunction(() => document.body.dataset.update === 'ready', { timeout: 20000 });
    await page.reload();
    await waitReady(page);
    await page.waitForFunction(() => document.body.dataset.update === 'ready', { timeout: 20000 });
    assert.equal(await buildMark(page), 'B');
    await page.close();
    await new Promise((r) => setTimeout(r, 500));
    const next = await context.newPage();
    await next.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
    await next.goto(site.origin + '/?lang=en');
    await waitReady(next);
    assert.equal(await buildMark(next), 'C');
    const namesC = new Set(files(siteC));
    for (const f of await loaded(next)) assert.ok(namesC.has(f), f + ' is of the build started');
    assert.deepEqual(Object.keys(await cachedFiles(next)).length, 1, 'one build kept');
  } finally {
    site.server.options.onRequest = null;
    site.server.options.root = siteDir;
    await context.close();
  }
});
