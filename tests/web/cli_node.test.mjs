// The browser build's libraries produce what the native build does: the puzzle tool
// built with emscripten (run under node) against the native one, byte for byte, on
// generation, hints, solving and the JSON writers' number forms.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

const here = path.dirname(new URL(import.meta.url).pathname);
const repo = path.resolve(here, '../..');
const native = process.env.LOGICGRID_NATIVE_CLI || path.join(repo, 'build/bin/logicgrid-cli');
const wasm = process.env.LOGICGRID_WASM_CLI || path.join(repo, 'build-web/bin/logicgrid-cli.js');
const records = path.join(repo, 'tests/puzzle/generation/records');

// Node's own fetch breaks emscripten's loading of the .wasm file.
const runWasm = (args, input) =>
  execFileSync('node', ['--no-experimental-fetch', wasm, ...args], { input, cwd: repo, encoding: 'utf8' });
const runNative = (args, input) => execFileSync(native, args, { input, cwd: repo, encoding: 'utf8' });

test('the wasm puzzle tool writes what the native one writes', { skip: !fs.existsSync(native) && 'no native build' },
  () => {
    const record = runNative(['generate', '--level', '3', '--seed', '99']);
    const cases = [
      ...[0, 1, 2, 3].flatMap((level) => [1, 2024].map((seed) => ['generate', '--level', `${level}`, '--seed', `${seed}`])),
      ['generate', '--level', '2', '--seed', '31', '--format', 'text', '--lang', 'jp'],
      ['generate', '--code', '1-2222227P', '--format', 'text'],
      ['hint', path.join(records, 'wrong_mark.json')],
      ['hint', '--lang', 'jp', path.join(records, 'contradiction.json')],
      ['solve', '-'],
      ...['compact', 'format', 'firstcomma', 'yaml'].map((w) => ['json', '--write', w, path.join(here, 'numbers.json')]),
      ['json', '--get', 'list', path.join(here, 'numbers.json')],
    ];
    for (const args of cases) {
      const input = args.includes('-') ? record : undefined;
      let expected;
      try {
        expected = runNative(args, input);
      } catch (e) {
        // A case the native tool refuses must be refused alike.
        assert.throws(() => runWasm(args, input), undefined, args.join(' '));
        continue;
      }
      assert.equal(runWasm(args, input), expected, args.join(' '));
    }
  });
