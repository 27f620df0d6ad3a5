// The browser build at rest: how much of the page's main thread a still board costs,
// its clock ticking, in headless Chromium at a phone's viewport (360x740, device scale
// 2, touch) with the CPU slowed 4x. The main thread's busy time comes from the DevTools
// metrics (TaskDuration, ScriptDuration) over the measured span; the page's own counts
// (animation-frame callbacks, frames drawn, engine steps) say what it did meanwhile.
// For scale, the same is measured for a bare page that writes a clock's text onto a
// canvas once a second: about the least a ticking clock can cost in this browser.
//
//   node bench/web_idle.mjs [--site DIR] [--runs N] [--seconds S] [--json]
//
// DIR defaults to LOGICGRID_WEB_SITE or build-web/site (`bash scripts/web.sh build`).
// Needs web/node_modules (puppeteer-core) and Chromium (CHROMIUM, else /usr/bin/chromium).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createSiteServer } from '../web/serve.mjs';
import { args, asJson, builtSite, option, require } from './web_bench_args.mjs';

const site = builtSite();
const puppeteer = require('puppeteer-core');
const runs = Number(option('--runs', '3'));
const seconds = Number(option('--seconds', '20'));

const phone = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const CPU_SLOWDOWN = 4;
const OK = 'Main/Root/HowToPlay/Page/Footer/OK';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page that only ticks a clock: a canvas the page's size, its text rewritten each second.
const BARE_CLOCK = `<!doctype html><meta name="viewport" content="width=device-width">
<body style="margin:0"><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>
const c = document.getElementById('c'), x = c.getContext('2d', { alpha: false });
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
x.fillStyle = '#222'; x.fillRect(0, 0, c.width, c.height);
let s = 0;
function tick() {
  s++;
  x.fillStyle = '#222'; x.fillRect(500, 40, 200, 50);
  x.fillStyle = '#eee'; x.font = '32px sans-serif';
  x.fillText(new Date(s * 1000).toISOString().slice(11, 19), 500, 80);
  setTimeout(tick, 1000 - (performance.now() % 1000));
}
tick();
</script>`;

async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

// Busy shares of the main thread over the span, as percentages.
async function measureSpan(page, cdp) {
  const counts = () => page.evaluate(() => ({
    callbacks: window.frameCallbacks || 0,
    drawn: window.logicgrid ? window.logicgrid.stats.drawn : 0,
    steps: window.Module && Module._web_steps ? Module._web_steps() : 0,
  }));
  const m0 = await metrics(cdp), c0 = await counts(), t0 = performance.now();
  await sleep(seconds * 1000);
  const m1 = await metrics(cdp), c1 = await counts(), wall = (performance.now() - t0) / 1000;
  const share = (name) => (100 * (m1[name] - m0[name])) / wall;
  return {
    task: share('TaskDuration'),
    script: share('ScriptDuration'),
    layoutAndStyle: share('LayoutDuration') + share('RecalcStyleDuration'),
    callbacks: c1.callbacks - c0.callbacks,
    drawn: c1.drawn - c0.drawn,
    steps: c1.steps - c0.steps,
    seconds: wall,
  };
}

async function newPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
  await page.evaluateOnNewDocument(() => {
    const ask = window.requestAnimationFrame.bind(window);
    window.frameCallbacks = 0;
    window.requestAnimationFrame = (cb) => ask((t) => { window.frameCallbacks++; cb(t); });
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  return { context, page, cdp };
}

async function idleGame(browser, origin) {
  const { context, page, cdp } = await newPage(browser);
  try {
    await page.goto(origin + '/?lang=en');
    await page.waitForFunction(() => document.body.dataset.ready === '1' || window.logicgrid.error, { timeout: 30000 });
    await sleep(700);
    // The first start's how-to-play closed: the bare board, its clock running.
    const ok = await page.evaluate((p) => {
      const ptr = Module.ccall('web_drawn_rect', 'number', ['string'], [p]);
      const text = Module.UTF8ToString(ptr);
      Module._free(ptr);
      return text.split(' ').map(Number);
    }, OK);
    if (ok.length === 4) await page.touchscreen.tap((ok[0] + ok[2] / 2) / 2, (ok[1] + ok[3] / 2) / 2);
    await sleep(2000);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    await sleep(2000);
    return await measureSpan(page, cdp);
  } finally {
    await context.close();
  }
}

async function bareClock(browser) {
  const { context, page, cdp } = await newPage(browser);
  try {
    await page.setContent(BARE_CLOCK);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    await sleep(2000);
    return await measureSpan(page, cdp);
  } finally {
    await context.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const summary = (samples) => Object.fromEntries(Object.keys(samples[0]).map((k) => {
  const xs = samples.map((s) => s[k]);
  return [k, { median: median(xs), min: Math.min(...xs), max: Math.max(...xs) }];
}));

const server = createSiteServer({ root: site }).listen(0, '127.0.0.1');
await new Promise((r) => server.once('listening', r));
const origin = 'http://127.0.0.1:' + server.address().port;
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'logicgrid-idle-'));
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profileDir,
  args: [...(asRoot ? ['--no-sandbox'] : []), '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
});
const results = {};
try {
  const game = [], bare = [];
  for (let i = 0; i < runs; i++) {
    game.push(await idleGame(browser, origin));
    bare.push(await bareClock(browser));
  }
  results.game = summary(game);
  results.bareClock = summary(bare);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profileDir, { recursive: true, force: true });
}

if (asJson) {
  console.log(JSON.stringify({ site, seconds, cpuSlowdown: CPU_SLOWDOWN, results }, null, 2));
} else {
  const pct = (v) => v.median.toFixed(3) + ' % (' + v.min.toFixed(3) + ' to ' + v.max.toFixed(3) + ')';
  console.log(`idle board of ${site}, ${runs} runs of ${seconds} s, CPU ${CPU_SLOWDOWN}x slower, medians`);
  for (const [name, r] of Object.entries(results)) {
    console.log(`  ${name.padEnd(10)} main thread ${pct(r.task)}, script ${pct(r.script)}, ` +
      `layout and style ${pct(r.layoutAndStyle)}`);
    if (name === 'game')
      console.log(`  ${''.padEnd(10)} ${r.callbacks.median} animation-frame callbacks, ${r.drawn.median} frames drawn, ` +
        `${r.steps.median} engine steps`);
  }
}
