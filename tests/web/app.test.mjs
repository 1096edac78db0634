// The page as an installed app, in Debian's headless Chromium with a phone's viewport: the
// manifest is linked, valid and installable, its icons load at their sizes; the service worker
// keeps the build, so that with the network gone a reload starts the game and a move plays; and a
// new build replaces the cache whole, while files that are not of one build are never taken; the
// start fetches the catalogue of the player's language only.
//
// usage: node app.test.mjs PAGE_DIR
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import {
  check, fail, finish, launch, openPage, options, playTutorialMove, pngSize, query, serve, sleep, started,
} from "./harness.mjs";

const { pageDir } = options(process.argv);
const site = await serve(pageDir);
const browser = await launch();

// The build the worker carries: its version and the digest of each file.
const workerText = fs.readFileSync(path.join(pageDir, "sw.js"), "utf8");
const buildOf = (text) => JSON.parse(/const BUILD = \/\*[^*]*\*\/ (\{[\s\S]*?\n\});/.exec(text)[1]);
const build = buildOf(workerText);
const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

// Another build as a server would hand it out: `files` replaced, the worker saying `claims`.
function serveBuild(files, claims) {
  site.override.clear();
  for (const [name, body] of Object.entries(files)) site.override.set(name, Buffer.from(body));
  const text = workerText.replace(/const BUILD = (\/\*[^*]*\*\/) \{[\s\S]*?\n\};/,
                                  `const BUILD = $1 ${JSON.stringify(claims, null, 2)};`);
  site.override.set("sw.js", Buffer.from(text));
}

async function caches(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await window.caches.keys()) {
      const cache = await window.caches.open(name);
      out[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, "")).sort();
    }
    return out;
  });
}

async function waitFor(what, probe, timeout = 30000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await probe();
    if (last.ok) return last;
    await sleep(200);
  }
  throw new Error(`${what}: ${JSON.stringify(last)}`);
}

