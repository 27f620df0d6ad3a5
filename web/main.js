// Starts the game on the page: checks what the browser has, loads the build, makes the
// sounds, waits for the fonts and sprites, then hands the canvas, input, resizing, the
// back gesture and pausing to the game (src/backends/web/). Keeps the offline copy and
// tells the player when a new build is ready.
'use strict';
(function () {
  // This build's files by their plain names (web/make_site.mjs fills it in): the names
  // carry the content's hash, so no cache can mix two builds.
  const BUILD = @FILES@;
  const canvas = document.getElementById('game');
  const status = document.getElementById('status');
  const message = document.getElementById('message');
  const retry = document.getElementById('retry');
  // Times are milliseconds from navigation; marks break the start down for the notes.
  const stats = { navigationToReadyMs: null, frames: [], drawn: 0, marks: {} };
  const mark = (name) => { stats.marks[name] = Math.round(performance.now()); };
  mark('page');
  let started = false;
  window.logicgrid = { stats };

  function fail(text, canRetry) {
    message.textContent = text;
    retry.hidden = !canRetry;
    status.hidden = false;
    window.logicgrid.error = text;
  }
  retry.addEventListener('click', () => location.reload());
  // A download that fails inside the loader surfaces only as an uncaught error.
  const failedLoad = () => {
    if (!started) fail('The game could not be loaded. Check the connection and try again.', true);
  };
  window.addEventListener('error', failedLoad);
  window.addEventListener('unhandledrejection', failedLoad);

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run the game: it has no WebAssembly. Please use a current browser.', false);
    return;
  }
  if (!canvas.getContext || !canvas.getContext('2d', { alpha: false })) {
    fail('This browser cannot run the game: it cannot draw on a canvas.', false);
    return;
  }

  const params = new URLSearchParams(location.search);
  const lang = params.get('lang');
  // A link to a puzzle: ?code=2-ABCD2345 or #code=2-ABCD2345.
  const hashCode = () => new URLSearchParams(location.hash.slice(1)).get('code') || '';
  let linkCode = (params.get('code') || hashCode()).slice(0, 64);
  const worker = 'serviceWorker' in navigator && location.protocol !== 'file:' ? navigator.serviceWorker : null;

  function devicePixels() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    return [w, h, dpr];
  }

  const Module = window.Module = {
    canvas,
    // The faces the game measures and draws with: a Japanese one first for Japanese.
    fontFaces: (ja) => ja ? '"Noto Sans CJK JP", "Hiragino Sans", "Yu Gothic", "Noto Sans", sans-serif'
                          : '"Noto Sans", "Noto Sans CJK JP", "Hiragino Sans", "Yu Gothic", sans-serif',
    resourceRoot: '/resources',
    locateFile: (name, prefix) => (prefix || '') + (BUILD[name] || name),
    // ?lang=en|jp chooses; otherwise the browser's language.
    language: lang === 'jp' || lang === 'ja' ? 'ja' : lang === 'en' ? 'en'
      : (navigator.language || 'en').toLowerCase().split('-')[0],
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onAbort: (what) => fail('The game could not start (' + what + '). Check the connection and try again.', true),
    onFrameDrawn(stepMs, listMs, replayMs) {
      stats.drawn++;
      stats.frames.push([stepMs, listMs, replayMs]);
      if (stats.frames.length > 600) stats.frames.shift();
      if (stats.navigationToReadyMs === null) {
        stats.navigationToReadyMs = performance.now();
        status.hidden = true;
        document.body.dataset.ready = '1';
        // The offline copy is fetched once the game runs, so the first start does not
        // share its bandwidth (and the copy finds these files in the HTTP cache).
        if (worker) setTimeout(keepOffline, 0);
      }
    },
    onRuntimeInitialized() {
      mark('runtime');
      Promise.all([fontsReady, Module.webLibrary.preloadSprites('Sprites'), claimStorage()])
        .then(start, (e) => fail(String(e), true));
    },
  };

  // Text is measured once per label: the faces must be there before the first layout.
  // They load while the game downloads (the font stack is the game's own).
  const fontsReady = (function () {
    if (!document.fonts) return Promise.resolve();
    const ja = Module.language === 'ja';
    const faces = Module.fontFaces(ja), sample = ja ? '国' : 'A';
    return Promise.all([document.fonts.load('16px ' + faces, sample), document.fonts.load('bold 16px ' + faces, sample)])
      .catch(() => {});
  })();

  // One tab keeps the game: the first holds a lock for its life, and a second one opened
  // meanwhile plays without writing (two writers would undo each other's moves).
  function claimStorage() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve();
    return new Promise((resolve) => {
      navigator.locks.request('logicgrid-storage', { ifAvailable: true }, (lock) => {
        if (!lock) {
          Module.readOnlyStorage = true;
          note('tab');
        }
        resolve();
        return lock ? new Promise(() => {}) : undefined;
      }).catch(() => resolve());
    });
  }

  // A note the player reads once and closes: storage blocked or full, another tab.
  const NOTES = Module.language === 'ja' ? {
    blocked: 'このブラウザはこのページのデータを保存できません。ページを閉じるとゲームは残りません。',
    full: 'ブラウザの保存領域がいっぱいです。これからの手は保存されません。',
    tab: 'このゲームは別のタブでも開いています。このタブでの手は保存されません。',
    ok: 'OK',
  } : {
    blocked: 'This browser keeps nothing for this page: the game will be lost when you leave.',
    full: 'The browser\'s storage for this page is full: moves from now on are not kept.',
    tab: 'The game is open in another tab: moves made in this one are not kept.',
    ok: 'OK',
  };
  const noted = new Set();
  function note(kind) {
    if (noted.has(kind)) return;
    noted.add(kind);
    const box = document.getElementById('note');
    document.getElementById('note-text').textContent = NOTES[kind];
    const ok = document.getElementById('note-ok');
    ok.textContent = NOTES.ok;
    ok.onclick = () => { box.hidden = true; };
    box.dataset.kind = kind;
    box.hidden = false;
  }
  Module.onStorageError = (e) => note(e && e.name === 'QuotaExceededError' ? 'full' : 'blocked');

  // The game's "Share": a link to this page with the puzzle's code (?code=, which opens
  // it), through the system's share sheet where the browser has one, else copied with a
  // short note.
  const COPIED = Module.language === 'ja' ? 'リンクをコピーしました' : 'Link copied';
  Module.shareLink = (query) => {
    const url = new URL(location.pathname, location.origin);
    url.search = query;
    const link = url.href;
    window.logicgrid.shared = link;
    if (navigator.share) {
      navigator.share({ title: document.title, url: link }).catch(() => {});
      return;
    }
    Module.webLibrary.copy(link).then((done) => { if (done) toast(COPIED); });
  };
  let toastTimer = 0;
  function toast(text) {
    let box = document.getElementById('toast');
    if (!box) {
      box = document.createElement('div');
      box.id = 'toast';
      box.setAttribute('role', 'status');
      box.style.cssText = 'position:fixed;left:50%;bottom:12%;transform:translateX(-50%);padding:10px 18px;' +
        'border-radius:20px;background:rgba(30,35,48,0.92);color:#fff;font:16px sans-serif;pointer-events:none';
      document.body.appendChild(box);
    }
    box.textContent = text;
    box.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => { box.hidden = true; }, 2500);
  }

  function start() {
    mark('fontsAndSprites');
    const FS = Module.FS;
    try { FS.mkdir('/resources/Sounds'); } catch (e) { /* already there */ }
    for (const [name, bytes] of Object.entries(sounds())) FS.writeFile('/resources/Sounds/' + name, bytes);
    Module.callMain([]);
    mark('main');
    // The first layout and frame in a task of their own: a phone's page stays
    // responsive between the game's start and its first frame.
    setTimeout(firstFrame, 0);
  }

  function firstFrame() {
    Module._web_resize(...devicePixels());
    started = true;
    listen();
    openLink();
    // A #code= link followed while the game runs.
    window.addEventListener('hashchange', () => {
      linkCode = hashCode().slice(0, 64);
      openLink();
    });
  }

  // A link's code goes to the game as a paste over the board, which opens "Enter a
  // code" with it typed in: Play opens the puzzle, over a game in progress too (the
  // player chooses), and back keeps the game. Not over the first start's how-to-play.
  function openLink() {
    if (!linkCode) return;
    // A reload, or the link kept as the installed app's start, does not ask again.
    const url = new URL(location.href);
    url.searchParams.delete('code');
    url.hash = '';
    history.replaceState(history.state, '', url);
    if (!shown('Main/Root/InGame') || shown('Main/Root/HowToPlay') || shown(BACK_MENU)) {
      setTimeout(openLink, 300);
      return;
    }
    Module.ccall('web_paste', null, ['string'], [linkCode]);
    linkCode = '';
  }

  // Shift, Ctrl, Alt and Meta as the host's bits (web_host.h).
  const modifiers = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);

  function listen() {
    const lib = Module.webLibrary;
    const point = (e) => {
      const r = canvas.getBoundingClientRect();
      const dpr = canvas.width / Math.max(1, r.width);
      return [(e.clientX - r.left) * dpr, (e.clientY - r.top) * dpr];
    };
    // Every finger goes to the game with its own id (two make a pinch); the mouse's
    // left button is pointer 0, as its other button's strokes are.
    const down = new Set();
    const mouse = (e) => e.pointerType === 'mouse';
    const id = (e) => mouse(e) ? 0 : e.pointerId;
    canvas.addEventListener('pointerdown', (e) => {
      unlockSound(lib);
      // The mouse's right button marks or clears; its others are the browser's (back).
      if (mouse(e) && e.button !== 0) {
        if (e.button === 2) {
          // Held and moved, it marks the cells it crosses too.
          Module._web_hover(1, ...point(e));
          Module._web_secondary_held(1);
          Module._web_secondary_tap(...point(e));
        }
        return;
      }
      if (down.has(e.pointerId)) return;
      down.add(e.pointerId);
      canvas.setPointerCapture(e.pointerId);
      Module._web_pointer(id(e), 0, ...point(e));
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => {
      if (mouse(e) && (e.buttons & 2) === 0) Module._web_secondary_held(0);
      if (mouse(e)) Module._web_hover(1, ...point(e)); // a finger hovers nothing
      if (down.has(e.pointerId)) Module._web_pointer(id(e), 1, ...point(e));
    });
    canvas.addEventListener('pointerleave', (e) => {
      if (!mouse(e)) return;
      Module._web_hover(0, 0, 0);
      Module._web_secondary_held(0);
    });
    canvas.addEventListener('pointerup', (e) => { if (mouse(e) && e.button === 2) Module._web_secondary_held(0); });
    const end = (phase) => (e) => {
      if (!down.delete(e.pointerId)) return;
      Module._web_pointer(id(e), phase, ...point(e));
    };
    canvas.addEventListener('pointerup', end(2));
    canvas.addEventListener('pointercancel', end(3));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // With Ctrl it zooms the board, not the page: the wheel over the canvas is always the
    // game's. A touchpad's pinch arrives as a wheel with ctrlKey set and Ctrl not held,
    // its deltaY -100 times the log of the fingers' change of scale: that zooms the
    // board by the fingers' own scale (a step at most as large as a wheel's notch).
    canvas.addEventListener('wheel', (e) => {
      const unit = e.deltaMode === 1 ? 1 : e.deltaMode === 2 ? 10 : 1 / 100;
      if (e.ctrlKey && !ctrlHeld && e.deltaMode === 0 && e.deltaY !== 0) {
        const notch = 1.15;
        Module._web_zoom(...point(e), Math.min(notch, Math.max(1 / notch, Math.exp(-e.deltaY / 100))));
      } else {
        Module._web_wheel(...point(e), -e.deltaX * unit, -e.deltaY * unit, modifiers(e));
      }
      e.preventDefault();
    }, { passive: false });
    // Whether Ctrl (or Meta) is really held, which a pinch's wheel says it is.
    let ctrlHeld = false;
    const held = (e) => { ctrlHeld = e.ctrlKey || e.metaKey; };
    window.addEventListener('keydown', held, true);
    window.addEventListener('keyup', held, true);
    window.addEventListener('blur', () => { ctrlHeld = false; });
    // Where the mouse is, for the zoom keys below.
    let overCanvas = false;
    canvas.addEventListener('pointerenter', (e) => { if (mouse(e)) overCanvas = true; });
    canvas.addEventListener('pointerleave', (e) => { if (mouse(e)) overCanvas = false; });
    // Ctrl with +, - or 0 zooms the board while the pointer or the focus is on the game
    // (the canvas, or the page itself, or the readers' mirror of it); elsewhere on the
    // page they stay the browser's page zoom.
    const ZOOM_KEYS = new Set(['=', '+', '-', '0']);
    const onGame = () => overCanvas || document.activeElement === canvas || document.activeElement === document.body ||
      !document.activeElement || !!document.activeElement.closest('#a11y');
    // Keys go to the game (Escape is its back key); the browser keeps those the game
    // does not play by (its shortcuts), and a text field of the page keeps them all.
    const typing = (t) => t instanceof Element && (t.isContentEditable || t.matches('input, textarea, select'));
    window.addEventListener('keydown', (e) => {
      if (!e.key || e.isComposing || typing(e.target)) return;
      // Ctrl+V is left to the browser, whose paste event brings the text (below).
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'v') return;
      const held = modifiers(e);
      if ((e.ctrlKey || e.metaKey) && ZOOM_KEYS.has(e.key) && !onGame()) return;
      if (Module.ccall('web_key', 'number', ['string', 'number', 'number'], [e.key, held, e.repeat ? 1 : 0]))
        e.preventDefault();
    });
    window.addEventListener('paste', (e) => {
      if (typing(e.target) || !e.clipboardData) return;
      // A code is ten characters; only the start of a long paste goes in (ccall copies
      // its strings onto the small stack).
      Module.ccall('web_paste', null, ['string'], [e.clipboardData.getData('text/plain').slice(0, 256)]);
      e.preventDefault();
    });
    listenBack();
    window.addEventListener('resize', () => Module._web_resize(...devicePixels()));
    // A canvas the browser dropped and gave back is blank: the next frame is drawn whole.
    canvas.addEventListener('contextrestored', () => Module._web_redraw());
    document.addEventListener('visibilitychange', () => Module._web_pause(document.hidden ? 1 : 0));
    window.addEventListener('pagehide', () => Module._web_pause(1));
    window.addEventListener('pageshow', (e) => { if (e.persisted) Module._web_pause(0); });
  }

  // The phone's back gesture: while back has something to do in the game, one history
  // entry is kept pushed, and going back from it is the game's back key. Back on the
  // bare board opens the new-game menu; back from that menu leaves (the browser shows
  // the page before, an installed app closes), so while it is open no entry is pushed.
  const BACK_MENU = 'Main/Root/NewGame';
  const shown = (p) => Module.ccall('web_shown', 'number', ['string'], [p]) === 1;
  let pushed = !!(history.state && history.state.logicgrid); // a reload stays on it
  let backMenu = 0, backPending = 0; // backMenu: the watch while that menu is open
  let pushedAt = location.href;
  const push = () => {
    if (pushed) return;
    history.pushState({ logicgrid: true }, '');
    pushed = true;
    pushedAt = location.href;
  };
  function listenBack() {
    push();
    window.addEventListener('popstate', (e) => {
      // A #code= link followed is a new entry, not back (hashchange opens it).
      if (location.href !== pushedAt) {
        pushed = false;
        setTimeout(push, 0);
        return;
      }
      pushed = !!(e.state && e.state.logicgrid);
      const before = shown(BACK_MENU);
      Module._web_back();
      // What the back did shows within the game's next frames.
      clearTimeout(backPending);
      backPending = setTimeout(() => {
        if (before || !shown(BACK_MENU)) {
          push();
          return;
        }
        // Until that menu closes another way (a tap, a key), back leaves.
        clearInterval(backMenu);
        backMenu = setInterval(() => {
          if (shown(BACK_MENU)) return;
          clearInterval(backMenu);
          backMenu = 0;
          push();
        }, 200);
      }, 250);
    });
  }

  function unlockSound(lib) {
    if (lib.audio || !window.AudioContext) return;
    lib.audio = new AudioContext();
    lib.gain = lib.audio.createGain();
    lib.gain.gain.value = lib.volume;
    lib.gain.connect(lib.audio.destination);
    lib.audio.resume();
  }

  // The page speaks the game's language (screen readers, the browser's translation offer).
  if (Module.language === 'ja') {
    document.documentElement.lang = 'ja';
    document.title = 'ロジックグリッド';
    canvas.setAttribute('aria-label', document.title);
  }

  // A new build: the service worker (sw.js) installs it whole beside the running one and
  // waits; the page offers to restart into it (also when it finds one waiting at its
  // start: a reload in place does not free the old one), and once no page runs the old
  // build, the next start is the new one.
  const updateBox = document.getElementById('update');
  const UPDATE_TEXT = Module.language === 'ja'
    ? ['新しいバージョンがあります。', '再起動', 'あとで']
    : ['A new version is ready.', 'Restart', 'Later'];
  let switching = false;
  function switchTo(waiting) {
    if (switching) return;
    switching = true;
    worker.addEventListener('controllerchange', () => location.reload());
    waiting.postMessage('activate');
  }
  function offerUpdate(reg) {
    // The first install replaces nothing; only a build beside a running one is news.
    if (!reg.waiting || !worker.controller || updateBox.dataset.shown) return;
    updateBox.dataset.shown = '1';
    const [text, now, later] = UPDATE_TEXT;
    document.getElementById('update-text').textContent = text;
    const nowButton = document.getElementById('update-now'), laterButton = document.getElementById('update-later');
    nowButton.textContent = now;
    laterButton.textContent = later;
    nowButton.onclick = () => {
      // The game saves on pause; the reload would do it too, this makes it first.
      if (started) Module._web_pause(1);
      switchTo(reg.waiting);
    };
    laterButton.onclick = () => { updateBox.hidden = true; };
    updateBox.hidden = false;
    document.body.dataset.update = 'ready';
  }
  function keepOffline() {
    worker.register('sw.js').then((reg) => {
      offerUpdate(reg);
      reg.addEventListener('updatefound', () => {
        const w = reg.installing;
        if (w) w.addEventListener('statechange', () => { if (w.state === 'installed') offerUpdate(reg); });
      });
      // A page left open for days still hears of a new build when it comes back.
      document.addEventListener('visibilitychange', () => { if (!document.hidden) reg.update().catch(() => {}); });
      window.logicgrid.checkForUpdate = () => reg.update();
    }, (e) => console.warn('No offline copy: ' + e));
  }

  // Both download at once and run in this order: the game asks the line breaker from
  // its first layout on.
  function load() {
    for (const src of ['linebreak.js', 'logicgrid.js']) {
      const script = document.createElement('script');
      script.src = BUILD[src];
      script.async = false;
      script.onerror = () => fail('The game could not be loaded. Check the connection and try again.', true);
      document.body.appendChild(script);
    }
  }
  // The clips are made while the build downloads (web/sounds.js).
  let clips = null;
  const sounds = () => clips || (clips = logicgridSounds());

  load();
  setTimeout(sounds, 0);
})();
