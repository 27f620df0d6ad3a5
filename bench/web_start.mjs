// The browser build's cold start: bytes on the wire and the time to the first drawn
// frame, in headless Chromium, on a slow phone's profile (1.6 Mbit/s down, 150 ms round
// trip, CPU 4x slower) and unthrottled. Each run is a fresh browser context (no HTTP
// cache, no service worker); the site is served by web/serve.mjs, as `scripts/web.sh`
// serves it, and the bytes are counted on the server's sockets, so the service worker's
// copy counts too. The slow link is a proxy in front of the server that every
// connection shares (Chromium's own throttling holds back the page but not its service
// worker, whose downloads would then come for free).
//
//   node bench/web_start.mjs [--site DIR] [--runs N] [--json] [--verbose]
//
// DIR defaults to LOGICGRID_WEB_SITE or build-web/site (`bash scripts/web.sh build`).
// Needs web/node_modules (puppeteer-core) and Chromium (CHROMIUM, else /usr/bin/chromium).
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { createSiteServer } from '../web/serve.mjs';
import { args, asJson, builtSite, option, require } from './web_bench_args.mjs';

const site = builtSite();
const puppeteer = require('puppeteer-core');
const runs = Number(option('--runs', '5'));
const verbose = args.includes('--verbose'); // lists each run's requests

const PROFILES = {
  'slow phone': { link: { roundTripMs: 150, bytesPerSecond: 1.6e6 / 8 }, cpu: 4 },
  unthrottled: { link: null, cpu: 1 },
};
const phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Bytes the server has written, over every connection it has had.
function countingServer() {
  const sockets = new Set();
  let closed = 0;
  const server = createSiteServer({ root: site, onRequest: (req, answer) => server.log.push([req.url, answer]) });
  server.log = [];
  // The page registers the worker after its first frame: its script is the mark.
  server.on('request', (req) => {
    if (req.url === '/sw.js' && server.atWorker === null) server.atWorker = server.bytes();
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => { closed += s.bytesWritten; sockets.delete(s); });
  });
  server.bytes = () => closed + [...sockets].reduce((n, s) => n + s.bytesWritten, 0);
  return server;
}

// A link of the given round trip and download rate between the browser and target
// (a port): requests go up after half the round trip; answers queue on the one shared
// downlink, then arrive half a round trip later.
function slowLink(targetPort, { roundTripMs, bytesPerSecond }) {
  const half = roundTripMs / 2;
  let linkFree = 0;
  return net.createServer((client) => {
    const upstream = net.connect(targetPort, '127.0.0.1');
    client.on('data', (chunk) => setTimeout(() => upstream.write(chunk), half));
    upstream.on('data', (chunk) => {
      const start = Math.max(performance.now(), linkFree);
      linkFree = start + (chunk.length / bytesPerSecond) * 1000;
      setTimeout(() => { if (!client.destroyed) client.write(chunk); }, linkFree + half - performance.now());
    });
    const end = () => setTimeout(() => { client.destroy(); upstream.destroy(); }, Math.max(0, linkFree + half - performance.now()));
    upstream.on('end', end);
    upstream.on('error', end);
    client.on('error', () => upstream.destroy());
    client.on('close', () => upstream.destroy());
  });
}

async function coldStart(browser, server, origin, profile) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
    server.atWorker = null;
    server.log = [];
    const before = server.bytes();
    await page.goto(origin + '/?lang=en', { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => document.body.dataset.ready === '1' || window.logicgrid?.error,
      { timeout: 120000, polling: 50 });
    const error = await page.evaluate(() => window.logicgrid.error || '');
    if (error) throw new Error('the game did not start: ' + error);
    const firstFrameMs = await page.evaluate(() => window.logicgrid.stats.navigationToReadyMs);
    const marks = await page.evaluate(() => window.logicgrid.stats.marks);
    const readyBytes = server.bytes();
    // Then the offline copy: the worker's install finished and nothing more is asked.
    await page.evaluate(() => ('serviceWorker' in navigator ? navigator.serviceWorker.ready : null));
    await page.waitForFunction(() => !navigator.serviceWorker || !!navigator.serviceWorker.controller,
      { timeout: 120000, polling: 100 });
    let last = -1;
    while (server.bytes() !== last) {
      last = server.bytes();
      await new Promise((r) => setTimeout(r, 500));
    }
    if (verbose) {
      for (const [url, a] of server.log) console.log(`    ${a.status} ${a.encoding || '-'} ${a.bytes} ${url}`);
      console.log(await page.evaluate(() => performance.getEntriesByType('resource')
        .map((e) => `    ${e.name.split('/').pop()} ${Math.round(e.startTime)} to ${Math.round(e.responseEnd)} ms`).join('\n')));
    }
    const toFirstFrame = (server.atWorker ?? readyBytes) - before;
    return { firstFrameMs, bytesToFirstFrame: toFirstFrame, bytesWithOfflineCopy: last - before, marks };
  } finally {
    await context.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

const server = countingServer().listen(0, '127.0.0.1');
await new Promise((r) => server.once('listening', r));
const origin = 'http://127.0.0.1:' + server.address().port;
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'logicgrid-bench-'));
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profileDir,
  args: [...(asRoot ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const results = {};
try {
  for (const [name, profile] of Object.entries(PROFILES)) {
    let via = origin, link = null;
    if (profile.link) {
      link = slowLink(server.address().port, profile.link).listen(0, '127.0.0.1');
      await new Promise((r) => link.once('listening', r));
      via = 'http://127.0.0.1:' + link.address().port;
    }
    const samples = [];
    try {
      for (let i = 0; i < runs; i++) samples.push(await coldStart(browser, server, via, profile));
    } finally {
      link?.close();
    }
    results[name] = {
      runs: samples.length,
      firstFrameMs: { median: Math.round(median(samples.map((s) => s.firstFrameMs))),
        min: Math.round(Math.min(...samples.map((s) => s.firstFrameMs))),
        max: Math.round(Math.max(...samples.map((s) => s.firstFrameMs))) },
      bytesToFirstFrame: median(samples.map((s) => s.bytesToFirstFrame)),
      bytesWithOfflineCopy: median(samples.map((s) => s.bytesWithOfflineCopy)),
      marks: samples[samples.length >> 1].marks,
    };
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profileDir, { recursive: true, force: true });
}

if (asJson) {
  console.log(JSON.stringify({ site, results }, null, 2));
} else {
  console.log('cold start of ' + site + ' (' + runs + ' runs each, medians)');
  for (const [name, r] of Object.entries(results)) {
    console.log(`  ${name.padEnd(12)} first frame ${r.firstFrameMs.median} ms (${r.firstFrameMs.min} to ` +
      `${r.firstFrameMs.max}); on the wire ${r.bytesToFirstFrame.toLocaleString('en')} bytes before the worker's script, ` +
      `${r.bytesWithOfflineCopy.toLocaleString('en')} with the offline copy`);
  }
}
