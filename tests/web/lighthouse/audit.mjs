// Lighthouse's audit of the page with its mobile defaults (a phone's screen, simulated 4G, a CPU
// slowed four times), on Debian's Chromium, the page served compressed from the loopback as any
// web server would. Writes the reports and prints the four scores; fails below 90 for the
// performance and 95 for the accessibility and the best practices.
//
// usage: node audit.mjs PAGE_DIR REPORT_DIR
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";

const [pageArg, reportArg] = process.argv.slice(2);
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
let code = 0;
try {
  const result = await lighthouse(url, { port: chrome.port, output: ["html", "json"], logLevel: "error" });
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
