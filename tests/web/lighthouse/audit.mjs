// Lighthouse's audit of the page with its mobile defaults (a phone's screen, simulated 4G, a CPU
// slowed four times), on Debian's Chromium, the page served compressed from the loopback as any
// web server would. Writes the reports and prints the four scores; fails below 90 for the
// performance and 95 for the accessibility and the best practices.
//
// --agreed: a second visit instead, the privacy note agreed to on a first one (the stored data
// kept, the service worker, its cache and the browser's dropped, so the files are fetched as on a
// first visit):
// the first screen then opens with nothing sliding in over it.
//
// usage: node audit.mjs PAGE_DIR REPORT_DIR [--agreed]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
// Lighthouse's own driver of the browser, for the first visit of --agreed.
import puppeteer from "puppeteer-core";

const [pageArg, reportArg] = process.argv.slice(2).filter((a) => !a.startsWith("--"));
const agreed = process.argv.includes("--agreed");
if (!pageArg || !reportArg) {
  console.error("usage: node audit.mjs PAGE_DIR REPORT_DIR");
  process.exit(2);
}
const pageDir = path.resolve(pageArg);
const reportDir = path.resolve(reportArg);
fs.mkdirSync(reportDir, { recursive: true });

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };
const packed = new Map();
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404, { "Content-Type": "text/html" });
    res.end("<!doctype html><title>not here</title>");
    return;
  }
  const type = types[path.extname(name)] || "application/octet-stream";
  // The page's files change with each build: a browser asks again each time, the worker keeps them.
  const headers = { "Content-Type": type, "Cache-Control": "no-cache" };
  let body = fs.readFileSync(file);
  if (type !== "image/png" && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
    if (!packed.has(name)) packed.set(name, zlib.gzipSync(body, { level: 9 }));
    body = packed.get(name);
    headers["Content-Encoding"] = "gzip";
  }
  res.writeHead(200, headers);
  res.end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const chromePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "hexmire-lighthouse-"));
const chromeFlags = ["--headless", "--disable-gpu", "--enable-unsafe-swiftshader", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync"];
// Chromium's sandbox refuses to start as root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) chromeFlags.push("--no-sandbox");
const chrome = await chromeLauncher.launch({ chromePath, chromeFlags, userDataDir: profile });
// The first visit: the note agreed to with a click where the game shows its button.
async function agreeOnAFirstVisit() {
  const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${chrome.port}` });
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.hexmireStarted !== undefined, { timeout: 40000, polling: 100 });
  const query = (line) => page.evaluate((l) => JSON.parse(Module.ccall("hexmire_query", "string", ["string"], [l])), line);
  const waitFor = async (what, until) => {
    for (let end = Date.now() + 20000; Date.now() < end; await new Promise((r) => setTimeout(r, 200))) {
      const s = await query("state");
      if (until(s)) return s;
    }
    throw new Error(`the first visit: ${what}`);
  };
  await waitFor("the note's button never becomes tappable", (s) => (s.tappable || []).includes("PolicyAgree"));
  await new Promise((r) => setTimeout(r, 800));  // the card has slid in
  const at = await query("locate PolicyAgree");
  const box = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
  });
  await page.mouse.click(box.left + at.x * box.sx, box.top + at.y * box.sy);
  await waitFor("the note stays after the click", (s) => (s.tappable || []).includes("Mode_Hexagon"));
  await new Promise((r) => setTimeout(r, 500));  // the agreement saved
  await page.evaluate(async () => {
    for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
    for (const k of await caches.keys()) await caches.delete(k);
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.clearBrowserCache");
  await page.close();
  browser.disconnect();
}

let code = 0;
try {
  if (agreed) await agreeOnAFirstVisit();
  const result = await lighthouse(url, { port: chrome.port, output: ["html", "json"], logLevel: "error",
                                         disableStorageReset: agreed });
  const [html, json] = result.report;
  fs.writeFileSync(path.join(reportDir, "lighthouse.html"), html);
  fs.writeFileSync(path.join(reportDir, "lighthouse.json"), json);
  const lhr = result.lhr;
  const score = (k) => Math.round((lhr.categories[k].score || 0) * 100);
  const scores = { performance: score("performance"), accessibility: score("accessibility"),
                   "best-practices": score("best-practices"), seo: score("seo") };
  const metric = (id) => lhr.audits[id] && lhr.audits[id].displayValue;
  console.log(`lighthouse ${lhr.lighthouseVersion} on ${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)}`);
  console.log(JSON.stringify(scores));
  for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "cumulative-layout-shift",
                    "speed-index", "interactive", "total-byte-weight"])
    console.log(`  ${id}: ${metric(id)}`);
  for (const [k, cat] of Object.entries(lhr.categories))
    for (const ref of cat.auditRefs) {
      const a = lhr.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 1) console.log(`  ${k}: ${ref.id} ${a.score} ${a.displayValue || ""}`);
    }
  const low = [["performance", 90], ["accessibility", 95], ["best-practices", 95]].filter(([k, at]) => scores[k] < at);
  if (low.length) {
    console.log(`below the mark: ${low.map(([k, at]) => `${k} ${scores[k]} < ${at}`).join(", ")}`);
    code = 1;
  }
} finally {
  await chrome.kill();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(code);
