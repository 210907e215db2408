// The page's service worker: every file the page fetched (its code, the
// fonts, the content the app asked for) is kept, so that once a story has
// been played the page opens and plays it again without a network. The
// cache is named after the page's build: a new page drops what the old one
// kept.
const CACHE = 'nuko-@VERSION@';

self.addEventListener('install', function (event) {
  self.skipWaiting();
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return cache.addAll(['./', 'index.html', 'nuko-web.js', 'nuko-web.wasm', 'content-index.json',
        'fonts/DejaVuSans.ttf', 'fonts/wqy-microhei.ttc', 'manifest.webmanifest']);
    })
  );
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches
      .keys()
      .then(function (keys) {
        return Promise.all(
          keys
            .filter(function (k) {
              return k.startsWith('nuko-') && k !== CACHE;
            })
            .map(function (k) {
              return caches.delete(k);
            })
        );
      })
      .then(function () {
        return self.clients.claim();
      })
  );
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(request, { ignoreSearch: true }).then(function (kept) {
        if (kept) return kept;
        return fetch(request).then(function (response) {
          if (response.ok) cache.put(request, response.clone());
          return response;
        });
      });
    })
  );
});
