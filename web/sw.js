// Keeps the build for offline play and brings the next one whole. The cache is named
// after the build (web/make_site.mjs fills in the version and the files): a new build
// installs beside the old one, checking every file against its hash, and only a
// complete set is kept. It then waits until the page asks for it (the player tapped
// "Restart", or a new start found it waiting) or every page of the old one is closed.
const CACHE = 'logicgrid-@VERSION@';
// [url, integrity] of each file the page needs; './' is index.html.
const FILES = @FILES@;
// Code and data carry their content's hash in their names.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

async function download(url, integrity) {
  if (HASHED.test(url)) {
    // The same name is the same bytes: an earlier build's copy will do.
    const kept = await caches.match(url);
    if (kept) return kept;
  }
  // A hashed file from the HTTP cache is this build's file or fails the check; the
  // others (the page, the manifest, the icon) are fetched past the HTTP cache.
  const get = (cache) => fetch(url, { cache, integrity, credentials: 'same-origin' });
  let res;
  try {
    res = await get(HASHED.test(url) ? 'default' : 'reload');
  } catch (e) {
    if (!HASHED.test(url)) throw e;
    res = await get('reload'); // an entry that failed the check: once more from the server
  }
  if (!res.ok) throw new Error(url + ': HTTP ' + res.status);
  return res;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(FILES.map(([url, integrity]) => download(url, integrity)));
      const cache = await caches.open(CACHE);
      await Promise.all(responses.map((res, i) => cache.put(FILES[i][0], res)));
    } catch (e) {
      // Half a build is no build: the next check starts again.
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('logicgrid-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Everything from this build's cache; what it lacks goes to the network. The page under
// any query (?lang=, ?code=) is the build's index.html.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url), scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin) return;
  const page = req.mode === 'navigate' && (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? './' : req))
    .then((hit) => hit || fetch(req)));
});
