// The page's offline copy: every file of one build in one cache, checked against the build's
// own digests before it is used, so a start never mixes two builds. A new build's worker fills
// its cache beside the old one and takes over only when a started page says so (or when no page
// of the old build is open); then the old cache goes.
"use strict";
const BUILD = /* the build's files and their SHA-256, written by make web */ @HEXMIRE_BUILD@;
const CACHE = "hexmire-" + BUILD.version;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked(name) {
  const response = await fetch(new Request(name, { cache: "no-store" }));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const digest = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
  if (digest !== BUILD.files[name]) throw new Error(`${name} is not the file of this build`);
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    // All or nothing: a file that fails leaves no cache of this build behind.
    const responses = await Promise.all(Object.keys(BUILD.files).map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(CACHE);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
  })().catch(async (e) => {
    await caches.delete(CACHE);
    throw e;
  }));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("hexmire-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" && name === "") name = "index.html";
  if (!(name in BUILD.files)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(name)) || fetch(request);
  })());
});
