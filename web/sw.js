// The app's service worker: on its install it puts every file of one build into a cache
// named after the build's content hash, and answers the page from that cache, so the game
// starts and plays offline after one visit. A new build is a new worker with a new cache:
// it is filled whole before the worker can take over (a failed file fails the install and
// the old version stays), and the old caches go when it does, so a page never sees files
// of two versions. web/package_web.py writes the two lines below.
const VERSION = '{{VERSION}}';
const FILES = {{FILES}};
const CACHE = 'tracewild-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // 'no-cache': the server is asked (a 304 when unchanged), so an old copy in the HTTP
    // cache never slips into the new version.
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tracewild-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting worker to take over at its start (web/shell.html).
self.addEventListener('message', (event) => {
  if (event.data === 'tracewild-update') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page's address may carry options (?autoplay): the cached page is the same file.
  const navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(navigation ? 'index.html' : request, { ignoreSearch: navigation })
      .then((hit) => hit || fetch(request))));
});
