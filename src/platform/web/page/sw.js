// Keeps the page's files, so that after one visit the program opens with the network off.
// The list is written by the build (files.js beside this file), with each file's size and
// SHA-256 and a version that changes whenever a file does. A file is kept only when it arrives
// whole: a short, broken or failed download fails the install, the previous cache stays in use
// and the browser tries again on the next visit. Every address but the page's own carries its
// version, so a cache answers only for the version that asked: the page itself is asked of the
// network first, and a new release runs on the next visit whatever the server's cache policy.
'use strict';
importScripts('files.js');

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

async function fetchWhole({url, size, sha256}) {
  const response = await fetch(new Request(url, {cache: 'reload'}));
  if (!response.ok)
    throw new Error(`${url}: ${response.status}`);
  const body = await response.clone().arrayBuffer();
  if (body.byteLength !== size)
    throw new Error(`${url}: ${body.byteLength} of ${size} bytes`);
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== sha256)
    throw new Error(`${url}: not the file that was built`);
  return response;
}

// The page as kept, saying that its route races the network with the handler below.
const RACED = 'Quorvel-Route';
function marked(response) {
  const headers = new Headers(response.headers);
  headers.set(RACED, 'race');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}
// Whether every visit has the HTTP cache ask the server for the page (`response` is the page's):
// then the browser's own request for it never gives an old release. (Not max-age=0, which
// stale-while-revalidate may stretch.)
const revalidated = (response) => /(^|[\s,])(no-cache|no-store)([\s,]|$)/i.test(response.headers.get('Cache-Control') ?? '');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Everything is checked before anything is kept, so that a cache is never half-filled.
    // The build the page chose (loading.js), which tells the worker when it asked for the fallback.
    const build = 'Suspending' in WebAssembly && !new URL(location.href).searchParams.has('asyncify') ? 'jspi' : 'asyncify';
    const files = QUORVEL_FILES.filter((f) => !f.build || f.build === build);
    const responses = await Promise.all(files.map(fetchWhole));
    // Where the browser can route a request without waiting for the worker (Chromium), this
    // release's own addresses are answered from its cache straight away (one the cache lacks
    // goes to the network), and where the server has the page revalidated on every visit, the
    // page is asked of the network at once, racing the handler below, which answers offline.
    // Elsewhere the page comes through the handler alone: it asks past the HTTP cache, so that a
    // new release is found whatever the server's cache policy. A list, as a rule given alone
    // closed the page in Chromium 156.
    const routes = [{condition: {urlPattern: {pathname: '*', search: 'v=' + QUORVEL_VERSION}},
                     source: {cacheName: QUORVEL_CACHE}}];
    const at = files.findIndex((f) => f.url === './');
    if (event.addRoutes && revalidated(responses[at])) {
      const race = {condition: {requestMode: 'navigate'}, source: 'race-network-and-fetch-handler'};
      // The kept page says that it is raced, for the handler below after a restart.
      if (await event.addRoutes([...routes, race]).then(() => true, () => false))
        responses[at] = marked(responses[at]);
      else
        await event.addRoutes(routes).catch(() => {});
    } else {
      await event.addRoutes?.(routes).catch(() => {});
    }
    const cache = await caches.open(QUORVEL_CACHE);
    await Promise.all(files.map(({url}, i) => cache.put(url, responses[i])));
    await self.skipWaiting();
  })().catch(async (e) => {
    await caches.delete(QUORVEL_CACHE);
    throw e;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('quorvel-') && n !== QUORVEL_CACHE)
         .map((n) => caches.delete(n)))).then(() => self.clients.claim()));
});

// A network that answers neither yes nor no must not keep the program from opening offline.
const PAGE_DUE_MS = 4000;

// Where the browser races its own request for the page with this handler, the handler is there
// for when that request fails: it gives the browser's a head start, and asks the network nothing
// once the page that request brought has opened (whatever it answers then is not used).
const HEAD_START_MS = 300;
let raced = null;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function page(event) {
  const request = event.request;
  const kept = () => caches.match(request, {ignoreSearch: true}).then((hit) => hit || caches.match('./'));
  raced ??= caches.open(QUORVEL_CACHE).then((cache) => cache.match('./'))
                  .then((hit) => hit?.headers.get(RACED) === 'race', () => false);
  if (await raced) {
    await sleep(HEAD_START_MS);
    // (Not clients.get, which waits for the page: here, for this very answer.)
    const opened = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
    if (opened.some((client) => client.id === event.resultingClientId))
      return (await kept()) || Response.error();
  }
  try {
    const timeout = new Promise((_, reject) => setTimeout(() => reject(new Error('no answer')), PAGE_DUE_MS));
    const response = await Promise.race([fetch(request.url, {cache: 'no-cache', credentials: 'same-origin'}), timeout]);
    if (response.ok)
      return response;
    return (await kept()) || response;
  } catch (e) {
    const hit = await kept();
    if (hit)
      return hit;
    throw e;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET')
    return;
  if (request.mode === 'navigate') {
    event.respondWith(page(event));
    return;
  }
  event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
});
