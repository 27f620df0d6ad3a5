// The browser side of web_host.cpp: canvas replay of the draw list, text metrics and
// line breaks, sound, the private folder mirrored to localStorage. Linked into the
// game's script with --js-library; the page (web/main.js) gives Module.canvas.
mergeInto(LibraryManager.library, {
  // Library objects are written out as source text at link time, so the state is made
  // by init (Maps would not survive) and every member is a plain function property.
  $LG: {
    init: function () {
      LG.strings = [];
      LG.sprites = new Map(); // resource path -> decoded image, or null when it failed
      LG.tinted = new Map(); // path|w|h|rgb -> canvas
      LG.widths = new Map();
      LG.fonts = new Map();
      LG.audio = null;
      LG.gain = null;
      LG.volume = 1;
      LG.clips = new Map();
      LG.fileTimes = new Map();
      LG.storagePrefix = 'logicgrid:file:';
      LG.decoder = new TextDecoder();
    },
    fontStack: function (bold, size) {
      const ja = Module.language === 'ja';
      return (bold ? 'bold ' : '') + size + 'px ' + (Module.fontFaces ? Module.fontFaces(ja) : 'sans-serif');
    },
    measureCtx: function () {
      if (!LG.mctx) LG.mctx = document.createElement('canvas').getContext('2d');
      return LG.mctx;
    },
    // Ascent and descent of the font (not of a text), cached per size.
    font: function (size) {
      let f = LG.fonts.get(size);
      if (!f) {
        const ctx = LG.measureCtx();
        ctx.font = LG.fontStack(false, size);
        const m = ctx.measureText('国Agy');
        const ascent = m.fontBoundingBoxAscent || size * 0.88;
        const descent = m.fontBoundingBoxDescent || size * 0.32;
        f = { ascent, descent };
        LG.fonts.set(size, f);
      }
      return f;
    },
    width: function (text, bold, size) {
      const key = size + (bold ? 'b' : 'r') + text;
      let w = LG.widths.get(key);
      if (w === undefined) {
        const ctx = LG.measureCtx();
        ctx.font = LG.fontStack(bold, size);
        w = ctx.measureText(text).width;
        if (LG.widths.size > 20000) LG.widths.clear();
        LG.widths.set(key, w);
      }
      return w;
    },
    readResource: function (path, exts) {
      for (const ext of exts) {
        try {
          return FS.readFile(Module.resourceRoot + '/' + path + ext);
        } catch (e) { /* next extension */ }
      }
      return null;
    },
    // Decodes every sprite once, before the first frame (drawing must not wait).
    preloadSprites: function (folder) {
      let names = [];
      try {
        names = FS.readdir(Module.resourceRoot + '/' + folder).filter((n) => /\.(svg|png)$/.test(n));
      } catch (e) { return Promise.resolve(); }
      return Promise.all(names.map((name) => {
        const bytes = FS.readFile(Module.resourceRoot + '/' + folder + '/' + name);
        const type = name.endsWith('.svg') ? 'image/svg+xml' : 'image/png';
        const url = URL.createObjectURL(new Blob([bytes], { type }));
        const img = new Image();
        img.src = url;
        const key = folder + '/' + name.replace(/\.(svg|png)$/, '');
        return img.decode().then(() => LG.sprites.set(key, img), () => LG.sprites.set(key, null));
      }));
    },
    sprite: function (path, w, h, r, g, b) {
      w = Math.max(1, Math.round(w));
      h = Math.max(1, Math.round(h));
      const key = path + '|' + w + '|' + h + '|' + r + ',' + g + ',' + b;
      let c = LG.tinted.get(key);
      if (c !== undefined) return c;
      const img = LG.sprites.get(path);
      c = null;
      if (img) {
        c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        const x = c.getContext('2d');
        x.drawImage(img, 0, 0, w, h);
        // Tint: the colour where the sprite is, multiplied into its own colours.
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
        x.fillRect(0, 0, w, h);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(img, 0, 0, w, h);
      }
      if (LG.tinted.size > 2000) LG.tinted.clear();
      LG.tinted.set(key, c);
      return c;
    },
    listFiles: function (folder, out) {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name;
        const st = FS.stat(path);
        if (FS.isDir(st.mode)) LG.listFiles(path, out);
        else out.set(path, st.mtime.getTime());
      }
      return out;
    },
    // Where the clipboard API is missing or refuses (no secure context, an old
    // browser): the text selected in a field off screen and the copy command.
    copyBySelection: function (t) {
      const field = document.createElement('textarea');
      field.value = t;
      field.setAttribute('readonly', '');
      field.style.cssText = 'position:fixed;left:-9999px;top:0;opacity:0';
      document.body.appendChild(field);
      field.select();
      let done = false;
      try { done = document.execCommand('copy'); } catch (e) { /* refused */ }
      field.remove();
      if (Module.canvas) Module.canvas.focus({ preventScroll: true });
      if (!done) console.warn('Cannot copy: ' + t);
      return done;
    },
    // The clipboard's API, else the copy command; a promise of whether it was copied.
    copy: function (t) {
      if (navigator.clipboard && navigator.clipboard.writeText)
        return navigator.clipboard.writeText(t).then(() => true, () => LG.copyBySelection(t));
      return Promise.resolve(LG.copyBySelection(t));
    },
    toBase64: function (bytes) {
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(s);
    },
  },

  web_measure__deps: ['$LG'],
  web_measure: function (text, length, bold, size) {
    return LG.width(UTF8ToString(text, length), bold !== 0, size);
  },

  web_line_height__deps: ['$LG'],
  web_line_height: function (size) {
    const f = LG.font(size);
    return f.ascent + f.descent;
  },

  // One value per UTF-8 byte: 0 must break, 1 allow, 2 no break, 3 inside a character.
  web_breaks__deps: ['$LG'],
  web_breaks: function (text, length, language, out) {
    const bytes = HEAPU8.subarray(text, text + length);
    const s = LG.decoder.decode(bytes);
    // The byte offset just after each UTF-16 position.
    const byteEnd = new Int32Array(s.length + 1);
    let b = 0;
    for (let i = 0; i < s.length; i++) {
      const c = s.codePointAt(i);
      const n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      for (let k = 0; k < n - 1; k++) HEAP8[out + b + k] = 3;
      b += n;
      HEAP8[out + b - 1] = 2;
      byteEnd[i] = b;
      if (c >= 0x10000) byteEnd[++i] = b;
    }
    const breaker = new LogicGridLineBreaker(s);
    let bk;
    while ((bk = breaker.nextBreak())) {
      if (bk.position <= 0 || bk.position > s.length) continue;
      HEAP8[out + byteEnd[bk.position - 1] - 1] = bk.required ? 0 : 1;
    }
  },

  web_draw__deps: ['$LG'],
  // The page preloads sprites and unlocks sound through Module.webLibrary.
  web_draw__postset: 'LG.init(); Module.webLibrary = LG;',

  // A region (rw > 0): only it is redrawn, from the items that paint into it.
  web_draw: function (commands, count, strings, offsets, newStrings, reset, rx, ry, rw, rh) {
    if (reset) LG.strings.length = 0;
    for (let i = 0; i < newStrings; i++) {
      const a = HEAP32[(offsets >> 2) + i], z = HEAP32[(offsets >> 2) + i + 1];
      LG.strings.push(LG.decoder.decode(HEAPU8.subarray(strings + a, strings + z)));
    }
    const canvas = Module.canvas;
    const ctx = LG.ctx || (LG.ctx = canvas.getContext('2d', { alpha: false }));
    const f = HEAPF32.subarray(commands >> 2, (commands >> 2) + count);
    const S = LG.strings;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    const region = rw > 0;
    if (region) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(rx, ry, rw, rh);
      ctx.clip();
      ctx.fillRect(rx, ry, rw, rh);
    } else {
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    const byte = (v) => Math.max(0, Math.min(255, Math.round(v * 255)));
    let i = 0;
    while (i < count) {
      const text = f[i] === 1, clipped = f[i + 1] === 1;
      const x = f[i + 6], y = f[i + 7], w = f[i + 8], h = f[i + 9], turns = f[i + 10];
      const r = byte(f[i + 11]), g = byte(f[i + 12]), b = byte(f[i + 13]), a = f[i + 14];
      ctx.save();
      if (clipped) {
        ctx.beginPath();
        ctx.rect(Math.floor(f[i + 2]), Math.floor(f[i + 3]), Math.ceil(f[i + 4]), Math.ceil(f[i + 5]));
        ctx.clip();
      }
      if (turns) {
        // Counter-clockwise quarter turns about the centre (canvas angles turn clockwise).
        ctx.translate(x + w / 2, y + h / 2);
        ctx.rotate(-turns * Math.PI / 2);
        ctx.translate(-(x + w / 2), -(y + h / 2));
      }
      ctx.globalAlpha = Math.min(1, a);
      i += 15;
      if (!text) {
        const sprite = f[i], radius = f[i + 1];
        i += 2;
        if (sprite < 0) {
          ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
          if (radius >= 0.5) {
            ctx.beginPath();
            ctx.roundRect(x, y, w, h, Math.min(radius, w / 2, h / 2));
            ctx.fill();
          } else {
            ctx.fillRect(x, y, w, h);
          }
        } else {
          const img = LG.sprite(S[sprite], w, h, r, g, b);
          if (img) ctx.drawImage(img, x, y, w, h);
        }
      } else {
        const size = f[i], lineHeight = f[i + 1], lines = f[i + 2];
        i += 3;
        const font = LG.font(size);
        const boxH = font.ascent + font.descent;
        ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
        ctx.textBaseline = 'alphabetic';
        for (let l = 0; l < lines; l++) {
          const cx = x + f[i], cy = y + f[i + 1], cw = f[i + 2], ch = f[i + 3], cellTurns = f[i + 4];
          const runs = f[i + 5];
          i += 6;
          let lx = cx;
          let ly = cy + (lineHeight > 0 ? (lineHeight - boxH) / 2 : 0) + font.ascent;
          const cell = ch > 0;
          if (cell) {
            // A cell of vertical text: the runs centred in (cx, cy, cw, ch), turned on
            // their own (counter-clockwise quarter turns, as the item's).
            let total = 0;
            for (let k = 0; k < runs; k++) total += LG.width(S[f[i + 2 * k]], f[i + 2 * k + 1] === 1, size);
            ctx.save();
            ctx.translate(cx + cw / 2, cy + ch / 2);
            if (cellTurns) ctx.rotate(-cellTurns * Math.PI / 2);
            lx = -total / 2;
            ly = -boxH / 2 + font.ascent;
          }
          for (let k = 0; k < runs; k++) {
            const s = S[f[i]], bold = f[i + 1] === 1;
            i += 2;
            ctx.font = LG.fontStack(bold, size);
            ctx.fillText(s, lx, ly);
            lx += LG.width(s, bold, size);
          }
          if (cell) ctx.restore();
        }
      }
      ctx.restore();
    }
    if (region) ctx.restore();
  },

  web_play__deps: ['$LG'],
  web_play: function (path, volume) {
    if (!LG.audio) return; // no gesture yet: the browser would refuse to play
    const p = UTF8ToString(path);
    let clip = LG.clips.get(p);
    if (!clip) {
      const bytes = LG.readResource(p, ['.wav', '.ogg']);
      if (!bytes) return;
      clip = LG.audio.decodeAudioData(bytes.slice().buffer);
      LG.clips.set(p, clip);
    }
    clip.then((buffer) => {
      const src = LG.audio.createBufferSource();
      const g = LG.audio.createGain();
      g.gain.value = Math.max(0, Math.min(1, volume));
      src.buffer = buffer;
      src.connect(g).connect(LG.gain);
      src.start();
    }, () => {});
  },

  web_set_volume__deps: ['$LG'],
  web_set_volume: function (volume) {
    LG.volume = Math.max(0, Math.min(1, volume));
    if (LG.gain) LG.gain.gain.value = LG.volume;
  },

  web_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  // A link to this page with the query (a puzzle's code): the page shares or copies it
  // (web/main.js).
  web_share: function (query) {
    if (Module.shareLink) Module.shareLink(UTF8ToString(query));
  },

  // Taps arrive as user gestures, which the clipboard asks for; where it refuses (no
  // secure context) the text is only logged.
  // The hand pointer over the canvas while the mouse is over something a click presses.
  web_set_hand: function (hand) {
    if (Module.canvas) Module.canvas.style.cursor = hand ? 'pointer' : '';
  },

  web_copy_text__deps: ['$LG'],
  web_copy_text: function (text) {
    LG.copy(UTF8ToString(text));
  },

  // Every file of the private folder whose time changed since the last call is copied
  // into localStorage (base64); files gone from the folder leave it too.
  web_sync_files__deps: ['$LG'],
  web_sync_files: function (folder) {
    // Another tab of the game writes (web/main.js): this one keeps nothing.
    if (Module.readOnlyStorage) return;
    let now;
    try {
      now = LG.listFiles(UTF8ToString(folder), new Map());
    } catch (e) { return; }
    const root = UTF8ToString(folder) + '/';
    // (No destructuring here: the link-time minifier of this emscripten mangles it.)
    now.forEach(function (time, path) {
      if (LG.fileTimes.get(path) === time) return;
      try {
        localStorage.setItem(LG.storagePrefix + path.slice(root.length), LG.toBase64(FS.readFile(path)));
        LG.fileTimes.set(path, time);
      } catch (e) {
        console.warn('Cannot keep ' + path + ' in the browser storage: ' + e);
        if (Module.onStorageError) Module.onStorageError(e);
      }
    });
    for (const path of LG.fileTimes.keys()) {
      if (now.has(path)) continue;
      LG.fileTimes.delete(path);
      try { localStorage.removeItem(LG.storagePrefix + path.slice(root.length)); } catch (e) { /* ignore */ }
    }
  },

  // A value that is not base64 or names a path outside the folder is skipped: the game
  // then starts as if the file were missing.
  web_restore_files__deps: ['$LG'],
  web_restore_files: function (folder) {
    const root = UTF8ToString(folder);
    try { FS.mkdirTree(root); } catch (e) { /* exists */ }
    let keys = [];
    try {
      for (let k = 0; k < localStorage.length; k++) keys.push(localStorage.key(k));
    } catch (e) {
      if (Module.onStorageError) Module.onStorageError(e);
      return;
    }
    for (const key of keys) {
      if (!key || !key.startsWith(LG.storagePrefix)) continue;
      const name = key.slice(LG.storagePrefix.length);
      if (!name || name.split('/').some((p) => p === '' || p === '.' || p === '..')) continue;
      try {
        const bin = atob(localStorage.getItem(key));
        const bytes = new Uint8Array(bin.length);
        for (let j = 0; j < bin.length; j++) bytes[j] = bin.charCodeAt(j);
        const path = root + '/' + name;
        const dir = path.slice(0, path.lastIndexOf('/'));
        if (dir !== root) FS.mkdirTree(dir);
        FS.writeFile(path, bytes);
        LG.fileTimes.set(path, FS.stat(path).mtime.getTime());
      } catch (e) {
        console.warn('Skipping a stored file that cannot be read: ' + name);
      }
    }
  },

  web_language: function (out, capacity) {
    const lang = Module.language || '';
    return stringToUTF8(lang, out, capacity);
  },

  // The browser's "reduce motion" preference, asked each frame (the query is kept).
  web_reduces_motion__deps: ['$LG'],
  web_reduces_motion: function () {
    if (LG.motion === undefined) LG.motion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
    return LG.motion && LG.motion.matches ? 1 : 0;
  },

  // The screen described for screen readers, as JSON (engine/accessibility.h): the
  // page's mirror (web/a11y.js) keeps hidden elements in step with it.
  web_accessibility: function (json) {
    if (window.logicgridA11y) window.logicgridA11y.update(UTF8ToString(json));
  },

  // The page's theme colour (<meta name="theme-color">), which colours a phone
  // browser's bar and an installed app's title: the game's background.
  web_set_page_color: function (r, g, b) {
    let meta = document.querySelector('meta[name="theme-color"]');
    if (!meta) {
      meta = document.createElement('meta');
      meta.name = 'theme-color';
      document.head.appendChild(meta);
    }
    meta.content = '#' + ((1 << 24) | (r << 16) | (g << 8) | b).toString(16).slice(1).toUpperCase();
  },

  web_frame_stats: function (stepMs, listMs, replayMs) {
    if (Module.onFrameDrawn) Module.onFrameDrawn(stepMs, listMs, replayMs);
  },
});
