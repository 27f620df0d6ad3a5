// The browser build as a screen reader gets it, in headless Chromium at 390x844: only
// Chromium's accessibility tree is read (never the canvas or the game's objects; the
// mirror's own attributes once, to see they agree with it). A level-0 puzzle opened by
// its link shows every clue, a named cell for each of the board's cells under the item
// titles as the table's row and column headers, and named buttons; X on a cell is
// announced with both items and the mark, its undo and redo with what went and came
// back; and the whole puzzle is solved by keys, moving until the focused cell's name
// holds both items of a pair of the answer the puzzle tool gives. The browser's reduced
// motion opens a dialog in place at once. Run by `bash scripts/web.sh test`.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { drawnRect, openGame, settle, startSite } from './browser.mjs';

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const UA = 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile';
const CODE = '0-2222227Q';

const here = path.dirname(new URL(import.meta.url).pathname);
const wasmCli = process.env.LOGICGRID_WASM_CLI || path.join(here, '../../build-web/bin/logicgrid-cli.js');
// The native tool may stand in (LOGICGRID_CLI); the browser build's is the one CI has.
const nativeCli = process.env.LOGICGRID_CLI || '';
const haveCli = (nativeCli && fs.existsSync(nativeCli)) || fs.existsSync(wasmCli);
const tool = (...args) => nativeCli && fs.existsSync(nativeCli)
  ? execFileSync(nativeCli, args, { encoding: 'utf8' })
  : execFileSync('node', ['--no-experimental-fetch', wasmCli, ...args], { encoding: 'utf8' });
// Item names as the game shows them in English (the answer's codes name them).
const texts = JSON.parse(fs.readFileSync(path.join(here, '../../resources/Data/text.json'), 'utf8'));
const english = (id) => (Array.isArray(texts[id]) ? texts[id][0] : texts[id]);

let site, page, cdp;

// The accessibility tree as Chromium builds it: the nodes that are not ignored, each
// { id, role, name, props, children, dom }, and lookups by id and DOM node.
async function tree() {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(), byDom = new Map();
  for (const n of nodes) {
    const node = {
      id: n.nodeId, role: n.role?.value || '', name: n.name?.value || '', ignored: n.ignored, dom: n.backendDOMNodeId,
      children: n.childIds || [],
      props: Object.fromEntries((n.properties || []).map((p) => [p.name, p.value.relatedNodes || p.value.value])),
    };
    byId.set(node.id, node);
    if (node.dom !== undefined) byDom.set(node.dom, node);
  }
  const all = [...byId.values()].filter((n) => !n.ignored);
  return { all, byId, byDom };
}

// The text inside a node (its static texts, in order).
function textOf(t, node) {
  if (node.role === 'StaticText') return node.name;
  return node.children.map((id) => t.byId.get(id)).filter(Boolean).map((c) => textOf(t, c)).join('');
}

// What has the focus: the focused node, or the active descendant of a focused grid or list.
function focused(t) {
  const f = t.all.filter((n) => n.props.focused === true).pop();
  if (!f) return null;
  const active = f.props.activedescendant;
  return active && active.length ? t.byDom.get(active[0].backendDOMNodeId) || f : f;
}

// The grid's rows in order, each its children in order ({ role, name, dom }).
function table(t) {
  const grid = t.all.find((n) => n.role === 'grid');
  assert.ok(grid, 'a grid');
  const kids = (n) => n.children.map((id) => t.byId.get(id)).filter((c) => c && !c.ignored);
  return kids(grid).filter((n) => n.role === 'row').map(kids);
}
const isHeaderRow = (row) => row.some((n) => n.role === 'columnheader');

// The board's cells by place: rows of the grid below its header row in order, cells of
// a row in order (its row header aside).
function cells(t) {
  const out = [];
  table(t).filter((row) => !isHeaderRow(row)).forEach((row, r) => row.filter((n) => n.role === 'gridcell')
    .forEach((cell, c) => out.push({ r, c, name: cell.name, dom: cell.dom })));
  return out;
}

// The tree once check holds of it (the page updates within a frame or two of a key).
async function treeWhen(check, what) {
  let t;
  for (let i = 0; i < 20; i++) {
    t = await tree();
    if (check(t)) return t;
    await settle(60);
  }
  assert.fail('the tree never showed ' + what);
}
const onBoard = (t) => {
  const f = focused(t);
  return !!f && f.role === 'gridcell';
};

const live = (t) => {
  const region = t.all.find((n) => n.props.live === 'polite');
  // Without the space the page adds to say the same words again.
  return region ? textOf(t, region).trim() : null;
};
const dialogs = (t) => t.all.filter((n) => n.role === 'dialog');

async function press(key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
  await settle(120);
}

// Tab through the top dialog until its button called name has the focus, then Enter.
async function pressInDialog(name) {
  for (let i = 0; i < 12; i++) {
    const f = focused(await tree());
    if (f && f.role === 'button' && f.name === name) {
      await press('Enter');
      await settle(900);
      return;
    }
    await press('Tab');
  }
  assert.fail('no button ' + name + ' took the focus');
}

