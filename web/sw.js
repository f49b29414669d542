// Huedrop's service worker: after one visit the game starts and plays offline.
//
// The app shell (page, script, wasm, packed data, manifest, icons) lives in one
// cache named after a hash of the build's own files, so a cache always holds
// the files of one build. Requests for those files are answered from that cache
// whatever their query string (?level=, ?seed=, ?events= all open the same
// page). Each visit, once the game has drawn its first frame (so every file it
// needs has been read from the cache it started with), the page asks for a look
// at the server: the files are asked for again (cheaply: the server answers
// "not modified" when nothing changed); a new build lands in a new cache that
// the next visit uses, and the old cache goes.
'use strict';

const SHELL_PREFIX = 'huedrop-shell-';
const META_CACHE = 'huedrop-meta';
const CURRENT_KEY = 'current-shell';
// The build is these; without any of them the game cannot start.
const REQUIRED = ['index.html', 'huedrop.js', 'huedrop.wasm', 'huedrop.data'];
// Nice to have offline; a build without them still works.
const OPTIONAL = [
  'manifest.webmanifest',
  'icons/icon-192.png',
  'icons/icon-512.png',
  'icons/maskable-192.png',
  'icons/maskable-512.png',
];
const SHELL = new Set([...REQUIRED, ...OPTIONAL]);

function scopeUrl(file) {
  return new URL(file, self.registration.scope).href;
}

/// The shell file a request names ('' and navigations mean the page), or null.
function shellKey(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const rest = url.pathname.slice(scope.pathname.length);
  if (rest === '') return 'index.html';
  if (request.mode === 'navigate') return rest === 'index.html' ? rest : null;
  return SHELL.has(rest) ? rest : null;
}

async function currentShell() {
  const meta = await caches.open(META_CACHE);
  const entry = await meta.match(CURRENT_KEY);
  return entry ? entry.text() : null;
}

async function setCurrentShell(name) {
  const meta = await caches.open(META_CACHE);
  await meta.put(CURRENT_KEY, new Response(name));
}

async function hashOf(buffers) {
  const total = buffers.reduce((n, b) => n + b.byteLength, 0);
  const all = new Uint8Array(total);
  let at = 0;
  for (const b of buffers) {
    all.set(new Uint8Array(b), at);
    at += b.byteLength;
  }
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', all));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

/// Fetches the shell afresh and stores it under the name of its hash; resolves with that name.
async function storeShell() {
  const fetchOne = (file) => fetch(new Request(scopeUrl(file), { cache: 'no-cache', credentials: 'same-origin' }));
  const required = await Promise.all(REQUIRED.map(fetchOne));
  required.forEach((response, i) => {
    if (!response.ok) throw new Error(`${REQUIRED[i]}: HTTP ${response.status}`);
  });
  const optional = await Promise.all(OPTIONAL.map((file) => fetchOne(file).catch(() => null)));
  const bodies = await Promise.all(required.map((r) => r.clone().arrayBuffer()));
  const name = SHELL_PREFIX + (await hashOf(bodies));
  if (name !== (await currentShell()) || !(await caches.has(name))) {
    const cache = await caches.open(name);
    await Promise.all(required.map((response, i) => cache.put(scopeUrl(REQUIRED[i]), response)));
    await Promise.all(optional.map((response, i) =>
      response && response.ok ? cache.put(scopeUrl(OPTIONAL[i]), response) : undefined));
    await setCurrentShell(name);
  }
  return name;
}

async function dropOtherShells(keep) {
  for (const name of await caches.keys())
    if (name.startsWith(SHELL_PREFIX) && name !== keep) await caches.delete(name);
}

self.addEventListener('install', (event) => {
  event.waitUntil(storeShell().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await dropOtherShells(await currentShell());
    await self.clients.claim();
  })());
});

let refreshing = null;
function refreshShell() {
  // One look at a time; offline, the look just fails and the cache stays.
  if (!refreshing)
    refreshing = storeShell()
      .then(dropOtherShells)
      .catch(() => {})
      .finally(() => { refreshing = null; });
  return refreshing;
}

async function answer(request, key) {
  const name = await currentShell();
  if (name) {
    const cache = await caches.open(name);
    const cached = await cache.match(scopeUrl(key));
    if (cached) return cached;
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const key = shellKey(request);
  if (!key) return;
  event.respondWith(answer(request, key));
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'huedrop-look-for-update') event.waitUntil(refreshShell());
});
