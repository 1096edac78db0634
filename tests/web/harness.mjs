// What the browser tests share: a server for the page on the loopback only (which can go
// offline or serve other files, as a new build would), Debian's headless Chromium with a phone's
// viewport and touch, the page's own answers (`state`, `locate`) and taps on its pixels.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

// A phone: 390 x 844 CSS pixels at 3 device pixels each, touch.
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// A wide browser window (a tablet on its side, a desktop's window). The same touch and mobile
// flags as the phone: changing them would make the browser load the page anew.
export const wide = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- checks ------------------------------------------------------------------------------------
let passed = 0;
let failed = 0;
export function check(ok, what) {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAILED: ${what}`);
  }
  return ok;
}
export function fail(e) {
  failed++;
  console.log(`FAILED: ${e.stack || e}`);
}
export function finish(title) {
  console.log(`${title}: ${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

// --- the page's server ---------------------------------------------------------------------------
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };

// Serves PAGE_DIR; `offline` drops every connection, `override` serves other bodies by name.
export async function serve(pageDir) {
  const site = { offline: false, override: new Map(), served: 0, requests: [] };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname).replace(/^\/+/, "") || "index.html";
    site.requests.push(name);
    if (site.offline) {
      req.socket.destroy();
      return;
    }
    let body = site.override.get(name);
    if (body === undefined) {
      const file = path.join(pageDir, path.normalize(name));
      if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404, { "Content-Type": "text/html" });
        res.end("<!doctype html><title>not here</title>");
        return;
      }
      body = fs.readFileSync(file);
    }
    site.served += body.length;
    res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream",
                         "Cache-Control": "no-store" });
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  site.url = `http://127.0.0.1:${server.address().port}/`;
  site.close = () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); });
  return site;
}

// --- the browser ---------------------------------------------------------------------------------
export async function launch() {
  const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "hexmire-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                "--enable-unsafe-swiftshader", `--user-data-dir=${profile}`, "--remote-debugging-pipe"];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, ignoreDefaultArgs: true, args, pipe: true,
                                           defaultViewport: null, protocolTimeout: 90000 });
  browser.cleanUp = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A tab with the phone's viewport; what the page writes to its console is kept, and printed.
export async function openPage(context, viewport = phone) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.lines = [];
  page.on("pageerror", (e) => {
    console.log(`  page error: ${e}`);
    page.errors.push(String(e));
  });
  page.on("console", (m) => {
    console.log(`  page ${m.type()}: ${m.text()}`);
    page.lines.push({ type: m.type(), text: m.text() });
    if (m.type() === "error") page.errors.push(m.text());
  });
  page.on("dialog", (d) => { page.errors.push(`dialog: ${d.message()}`); d.dismiss(); });
  return page;
}

export async function started(page, timeout = 40000) {
  await page.waitForFunction(() => window.hexmireStarted !== undefined, { timeout, polling: 100 });
}

export async function query(page, line) {
  const text = await page.evaluate((l) => Module.ccall("hexmire_query", "string", ["string"], [l]), line);
  const answer = JSON.parse(text);
  if (answer.error) throw new Error(`${line}: ${answer.error.trim()}`);
  return answer;
}

// Waits until the board is at rest (nothing moving, merging, falling or counting up).
export async function settled(page, what, until = () => true, timeout = 30000) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await query(page, "state");
    if (!s.moving && !s.combining && !s.spawning && until(s)) {
      await sleep(300);
      const again = await query(page, "state");
      if (!again.moving && !again.combining && !again.spawning && until(again)) return again;
    }
    await sleep(50);
  }
  throw new Error(`the game does not come to rest: ${what} (state ${s && s.state})`);
}

// Canvas pixels (what `locate` answers) to a point of the page.
export async function pagePoint(page, spot) {
  const box = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
  });
  return { x: box.left + spot.x * box.sx, y: box.top + spot.y * box.sy };
}

// Waits until the button can be tapped and stands still (screens slide in); where it is then.
export async function ready(page, name, timeout = 30000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    const s = await query(page, "state");
    if ((s.tappable || []).includes(name)) {
      const at = await query(page, `locate ${name}`);
      if (last && last.x === at.x && last.y === at.y) return at;
      last = at;
    } else {
      last = null;
    }
    await sleep(150);
  }
  throw new Error(`${name} never becomes tappable`);
}

