// Keeps the build for offline play. The cache is named after the build (scripts/web.sh
// fills in the version): a new build installs beside the old one, takes over at once and
// deletes it. A page already open keeps the files it loaded; its next start gets the new
// build whole.
const CACHE = 'logicgrid-@VERSION@';
const FILES = ['./', 'index.html', 'main.js', 'manifest.webmanifest', 'logicgrid.js', 'logicgrid.wasm',
               'logicgrid.data', 'linebreak.js', 'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('logicgrid-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cached build first (it is a whole: files of two builds must not mix); what is
// not cached goes to the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
