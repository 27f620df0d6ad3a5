// The browser wraps by the same line composition as the desktop, from the npm linebreak
// package's opportunities: the page's own conversion of them (web_breaks in
// web_library.js, read as it is) feeds the line table to the native line_table_tool,
// and at every width from 4 to 30 characters no line breaks inside a verb ending.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';

const here = path.dirname(new URL(import.meta.url).pathname);
const repo = path.resolve(here, '../..');
const tool = process.env.LOGICGRID_LINE_TABLE_TOOL || path.join(repo, 'build/bin/line_table_tool');
const table = JSON.parse(fs.readFileSync(path.join(repo, 'tests/engine/line_composition/line_table.json'), 'utf8'));
const require = createRequire(path.join(repo, 'web/package.json'));

// web_breaks as the page links it: the library object handed to mergeInto, run with
// the page's globals (the heap, LG, the bundled LineBreaker).
function pageBreaks() {
  const sandbox = {
    LibraryManager: { library: {} },
    mergeInto: (target, members) => Object.assign(target, members),
    TextDecoder,
    Map,
    LogicGridLineBreaker: require('linebreak').LineBreaker,
  };
  vm.createContext(sandbox);
  vm.runInContext(fs.readFileSync(path.join(repo, 'src/backends/web/web_library.js'), 'utf8'), sandbox);
  const lib = sandbox.LibraryManager.library;
  sandbox.LG = lib.$LG;
  sandbox.LG.init();
  return (text) => {
    const bytes = new TextEncoder().encode(text);
    const memory = new ArrayBuffer(bytes.length * 2 + 16);
    sandbox.HEAPU8 = new Uint8Array(memory);
    sandbox.HEAP8 = new Int8Array(memory);
    sandbox.HEAPU8.set(bytes, 0);
    const out = bytes.length;
    lib.web_breaks(0, bytes.length, 0, out);
    return Array.from(sandbox.HEAP8.subarray(out, out + bytes.length)).join('');
  };
}

// Character offsets where each line after the first starts.
function lineStarts(text, lines) {
  const chars = Array.from(text);
  const starts = [];
  let pos = 0;
  lines.forEach((line, i) => {
    const at = text.indexOf(line, pos);
    assert.notEqual(at, -1, `${line} not in ${text}`);
    if (i > 0) starts.push(Array.from(text.slice(0, at)).length);
    pos = at + line.length;
  });
  assert.ok(chars.length >= pos);
  return starts;
}

function insideEndings(text) {
  const inside = new Set();
  for (const e of table.endings) {
    for (let at = text.indexOf(e); at !== -1; at = text.indexOf(e, at + 1)) {
      const first = Array.from(text.slice(0, at)).length;
      for (let k = 1; k < Array.from(e).length; k++) inside.add(first + k);
    }
  }
  return inside;
}

test('no line breaks inside a verb ending with the browser\'s breaks', { skip: !fs.existsSync(tool) && 'no line_table_tool' },
  () => {
    const breaks = pageBreaks();
    const rows = [...table.ja.map((t) => ['ja', t]), ...table.en.map((t) => ['en', t])];
    const input = rows.map(([lang, text]) => `${lang}\t${text}\t${breaks(text)}\n`).join('');
    const out = execFileSync(tool, { input, encoding: 'utf8' }).trim().split('\n').map((l) => JSON.parse(l));
    assert.equal(out.length, rows.length);
    rows.forEach(([lang, text], r) => {
      const inside = insideEndings(text);
      out[r].given.forEach((lines, w) => {
        const width = 4 + w;
        for (const s of lineStarts(text, lines)) {
          assert.ok(!inside.has(s), `width ${width}: ${lines.join(' | ')}`);
        }
      });
      // Both break sources follow the Unicode rules, so the composed lines agree.
      assert.deepEqual(out[r].given, out[r].unibreak, text);
    });
  });
