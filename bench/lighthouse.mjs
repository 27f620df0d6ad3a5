// Lighthouse's audit of the browser build as a phone sees it (its default mobile profile:
// a mid-range phone on a slow 4G link, simulated), through the site served by
// web/serve.mjs as `scripts/web.sh` serves it. Each run is a fresh headless Chromium
// (no cache, no service worker). Prints each category's score per run and the medians,
// and the audits that did not pass in any run. Slow (about 15 s a run), so not a test.
//
//   node bench/lighthouse.mjs [--site DIR] [--runs N] [--json] [--keep DIR]
//
// DIR defaults to LOGICGRID_WEB_SITE or build-web/site (`bash scripts/web.sh build`);
// --keep writes each run's full report there (run-N.json). Needs web/node_modules
// (lighthouse) and Chromium (CHROMIUM or CHROME_PATH, else /usr/bin/chromium).
// Exits 1 when a run misses a target: performance 95, the other categories 100.
import fs from 'node:fs';
import path from 'node:path';
import { createSiteServer } from '../web/serve.mjs';
import { asJson, builtSite, option, require } from './web_bench_args.mjs';

const site = builtSite();
const runs = Number(option('--runs', '3'));
const keep = option('--keep', '');

// Both packages are ES modules; resolved from web/ where they are installed.
const { default: lighthouse } = await import(require.resolve('lighthouse'));
const chromeLauncher = await import(require.resolve('chrome-launcher'));

const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const TARGET = { performance: 95, accessibility: 100, 'best-practices': 100, seo: 100 };
const chromePath = process.env.CHROMIUM || process.env.CHROME_PATH || '/usr/bin/chromium';
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
// Chromium's own sandbox cannot start as root; a machine without a GPU draws in software.
const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
  '--disable-extensions', ...(asRoot ? ['--no-sandbox'] : [])];

const server = createSiteServer({ root: site }).listen(0, '127.0.0.1');
await new Promise((r) => server.once('listening', r));
const url = 'http://127.0.0.1:' + server.address().port + '/';

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const results = [];
const failing = new Map(); // audit id -> title
try {
  for (let run = 1; run <= runs; run++) {
    const chrome = await chromeLauncher.launch({ chromePath, chromeFlags: flags });
    try {
      const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
        onlyCategories: CATEGORIES });
      const lhr = result.lhr;
      if (keep) {
        fs.mkdirSync(keep, { recursive: true });
        fs.writeFileSync(path.join(keep, 'run-' + run + '.json'), result.report);
      }
      const scores = Object.fromEntries(CATEGORIES.map((c) => [c, Math.round((lhr.categories[c].score ?? 0) * 100)]));
      const metric = (id) => lhr.audits[id]?.numericValue;
      const row = { run, ...scores, lcpMs: Math.round(metric('largest-contentful-paint') ?? NaN),
        fcpMs: Math.round(metric('first-contentful-paint') ?? NaN), tbtMs: Math.round(metric('total-blocking-time') ?? NaN),
        cls: metric('cumulative-layout-shift'), lcpElement: lcpElement(lhr), runtimeError: lhr.runtimeError?.code };
      results.push(row);
      for (const c of CATEGORIES) {
        for (const ref of lhr.categories[c].auditRefs) {
          const a = lhr.audits[ref.id];
          if (ref.weight > 0 && a.score !== null && a.score < 1) failing.set(ref.id, c + ': ' + a.title +
            (a.displayValue ? ' (' + a.displayValue + ')' : ''));
        }
      }
      if (!asJson) {
        console.log('run ' + run + ': ' + CATEGORIES.map((c) => c + ' ' + scores[c]).join(', ') +
          '; LCP ' + row.lcpMs + ' ms (' + row.lcpElement + '), FCP ' + row.fcpMs + ' ms, TBT ' + row.tbtMs +
          ' ms, CLS ' + (row.cls ?? 0).toFixed(3) + (row.runtimeError ? ', error ' + row.runtimeError : ''));
      }
    } finally {
      await chrome.kill();
    }
  }
} finally {
  server.close();
}

// The element Lighthouse took as the largest paint, as a selector-like label.
function lcpElement(lhr) {
  for (const id of ['lcp-breakdown-insight', 'largest-contentful-paint-element']) {
    for (const item of lhr.audits[id]?.details?.items || []) {
      const node = item.type === 'node' ? item : item.items?.[0]?.node;
      if (node) return node.selector || node.nodeLabel || 'an element';
    }
  }
  return 'none';
}

const medians = Object.fromEntries(CATEGORIES.map((c) => [c, median(results.map((r) => r[c]))]));
const misses = results.filter((r) => CATEGORIES.some((c) => r[c] < TARGET[c]));
if (asJson) {
  console.log(JSON.stringify({ url, runs: results, medians, failing: Object.fromEntries(failing) }, null, 2));
} else {
  console.log('medians: ' + CATEGORIES.map((c) => c + ' ' + medians[c]).join(', '));
  for (const [id, title] of failing) console.log('  not passed in some run: ' + id + ' - ' + title);
}
process.exit(misses.length ? 1 : 0);
