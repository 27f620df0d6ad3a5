// Serves a built site the way a static host should (docs/web.md): the precompressed
// .br or .gz copy with Content-Encoding when the browser accepts it, the MIME types
// the browser checks (application/wasm streams only with its own), hashed files kept
// for a year, the rest revalidated on every load.
// `node web/serve.mjs SITE [PORT] [HOST]`; the tests use createSiteServer.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json', '.png': 'image/png', '.svg': 'image/svg+xml', '.css': 'text/css',
};
// make_site.mjs names code and data name.<12 hex digits>.ext.
export const HASHED_NAME = /\.[0-9a-f]{12}\.[a-z]+$/;

// The encodings the request accepts (q > 0), by name.
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// options.root (may be changed while serving: the update test swaps builds);
// options.onRequest(req, {status, encoding, bytes}) sees every answer.
export function createSiteServer(options) {
  return http.createServer((req, res) => {
    const done = (status, headers, body, encoding = null) => {
      res.writeHead(status, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      options.onRequest?.(req, { status, encoding, bytes: body ? body.length : 0 });
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return done(405, { Allow: 'GET, HEAD' });
    const root = path.resolve(options.root);
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://host').pathname);
    } catch {
      return done(400, {});
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep)) return done(403, {});
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      return done(404, { 'Content-Type': 'text/plain' }, Buffer.from('not found\n'));
    }
    if (!stat.isFile()) return done(404, { 'Content-Type': 'text/plain' }, Buffer.from('not found\n'));
    const ext = path.extname(file);
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': HASHED_NAME.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    let served = file, encoding = null;
    const encodings = accepted(req.headers['accept-encoding']);
    for (const [name, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (encodings.has(name) && fs.existsSync(file + suffix)) {
        served = file + suffix;
        encoding = name;
        break;
      }
    }
    if (fs.existsSync(file + '.br') || fs.existsSync(file + '.gz')) headers.Vary = 'Accept-Encoding';
    if (encoding) headers['Content-Encoding'] = encoding;
    const s = served === file ? stat : fs.statSync(served);
    headers.ETag = '"' + s.size.toString(36) + '-' + Math.floor(s.mtimeMs).toString(36) + (encoding ? '-' + encoding : '') + '"';
    if (req.headers['if-none-match'] === headers.ETag) return done(304, headers);
    const body = fs.readFileSync(served);
    headers['Content-Length'] = body.length;
    done(200, headers, body, encoding);
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [root, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web/serve.mjs SITE [PORT] [HOST]');
    process.exit(2);
  }
  createSiteServer({ root }).listen(Number(port), host, () => {
    console.log('Serving the game on http://' + host + ':' + port + '/ (Ctrl+C stops)');
  });
}