before(async () => {
  site = await startSite();
  page = await site.browser.newPage();
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  await page.emulate({ viewport: phone, userAgent: UA });
  cdp = await page.target().createCDPSession();
  await openGame(page, site.origin + '/?lang=en');
  assert.ok(await page.evaluate(() => !!window.logicgridA11y && !!document.getElementById('a11y')),
    'the page mirrors the screen for readers (web/a11y.js in the build\'s main.js)');
  // The first start's how-to-play, closed by keys as a reader would.
  const t = await tree();
  assert.deepEqual(dialogs(t).map((d) => d.name), ['How to play']);
  await pressInDialog('OK');
  assert.deepEqual(dialogs(await tree()).map((d) => d.name), [], 'closed');
});

after(async () => {
  await site?.close();
});

test('a level-0 link reads as clues, named cells and buttons; X on a cell is announced', {
  skip: !haveCli && 'no puzzle tool built (scripts/web.sh test builds it for node)',
}, async () => {
  await openGame(page, site.origin + '/?lang=en&code=' + CODE);
  await page.waitForFunction(() => !!document.querySelector('#a11y [role=dialog]'), { polling: 100, timeout: 8000 });
  await settle(600);
  // "Enter a code" with the link's code typed in: Enter plays it.
  const asking = await tree();
  assert.ok(asking.all.some((n) => n.role === 'button' && /^Play\b/.test(n.name)), 'the dialog offers to play it');
  await press('Enter');
  await settle(1200);
  const listing = tool('generate', '--code', CODE, '--format', 'text');
  const clues = listing.split('\n').filter((l) => /^\d+\. /.test(l)).map((l) => l.replace(/^\d+\. /, ''));
  const groups = listing.split('\n').filter((l) => /^[^:]+: .+, /.test(l)).map((l) => l.split(': ')[1].split(', '));
  assert.equal(groups.length, 3, listing);

  const t = await treeWhen(onBoard, 'the board on top with the focus');
  assert.deepEqual(dialogs(t), [], 'the board is on top');
  const options = t.all.filter((n) => n.role === 'option').map((n) => n.name);
  assert.deepEqual(options, clues, 'every clue sentence, in order, without its number');

  const board = cells(t);
  assert.equal(board.length, 3 * 16, 'a cell for each of the board\'s cells');
  const items = groups.flat();
  for (const cell of board) {
    const named = items.filter((item) => cell.name.startsWith(item + ', ') || cell.name.includes(', ' + item + ':'));
    assert.equal(named.length, 2, 'both items in ' + cell.name);
    assert.match(cell.name, /: empty$/);
  }

  // The item titles head the table: a row of column headers over the cells (an empty
  // corner over the row headers), each row's header first in its row. A reader names
  // the header at a cell's place, so the cell below a column header must have that
  // header's item second in its name, and the cell after a row header that header's
  // item first.
  const rows = table(t);
  assert.ok(isHeaderRow(rows[0]), 'the column headers come first');
  const top = rows[0];
  assert.deepEqual(top.slice(1).map((n) => n.role), Array(8).fill('columnheader'));
  assert.equal(top[0].role, 'gridcell');
  assert.equal(top[0].name, '', 'an empty corner');
  assert.equal(rows.length, 1 + 8, 'a header row and a row for each item of the row groups');
  const seen = new Set();
  for (const row of rows.slice(1)) {
    assert.equal(row[0].role, 'rowheader');
    assert.ok(items.includes(row[0].name), row[0].name + ' is an item');
    for (let k = 1; k < row.length; k++) {
      assert.equal(row[k].role, 'gridcell');
      assert.ok(row[k].name.startsWith(row[0].name + ', '), row[k].name + ' in the row of ' + row[0].name);
      assert.ok(row[k].name.startsWith(row[0].name + ', ' + top[k].name + ':'),
        row[k].name + ' under ' + top[k].name);
      seen.add(row[k].dom);
    }
  }
  assert.equal(seen.size, board.length, 'every cell has its row and its column header');
  // Chromium builds the same table from the rows (a reader's headers come from it).
  const placed = await page.evaluate(() => {
    const grid = document.querySelector('#a11y [role=grid]');
    const heads = [...grid.querySelectorAll('[role=columnheader]')];
    return [...grid.querySelectorAll('[role=gridcell]')].filter((c) => c.textContent).every((c) => {
      const head = heads.find((h) => h.getAttribute('aria-colindex') === c.getAttribute('aria-colindex'));
      const side = c.parentElement.querySelector('[role=rowheader]');
      return head && side && c.textContent.startsWith(side.textContent + ', ' + head.textContent + ':');
    });
  });
  assert.ok(placed, 'aria-colindex names the same headers as the places');

  const buttons = t.all.filter((n) => n.role === 'button').map((n) => n.name);
  for (const re of [/^Hint\b/, /^Undo\b/, /^How to play\b/, /^New game\b/])
    assert.ok(buttons.some((b) => re.test(b)), re + ' among ' + JSON.stringify(buttons));
  assert.ok(buttons.every((b) => b !== ''), 'no button goes unnamed: ' + JSON.stringify(buttons));

  const at = focused(t);
  assert.equal(at.role, 'gridcell', 'the focus is on the board\'s cursor');
  const [a, b] = at.name.replace(/: empty$/, '').split(', ');
  await press('x');
  const after = await tree();
  const said = live(after);
  assert.ok(said.includes(a) && said.includes(b) && said.includes('excluded'), 'announced: ' + said);
  assert.equal(focused(after).name, a + ', ' + b + ': excluded');
  await press('u');
  assert.equal(live(await tree()), 'Undone: ' + a + ', ' + b + ': empty', 'the undo too');
  // A redo says what came back as the undo said what went.
  await press('y', 'Control');
  let now = await tree();
  assert.equal(live(now), 'Redone: ' + a + ', ' + b + ': excluded');
  assert.equal(focused(now).name, a + ', ' + b + ': excluded');
  await press('u');
  assert.equal(live(await tree()), 'Undone: ' + a + ', ' + b + ': empty', 'undone again');
  // A new move after an undo is a move, and nothing is left to redo.
  await press('o');
  now = await tree();
  assert.ok(live(now).startsWith(a + ', ' + b + ': match'), 'a move, not a redo: ' + live(now));
  const before = live(now);
  await press('y', 'Control');
  assert.equal(live(await tree()), before, 'nothing to redo after a new move');
  await press('u');
  assert.ok(live(await tree()).startsWith('Undone: ' + a + ', ' + b + ': empty'), 'the board as it was for the next test');
});

