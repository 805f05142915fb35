// The page's service worker. After the first visit it serves the page and
// every file of the build from one cache with no network. `build` (written
// above this text when the page is packaged) names the build's version and
// each file with its SHA-256.
//
// A new build never mixes with the old one: it installs into a cache of its
// own, every file checked against its hash (a server that changed files in
// the middle fails the install and the old build stays whole), and it takes
// over only when no page of the old build is open; then the old caches go.

const cacheName = `pimo-${build.version}`;
const scope = new URL(self.registration.scope);
const hashes = new Map(build.files.map((file) => [file.path, file.sha256]));
const parallelDownloads = 6;
// What the page's responses carry that the cached copies must keep.
const keptHeaders = ['content-type', 'cross-origin-opener-policy', 'cross-origin-embedder-policy',
  'cross-origin-resource-policy', 'x-content-type-options'];

self.addEventListener('install', (event) => event.waitUntil(fillCache()));
self.addEventListener('activate', (event) => event.waitUntil(dropOtherBuilds()));
self.addEventListener('fetch', (event) => {
  const path = buildPath(event.request);
  if (path !== null) event.respondWith(fromCache(event.request, path));
});

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function fillCache() {
  await caches.delete(cacheName);  // what a broken earlier install left
  const cache = await caches.open(cacheName);
  const queue = [...build.files];
  const worker = async () => {
    for (let file = queue.shift(); file; file = queue.shift()) {
      // no-cache: revalidated, so a copy the page has just loaded costs a 304
      const response = await fetch(new Request(new URL(file.path, scope), { cache: 'no-cache' }));
      if (!response.ok) throw new Error(`${file.path}: HTTP ${response.status}`);
      const bytes = await response.arrayBuffer();
      if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== file.sha256)
        throw new Error(`${file.path} is not of build ${build.version}: a newer build is being served`);
      const headers = new Headers();
      for (const name of keptHeaders) if (response.headers.has(name)) headers.set(name, response.headers.get(name));
      await cache.put(new URL(file.path, scope), new Response(bytes, { status: 200, headers }));
    }
  };
  try {
    await Promise.all(Array.from({ length: parallelDownloads }, worker));
  } catch (error) {
    await caches.delete(cacheName);
    throw error;
  }
}

async function dropOtherBuilds() {
  for (const name of await caches.keys())
    if (name.startsWith('pimo-') && name !== cacheName) await caches.delete(name);
}

// The build's own path for a request of this origin, or null for anything
// else (the backend's settings and services go to the network).
function buildPath(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let path = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (path === '' || path.endsWith('/')) path += 'index.html';
  return hashes.has(path) ? path : null;
}

async function fromCache(request, path) {
  const cache = await caches.open(cacheName);
  const response = await cache.match(new URL(path, scope));
  if (!response) return fetch(request);  // the browser dropped the copy: the network, when there is one
  const range = /^bytes=(\d*)-(\d*)$/.exec(request.headers.get('range') || '');
  return range ? part(response, range) : response;
}

// Media elements ask for byte ranges.
async function part(response, [, first, last]) {
  const body = await response.blob();
  const start = first === '' ? Math.max(0, body.size - Number(last)) : Number(first);
  const end = first === '' || last === '' ? body.size - 1 : Math.min(Number(last), body.size - 1);
  if (start > end || start >= body.size)
    return new Response(null, { status: 416, headers: { 'content-range': `bytes */${body.size}` } });
  const headers = new Headers(response.headers);
  headers.set('content-range', `bytes ${start}-${end}/${body.size}`);
  headers.set('content-length', String(end - start + 1));
  return new Response(body.slice(start, end + 1), { status: 206, headers });
}
