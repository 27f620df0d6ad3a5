// The game as a screen reader reads it: hidden elements that mirror the description the
// game gives each time the screen changes (engine/accessibility.h, handed over by
// web_library.js as JSON), not a second interface. The board is one focusable grid whose
// active cell follows the keys' cursor (aria-activedescendant), so the page's own key
// handling keeps every key; the clues are a list box in the same way; buttons and cells
// pressed by a screen reader tap the game's object; announcements go to a polite live
// region. The canvas itself is hidden from readers once the mirror runs.
'use strict';
(function () {
  let root = null, live = null, heading = null;
  let elements = new Map(); // "id-role" -> element
  let rows = new Map(); // a grid's rows (and its header row's corner) by "grid element id-..."
  let said = 0;

  // On the page for readers, out of sight and out of the pointer's way.
  const UNSEEN = 'position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
    'clip-path:inset(50%);white-space:nowrap;pointer-events:none';

  function setup() {
    // The page's own main landmark when it has one (index.html), so the page has one
    // while it loads too.
    root = document.getElementById('a11y');
    if (!root) {
      root = document.createElement('main');
      root.id = 'a11y';
      root.style.cssText = UNSEEN;
      document.body.appendChild(root);
    }
    heading = document.createElement('h1');
    heading.textContent = document.title;
    live = document.createElement('div');
    live.id = 'a11y-live';
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    live.style.cssText = UNSEEN;
    document.body.appendChild(live);
    // The canvas says nothing the mirror does not, and takes no focus from the keys.
    const canvas = document.getElementById('game');
    if (canvas) {
      canvas.setAttribute('aria-hidden', 'true');
      canvas.tabIndex = -1;
    }
  }

  // A reader's press (a click on a mirrored button, cell or clue) is the game's tap.
  function tap(path) {
    if (path && window.Module && Module.ccall) Module.ccall('web_tap', 'number', ['string'], [path]);
  }

  function label(node) {
    if (node.role === 'cell') return node.name + (node.state ? ': ' + node.state : '');
    return node.name || '';
  }

  // Each role's element: its tag, its ARIA role and whether it takes the focus (a
  // button is a real one: a key on it is the game's, as the page's key handler cancels
  // it, so only a reader's own activation arrives as a click).
  const ELEMENTS = {
    grid: { tag: 'div', role: 'grid', tabIndex: 0 },
    cell: { tag: 'div', role: 'gridcell' },
    columnheader: { tag: 'div', role: 'columnheader' },
    rowheader: { tag: 'div', role: 'rowheader' },
    list: { tag: 'div', role: 'listbox', tabIndex: 0 },
    listitem: { tag: 'div', role: 'option' },
    button: { tag: 'button' },
    dialog: { tag: 'div', role: 'dialog', tabIndex: -1, modal: true },
    text: { tag: 'p' },
  };
  // One element per described object (its id and role), kept while the object is
  // described, so a reader's place and the page's focus survive every update.
  function make(node, key) {
    const kind = ELEMENTS[node.role] || { tag: 'div' };
    const el = document.createElement(kind.tag);
    if (kind.tag === 'button') el.type = 'button';
    if (kind.role) el.setAttribute('role', kind.role);
    if (kind.modal) el.setAttribute('aria-modal', 'true');
    if (kind.tabIndex !== undefined) el.tabIndex = kind.tabIndex;
    el.id = 'a11y-' + key;
    el.addEventListener('click', () => tap(el.dataset.path));
    return el;
  }

  // Names and states.
  function fill(node, el) {
    const text = label(node);
    if (node.role === 'grid' || node.role === 'list' || node.role === 'dialog' || node.role === 'group') {
      if (node.name) el.setAttribute('aria-label', node.name);
      else el.removeAttribute('aria-label');
      if (node.role === 'group') {
        if (node.name) el.setAttribute('role', 'group');
        else el.removeAttribute('role');
      }
    } else if (el.textContent !== text) {
      el.textContent = text;
    }
    if (node.path) el.dataset.path = node.path;
    else delete el.dataset.path;
    if (node.role === 'button') {
      if (node.state === 'disabled') el.setAttribute('aria-disabled', 'true');
      else el.removeAttribute('aria-disabled');
    }
    if (node.role === 'listitem') {
      el.setAttribute('aria-checked', node.state === 'used' ? 'true' : 'false');
      el.setAttribute('aria-selected', node.focused ? 'true' : 'false');
    }
  }

  // A container's children as listed, moving only what is out of place (a moved
  // element would lose the focus).
  function place(container, list) {
    const wanted = new Set(list);
    for (const child of [...container.children]) if (!wanted.has(child)) child.remove();
    list.forEach((el, i) => {
      if (container.children[i] !== el) container.insertBefore(el, container.children[i] || null);
    });
  }

  function render(nodes) {
    const kept = new Map();
    const els = nodes.map((node) => {
      const key = (node.id ?? '') + '-' + node.role;
      const el = elements.get(key) || make(node, key);
      kept.set(key, el);
      fill(node, el);
      return el;
    });
    elements = kept;
    const children = new Map([[root, [heading]]]);
    for (const el of els) children.set(el, []);
    // A grid's cells go in rows, by row and then column; its column headers in a row
    // above them and each row's header first in its row, so a reader names the column
    // or the row it moves into (the table is read by place: the header row has an empty
    // corner over the row headers).
    const tables = new Map(); // grid element -> { cells: Map(row -> [[column, el]]), rowHeads, columnHeads }
    nodes.forEach((node, i) => {
      const parent = node.parent >= 0 ? els[node.parent] : root;
      const inGrid = node.parent >= 0 && nodes[node.parent].role === 'grid';
      if (inGrid && (node.role === 'cell' || node.role === 'rowheader' || node.role === 'columnheader')) {
        if (!tables.has(parent)) tables.set(parent, { cells: new Map(), rowHeads: new Map(), columnHeads: [] });
        const table = tables.get(parent);
        if (node.role === 'columnheader') table.columnHeads.push([node.column, els[i]]);
        else if (node.role === 'rowheader') table.rowHeads.set(node.row, els[i]);
        else {
          if (!table.cells.has(node.row)) table.cells.set(node.row, []);
          table.cells.get(node.row).push([node.column, els[i]]);
        }
        return;
      }
      children.get(parent).push(els[i]);
    });
    const keptRows = new Map();
    const row = (key, index) => {
      let el = rows.get(key);
      if (!el) {
        el = document.createElement('div');
        el.setAttribute('role', 'row');
      }
      if (el.getAttribute('aria-rowindex') !== String(index)) el.setAttribute('aria-rowindex', String(index));
      keptRows.set(key, el);
      return el;
    };
    const at = (el, column) => {
      if (el.getAttribute('aria-colindex') !== String(column)) el.setAttribute('aria-colindex', String(column));
      return el;
    };
    const byColumn = (a, b) => a[0] - b[0];
    for (const [grid, table] of tables) {
      const head = table.columnHeads.length ? 1 : 0, side = table.rowHeads.size ? 1 : 0;
      if (head) {
        const top = row(grid.id + '-head', 1);
        const line = table.columnHeads.sort(byColumn).map(([c, el]) => at(el, c + 1 + side));
        if (side) {
          let corner = rows.get(grid.id + '-corner');
          if (!corner) {
            corner = document.createElement('div');
            corner.setAttribute('role', 'gridcell');
          }
          keptRows.set(grid.id + '-corner', corner);
          line.unshift(at(corner, 1));
        }
        children.get(grid).push(top);
        place(top, line);
      }
      const indices = new Set([...table.cells.keys(), ...table.rowHeads.keys()]);
      for (const r of [...indices].sort((a, b) => a - b)) {
        const el = row(grid.id + '-row-' + r, r + 1 + head);
        const line = (table.cells.get(r) || []).sort(byColumn).map(([c, cell]) => at(cell, c + 1 + side));
        if (table.rowHeads.has(r)) line.unshift(at(table.rowHeads.get(r), 1));
        children.get(grid).push(el);
        place(el, line);
      }
    }
    rows = keptRows;
    for (const [container, list] of children) place(container, list);
    return els;
  }

  // The focused node: its grid or list box takes the page's focus with it as the active
  // descendant; a button or dialog takes it itself. The page's own controls (the update
  // note) keep a focus they have.
  function focus(nodes, els) {
    const at = nodes.findIndex((n) => n.focused);
    for (let i = 0; i < nodes.length; i++)
      if (i !== nodes[at]?.parent && (nodes[i].role === 'grid' || nodes[i].role === 'list'))
        els[i].removeAttribute('aria-activedescendant');
    if (at < 0) return;
    let target = els[at];
    const owner = nodes[at].parent >= 0 ? nodes[nodes[at].parent] : null;
    if ((nodes[at].role === 'cell' || nodes[at].role === 'listitem') && owner &&
        (owner.role === 'grid' || owner.role === 'list')) {
      target = els[nodes[at].parent];
      if (target.getAttribute('aria-activedescendant') !== els[at].id)
        target.setAttribute('aria-activedescendant', els[at].id);
    }
    const active = document.activeElement;
    const ours = !active || active === document.body || active.id === 'game' || root.contains(active);
    if (ours && active !== target) target.focus({ preventScroll: true });
  }

  function announce(say) {
    if (!say || !say.length) return;
    // The same words twice still change the region's text.
    said++;
    live.textContent = say.join('. ') + (said % 2 ? '' : '\u00a0');
  }

  window.logicgridA11y = {
    update(json) {
      if (!root) setup();
      const d = JSON.parse(json);
      const nodes = d.nodes || [];
      const els = render(nodes);
      focus(nodes, els);
      announce(d.say);
    },
  };
})();
