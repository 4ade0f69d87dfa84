// Keeps the page's files, so that after one visit the program opens with the network off.
// The list is written by the build (files.js beside this file), with a version that changes
// whenever a file does.
'use strict';
importScripts('files.js');

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(QUORVEL_CACHE).then((cache) => cache.addAll(QUORVEL_FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('quorvel-') && n !== QUORVEL_CACHE)
         .map((n) => caches.delete(n)))).then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith(caches.match(event.request, {ignoreSearch: true})
    .then((hit) => hit || fetch(event.request)));
});