test('the whole puzzle solved by keys, reading only the tree', {
  skip: !haveCli && 'no puzzle tool built (scripts/web.sh test builds it for node)',
}, async () => {
  // The answer: each row of the record's matrix is one item of every group.
  const answer = JSON.parse(tool('generate', '--code', CODE)).mtx.map((row) => row.map(english));
  const pairs = [];
  for (const row of answer)
    for (let i = 0; i < row.length; i++)
      for (let j = i + 1; j < row.length; j++) pairs.push([row[i], row[j]]);
  assert.equal(pairs.length, 12);
  const holds = (name, [p, q]) => name.startsWith(p + ', ' + q + ':') || name.startsWith(q + ', ' + p + ':');

  let solved = false;
  for (const pair of pairs) {
    // The board may be solved before the last pair is marked (the board's own exclusions).
    if (solved) break;
    let t = await tree();
    const target = cells(t).find((c) => holds(c.name, pair));
    assert.ok(target, 'a cell for ' + pair);
    for (let guard = 0; guard < 40; guard++) {
      t = await treeWhen(onBoard, 'the focus on the board');
      const f = focused(t);
      if (holds(f.name, pair)) break;
      const here = cells(t).find((c) => c.dom === f.dom);
      // Up first and down last: the walk never crosses the staircase's gap.
      await press(here.r > target.r ? 'ArrowUp' : here.c < target.c ? 'ArrowRight' : here.c > target.c ? 'ArrowLeft'
        : 'ArrowDown');
    }
    assert.ok(holds(focused(t).name, pair), 'reached ' + pair);
    if (/: match$/.test(focused(t).name)) continue;
    await press('o');
    await settle(150);
    t = await tree();
    const said = live(t);
    solved = solved || said.includes('Solved!');
    if (!dialogs(t).length) assert.ok(said.includes(pair[0]) && said.includes(pair[1]) && said.includes('match'), said);
  }
  await settle(1200);
  const t = await tree();
  assert.ok(solved || live(t).includes('Solved!'), 'the result is announced: ' + live(t));
  assert.deepEqual(dialogs(t).map((d) => d.name), ['Solved!'], 'the result is a dialog named by its title');
});

test('with the browser\'s reduced motion a dialog is drawn in place from its first frame', async () => {
  // A first start of its own: the how-to-play page, closed by Enter, then the keys' list.
  const context = await (site.browser.createBrowserContext || site.browser.createIncognitoBrowserContext)
    .call(site.browser);
  const fresh = await context.newPage();
  try {
    await fresh.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await fresh.setViewport(phone);
    await openGame(fresh, site.origin + '/?lang=en');
    await fresh.keyboard.press('Enter');
    await settle(300);
    const panel = 'Main/Root/CommonDialog/Panel';
    await fresh.keyboard.press('F1');
    let first = null;
    for (let i = 0; i < 100 && !first; i++) first = await drawnRect(fresh, panel);
    assert.ok(first, 'F1 opened the keys');
    await settle(800);
    assert.deepEqual(first, await drawnRect(fresh, panel), 'where it ends from the first frame drawn');
  } finally {
    await context.close();
  }
});
