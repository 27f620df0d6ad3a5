// Puts a build together as a static site: `node web/make_site.mjs STAGE SITE`.
// STAGE holds the page's files as built (index.html, main.js, sw.js, the manifest,
// icons/, screenshots/, logicgrid.{js,wasm,data}, linebreak.js). In SITE the code and
// data carry their content's hash in their names (a host may keep them for a year),
// index.html, main.js and sw.js name exactly this build's files, and every file that
// compresses has .br and .gz beside it for a host that serves precompressed files.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// Files whose names carry their hash, in the order the page needs them.
const HASHED = ['linebreak.js', 'logicgrid.js', 'logicgrid.wasm', 'logicgrid.data'];
// What the service worker keeps for offline play besides the hashed files: the page and
// the manifest (icons and screenshots are the browser's and the installer's, which
// fetch and keep them themselves).
const KEPT = ['./', 'manifest.webmanifest'];
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.webmanifest', '.json', '.svg', '.css']);

const sha = (buf, enc = 'hex') => crypto.createHash('sha256').update(buf).digest(enc);
const hashedName = (name, buf) => {
  const ext = path.extname(name);
  return name.slice(0, -ext.length) + '.' + sha(buf).slice(0, 12) + ext;
};

function copyTree(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const e of fs.readdirSync(from, { withFileTypes: true })) {
    if (e.isDirectory()) copyTree(path.join(from, e.name), path.join(to, e.name));
    else fs.copyFileSync(path.join(from, e.name), path.join(to, e.name));
  }
}

function listFiles(dir, base = dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => e.isDirectory()
    ? listFiles(path.join(dir, e.name), base) : [path.relative(base, path.join(dir, e.name))]).sort();
}

// Replaces @KEY@ once, failing when the template lacks it (a renamed marker would
// otherwise ship a page that names no files).
function fill(text, key, value, file) {
  const marker = '@' + key + '@';
  if (!text.includes(marker)) throw new Error(file + ' has no ' + marker);
  return text.split(marker).join(value);
}

export function makeSite(stage, site) {
  fs.rmSync(site, { recursive: true, force: true });
  fs.mkdirSync(site, { recursive: true });
  const read = (name) => fs.readFileSync(path.join(stage, name));
  const names = {};
  for (const name of HASHED) {
    const buf = read(name);
    names[name] = hashedName(name, buf);
    fs.writeFileSync(path.join(site, names[name]), buf);
  }
  const main = Buffer.from(fill(read('main.js').toString(), 'FILES', JSON.stringify(names), 'main.js'));
  names['main.js'] = hashedName('main.js', main);
  fs.writeFileSync(path.join(site, names['main.js']), main);
  // The page asks for the build while it parses, not three round trips later (page,
  // main.js, logicgrid.js); the attributes match the loader's own requests.
  const preload = [
    `<link rel="preload" href="${names['linebreak.js']}" as="script">`,
    `<link rel="preload" href="${names['logicgrid.js']}" as="script">`,
    `<link rel="preload" href="${names['logicgrid.wasm']}" as="fetch" type="application/wasm" crossorigin>`,
    `<link rel="preload" href="${names['logicgrid.data']}" as="fetch" crossorigin>`,
  ].join('\n');
  let html = read('index.html').toString();
  html = fill(html, 'MAIN', names['main.js'], 'index.html');
  html = fill(html, 'PRELOAD', preload, 'index.html');
  const index = Buffer.from(html);
  fs.writeFileSync(path.join(site, 'index.html'), index);
  fs.copyFileSync(path.join(stage, 'manifest.webmanifest'), path.join(site, 'manifest.webmanifest'));
  for (const dir of ['icons', 'screenshots']) copyTree(path.join(stage, dir), path.join(site, dir));

  // The worker checks each file against its hash, so no cache on the way can hand it
  // another build's bytes; the version (all of them together) names its cache.
  const kept = [...KEPT, names['main.js'], ...HASHED.map((n) => names[n])].map((url) => {
    const buf = url === './' ? index : fs.readFileSync(path.join(site, url));
    return [url, 'sha256-' + sha(buf, 'base64')];
  });
  const version = sha(JSON.stringify(kept)).slice(0, 16);
  let sw = read('sw.js').toString();
  sw = fill(sw, 'VERSION', version, 'sw.js');
  sw = fill(sw, 'FILES', JSON.stringify(kept), 'sw.js');
  fs.writeFileSync(path.join(site, 'sw.js'), sw);

  for (const file of listFiles(site)) {
    if (!COMPRESSED.has(path.extname(file))) continue;
    const buf = fs.readFileSync(path.join(site, file));
    const br = zlib.brotliCompressSync(buf, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: buf.length } });
    const gz = zlib.gzipSync(buf, { level: 9 });
    // A compressed copy no smaller than the file would only cost the host a lookup.
    if (br.length < buf.length) fs.writeFileSync(path.join(site, file + '.br'), br);
    if (gz.length < buf.length) fs.writeFileSync(path.join(site, file + '.gz'), gz);
  }
  return { version, names };
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [stage, site] = process.argv.slice(2);
  if (!stage || !site) {
    console.error('usage: node web/make_site.mjs STAGE SITE');
    process.exit(2);
  }
  const { version } = makeSite(path.resolve(stage), path.resolve(site));
  console.log('Built ' + site + ' (version ' + version + ')');
}