// A finger's tap on the button where the page shows it.
export async function tapButton(page, name) {
  const at = await pagePoint(page, await ready(page, name));
  await page.touchscreen.tap(at.x, at.y);
}

export async function tapAt(page, spot) {
  const at = await pagePoint(page, spot);
  await page.touchscreen.tap(at.x, at.y);
}

// Taps "Agree" on the privacy note when it is shown; whether it was.
export async function agreeToPolicy(page) {
  const shown = await query(page, "locate PolicyAgree").catch(() => null);
  if (shown === null) return false;
  await tapButton(page, "PolicyAgree");
  await ready(page, "Mode_Hexagon");
  return true;
}

// The first visit's way into the tutorial and its guided move, by touch.
export async function playTutorialMove(page) {
  await agreeToPolicy(page);
  await tapButton(page, "Mode_Hexagon");
  let s = await settled(page, "after the mode tap", (x) => x.state !== "MAIN_MENU");
  if (s.state !== "TUTORIAL") return s;
  await tapAt(page, await query(page, "locate cell 1 1"));
  await tapAt(page, await query(page, "locate tile 1 4"));
  s = await settled(page, "after the guided move", (x) => x.state === "IN_GAME");
  return s;
}

// The page's stored values (the game's own keys).
export async function stored(page) {
  return page.evaluate(() => {
    const out = {};
    for (const k of Object.keys(localStorage).sort()) if (k.startsWith("hexmire/")) out[k] = localStorage.getItem(k);
    return out;
  });
}

// Screenshots only when a folder is given (make web-screens); the tests themselves write none.
export function shooter(dir) {
  if (dir) fs.mkdirSync(dir, { recursive: true });
  return async (page, name) => {
    if (!dir) return;
    await sleep(200);
    await page.screenshot({ path: path.join(dir, name) });
  };
}

// The width and height a PNG says it has; null for anything that is not a PNG.
export function pngSize(bytes) {
  const b = Buffer.from(bytes);
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (b.length < 24 || !b.subarray(0, 8).equals(signature) || b.toString("latin1", 12, 16) !== "IHDR") return null;
  return { width: b.readUInt32BE(16), height: b.readUInt32BE(20) };
}

// The pixels of an 8-bit RGB or RGBA PNG (what a screenshot is): { width, height, at(x, y) -> [r, g, b] }.
export function pngPixels(bytes) {
  const b = Buffer.from(bytes);
  const size = pngSize(b);
  if (!size) throw new Error("not a PNG");
  const type = b[25];
  if (b[24] !== 8 || (type !== 2 && type !== 6)) throw new Error(`a PNG of depth ${b[24]}, colour type ${type}`);
  const idat = [];
  for (let at = 8; at < b.length;) {
    const length = b.readUInt32BE(at);
    if (b.toString("latin1", at + 4, at + 8) === "IDAT") idat.push(b.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const bpp = type === 6 ? 4 : 3;
  const stride = size.width * bpp;
  const out = Buffer.alloc(stride * size.height);
  for (let y = 0; y < size.height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= bpp ? out[y * stride + i - bpp] : 0;
      const up = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y > 0 ? out[(y - 1) * stride + i - bpp] : 0;
      let v = x;
      if (filter === 1) v = x + a;
      else if (filter === 2) v = x + up;
      else if (filter === 3) v = x + ((a + up) >> 1);
      else if (filter === 4) {
        const p = a + up - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - up), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? up : c);
      }
      out[y * stride + i] = v & 255;
    }
  }
  return { ...size, at: (x, y) => [...out.subarray(y * stride + x * bpp, y * stride + x * bpp + 3)] };
}

// The arguments after the script's name: PAGE_DIR, then --shots DIR and --perf FILE.
export function options(argv) {
  const pageDir = path.resolve(argv[2] || ".");
  const at = (flag) => {
    const k = argv.indexOf(flag);
    return k > 0 ? argv[k + 1] : null;
  };
  if (!argv[2] || !fs.existsSync(path.join(pageDir, "index.html"))) {
    console.error(`usage: node ${path.basename(argv[1])} PAGE_DIR [--shots DIR] [--perf FILE]`);
    process.exit(2);
  }
  return { pageDir, shots: at("--shots"), perf: at("--perf") };
}
