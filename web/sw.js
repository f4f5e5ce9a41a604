'use strict';
// The page's service worker: it keeps every file of the page in a cache named
// for this build's content, so that the game loads and plays with no network
// once it has loaded once. A new build has a new name: its worker fetches the
// new files whole, takes over, and removes the caches of the builds before.
// The name also holds the folder the page is served from, since every copy
// of the game on one site shares the site's caches: each removes only its
// own folder's old ones.

const BUILD = "@TAVEK_BUILD@";
const FILES = "@TAVEK_FILES@";
const PREFIX = 'tavek ' + new URL(self.registration.scope).pathname + ' ';
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (event) => {
  // Asked again of the server (which answers "not changed" to what the
  // browser holds already), never taken from the browser's cache unasked.
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// The page's own files come from the cache; its address's flags (?seed=7)
// choose nothing among them. Anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const lookup = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(lookup, {ignoreSearch: true}))
                        .then((cached) => cached || fetch(request)));
});
