'use strict';
// Keeps the page's folder for use without a network. Every file of the folder is answered from
// the cache filled when the worker was installed, so the page opens the same with a network or
// without one. A new build of the page brings a new worker, whose cache is named after the new
// page: the browser installs it on the next visit online, and it drops the old cache.
const cacheName = 'quillmere-@PAGE_DIGEST@';
const files = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (name) => name.startsWith('quillmere-') && name !== cacheName;
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(cacheName)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached ?? fetch(event.request)));
});