try {
  // The browser's own profile: a page of a private window is never installable.
  const context = browser.defaultBrowserContext();
  let page = await openPage(context);
  await page.goto(site.url, { waitUntil: "load" });
  await started(page);

  // 1. The manifest: linked, read by the browser without a complaint, installable.
  const cdp = await page.createCDPSession();
  const manifest = await cdp.send("Page.getAppManifest");
  check(manifest.errors.length === 0 && /manifest\.webmanifest$/.test(manifest.url),
        `the manifest is linked and reads (${manifest.url}; ${JSON.stringify(manifest.errors)})`);
  const m = JSON.parse(manifest.data);
  check(m.name === "Hexmire" && m.short_name === "Hexmire" && ["fullscreen", "standalone"].includes(m.display) &&
        m.orientation === "portrait" && /^#[0-9a-f]{6}$/i.test(m.theme_color) && /^#[0-9a-f]{6}$/i.test(m.background_color),
        `its name, display ${m.display}, ${m.orientation}, colours ${m.theme_color} / ${m.background_color}`);
  const sizes = (purpose) => m.icons.filter((i) => (i.purpose || "any").split(" ").includes(purpose)).map((i) => i.sizes);
  check(sizes("any").includes("192x192") && sizes("any").includes("512x512") && sizes("maskable").includes("512x512"),
        `icons of 192 and 512 and a maskable one (${JSON.stringify(m.icons.map((i) => `${i.sizes} ${i.purpose}`))})`);
  for (const icon of m.icons) {
    const loaded = await page.evaluate(async (src) => {
      const response = await fetch(src);
      const bytes = [...new Uint8Array(await response.arrayBuffer())];
      const image = new Image();
      image.src = src;
      await image.decode();
      return { status: response.status, type: response.headers.get("content-type"), bytes,
               w: image.naturalWidth, h: image.naturalHeight };
    }, icon.src);
    const png = pngSize(loaded.bytes);
    const [w, h] = icon.sizes.split("x").map(Number);
    check(loaded.status === 200 && png && png.width === w && png.height === h && loaded.w === w && loaded.h === h,
          `the icon ${icon.src} loads as a PNG of ${icon.sizes} (${loaded.w} x ${loaded.h}, ${loaded.type})`);
  }
  // The worker must control the page before the browser calls it installable.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: "load" });
  await started(page);
  const installable = await waitFor("installability", async () => {
    const r = await cdp.send("Page.getInstallabilityErrors").catch((e) => ({ installabilityErrors: [String(e)] }));
    return { ok: r.installabilityErrors.length === 0, errors: r.installabilityErrors };
  }, 15000).catch((e) => ({ ok: false, errors: String(e) }));
  check(installable.ok, `the browser finds the page installable (${JSON.stringify(installable.errors)})`);

  // 2. The service worker: active, in control, with every file of this build in one cache.
  const worker = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    return { state: reg.active && reg.active.state, controlled: !!navigator.serviceWorker.controller };
  });
  check(worker.state === "activated" && worker.controlled, `the service worker is active and in control (${JSON.stringify(worker)})`);
  let kept = await caches(page);
  const files = Object.keys(build.files).sort();
  check(JSON.stringify(kept) === JSON.stringify({ [`hexmire-${build.version}`]: files }),
        `one cache holds the build: ${JSON.stringify(Object.keys(kept))}, ${files.length} files`);

  // 3. The network gone (the browser offline and the server refusing too): a reload starts the
  // game, and the tutorial's move plays.
  await page.setOfflineMode(true);
  site.offline = true;
  const asked = site.requests.length;
  await page.reload({ waitUntil: "load" });
  await started(page);
  let s = await query(page, "state");
  check(s.state === "MAIN_MENU", `offline, a reload starts the game (${s.state})`);
  s = await playTutorialMove(page);
  check(s.state === "IN_GAME" && s.score === 1 && s.cells.some((c) => c[0] === 1 && c[1] === 4 && c[2] === 2),
        `offline, a move plays and merges (${s.state}, score ${s.score})`);
  // Only the browser's check for a newer worker tried the network.
  const tried = site.requests.slice(asked).filter((r) => r !== "sw.js");
  check(tried.length === 0, `no file of the game was asked of the server (${tried.join(", ")})`);
  // Offline in another language: its catalogue comes from the cache as well.
  const german = await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, "languages", { get: () => ["de"] }));
  const before = site.requests.length;
  page.lines.length = 0;
  await page.reload({ waitUntil: "load" });
  await started(page);
  const triedGerman = site.requests.slice(before).filter((r) => r !== "sw.js");
  const english = page.lines.filter((l) => l.text.includes("texts stay in English"));
  check(triedGerman.length === 0 && english.length === 0,
        `offline in German, the catalogue comes from the cache (${triedGerman.join(", ")}${english.map((l) => l.text)})`);
  await page.removeScriptToEvaluateOnNewDocument(german.identifier);
  await page.setOfflineMode(false);
  site.offline = false;

  // 4. A new build: its worker fills a cache of its own, takes over once the page has started,
  // and the old cache goes; the next start is wholly the new build.
  const html = fs.readFileSync(path.join(pageDir, "index.html"), "utf8").replace("</body>", "<!-- build B -->\n</body>");
  const claimsB = { version: "b0b0b0b0b0b0b0b0", files: { ...build.files, "index.html": sha256(html) } };
  serveBuild({ "index.html": html }, claimsB);
  await page.reload({ waitUntil: "load" });
  await started(page);
  kept = await waitFor("the new build's cache", async () => {
    const c = await caches(page);
    return { ok: JSON.stringify(Object.keys(c)) === JSON.stringify(["hexmire-b0b0b0b0b0b0b0b0"]), caches: c };
  });
  check(kept.caches["hexmire-b0b0b0b0b0b0b0b0"].length === files.length, "a new build replaces the cache whole");
  await page.setOfflineMode(true);
  site.offline = true;
  await page.reload({ waitUntil: "load" });
  await started(page);
  const shown = await page.evaluate(() => document.documentElement.outerHTML.includes("<!-- build B -->"));
  check(shown, "and the next start, offline, is the new build");
  await page.setOfflineMode(false);
  site.offline = false;

  // 5. A build whose files do not match what its worker says (a server half way through an
  // upload): the worker is not taken, and the build in use stays whole.
  const claimsC = { version: "c0c0c0c0c0c0c0c0", files: { ...claimsB.files, "index.wasm": "0".repeat(64) } };
  serveBuild({ "index.html": html }, claimsC);
  await page.reload({ waitUntil: "load" });
  await started(page);
  await sleep(4000);
  kept = await caches(page);
  const reg = await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return { waiting: !!r.waiting, installing: !!r.installing };
  });
  check(JSON.stringify(Object.keys(kept)) === JSON.stringify(["hexmire-b0b0b0b0b0b0b0b0"]) && !reg.waiting,
        `files of no one build are never taken: ${JSON.stringify(Object.keys(kept))}, ${JSON.stringify(reg)}`);
  check(page.errors.length === 0, `no page errors (${page.errors.join(" | ")})`);
  site.override.clear();
  await page.close();

  // Only the player's language's catalogue is fetched for the start (English needs none); the
  // worker caches the others later.
  for (const [languages, wanted] of [[["de-AT", "fr"], ["locale/de/LC_MESSAGES/hexmire.mo"]], [["en-GB", "de"], []]]) {
    const own = await browser.createBrowserContext();
    const tab = await openPage(own);
    await tab.evaluateOnNewDocument((l) => Object.defineProperty(navigator, "languages", { get: () => l }), languages);
    site.requests.length = 0;
    await tab.goto(site.url, { waitUntil: "load" });
    await started(tab);
    const worker = site.requests.indexOf("sw.js");
    const asked = site.requests.slice(0, worker < 0 ? undefined : worker).filter((n) => n.startsWith("locale/"));
    check(JSON.stringify(asked) === JSON.stringify(wanted), `${languages.join(", ")}: the start fetches ${JSON.stringify(asked)}`);
    check(tab.errors.length === 0, `no page errors (${tab.errors.join(" | ")})`);
    await own.close();
  }
} catch (e) {
  fail(e);
} finally {
  await browser.cleanUp();
  await site.close();
}
process.exit(finish("the installed page"));
