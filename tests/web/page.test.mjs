// The page in Debian's headless Chromium: it loads and paints, a tap on a mode button (the mouse)
// starts the tutorial, the guided move played by touch merges, a reload finds the game where it
// was left, and storage that refuses writes is reported once while the game goes on.
// Taps go to pixels of the page; the page answers `state` and `locate` for the checks.
//
// usage: node page.test.mjs PAGE_DIR SCREENSHOT_DIR [--perf FILE]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [pageArg, shotDir] = process.argv.slice(2);
const pageDir = path.resolve(pageArg || ".");
const perfIndex = process.argv.indexOf("--perf");
const perfFile = perfIndex > 0 ? process.argv[perfIndex + 1] : null;
if (!pageArg || !shotDir) {
  console.error("usage: node page.test.mjs PAGE_DIR SCREENSHOT_DIR [--perf FILE]");
  process.exit(2);
}

let failures = 0;
function check(ok, what) {
  if (ok) {
    console.log(`ok: ${what}`);
  } else {
    failures++;
    console.log(`FAILED: ${what}`);
  }
  return ok;
}

// --- a server for the page, on the loopback only ----------------------------------------------
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
let served = 0;
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  const body = fs.readFileSync(file);
  served += body.length;
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                       "Cache-Control": "no-store" });
  res.end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

// --- the browser ------------------------------------------------------------------------------
const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "hexmire-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`, "--remote-debugging-pipe"];
// Chromium's sandbox refuses to start as root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, ignoreDefaultArgs: true, args, pipe: true,
                                         defaultViewport: null, protocolTimeout: 60000 });
const viewport = { width: 450, height: 860, deviceScaleFactor: 1, hasTouch: true };
fs.mkdirSync(shotDir, { recursive: true });

async function openPage() {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on("pageerror", (e) => {
    console.log(`  page error: ${e}`);
    page.errors.push(String(e));
  });
  page.on("console", (m) => {
    console.log(`  page: ${m.text()}`);
    if (m.type() === "error") page.errors.push(m.text());
  });
  page.on("dialog", (d) => { page.errors.push(`dialog: ${d.message()}`); d.dismiss(); });
  return page;
}

async function started(page) {
  await page.waitForFunction(() => window.hexmireStarted !== undefined, { timeout: 30000, polling: 100 });
}

async function query(page, line) {
  const text = await page.evaluate((l) => Module.ccall("hexmire_query", "string", ["string"], [l]), line);
  const answer = JSON.parse(text);
  if (answer.error) throw new Error(`${line}: ${answer.error.trim()}`);
  return answer;
}

// Waits until the board is at rest (nothing moving, merging, falling or counting up).
async function settled(page, what, until = () => true) {
  const end = Date.now() + 20000;
  let s;
  while (Date.now() < end) {
    s = await query(page, "state");
    if (!s.moving && !s.combining && !s.spawning && until(s)) {
      await new Promise((r) => setTimeout(r, 300));
      const again = await query(page, "state");
      if (!again.moving && !again.combining && !again.spawning && until(again)) return again;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`the game does not come to rest: ${what} (state ${s && s.state})`);
}

// Canvas pixels (what `locate` answers) to a point of the page.
async function pagePoint(page, spot) {
  const box = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
  });
  return { x: box.left + spot.x * box.sx, y: box.top + spot.y * box.sy };
}

async function shot(page, name) {
  await new Promise((r) => setTimeout(r, 150));
  await page.screenshot({ path: path.join(shotDir, name) });
}

// The renderer's and the GPU process's CPU seconds, and the renderer's resident memory.
async function processFigures(page) {
  const session = await page.browser().target().createCDPSession();
  const info = await session.send("SystemInfo.getProcessInfo");
  await session.detach();
  let cpu = 0;
  let rss = 0;
  for (const p of info.processInfo) {
    if (p.type === "renderer" || p.type === "GPU") cpu += p.cpuTime;
    if (p.type === "renderer") {
      try {
        const status = fs.readFileSync(`/proc/${p.id}/status`, "utf8");
        rss = Math.max(rss, Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024);
      } catch {
        // a renderer that has gone away
      }
    }
  }
  return { cpu, rss };
}

// CPU of the idle page over 10 s (after 2 s to calm down), and the renderer's memory then.
async function idleFigures(page) {
  await new Promise((r) => setTimeout(r, 2000));
  const a = await processFigures(page);
  const framesBefore = (await query(page, "state")).frame;
  const idleSeconds = 10;
  await new Promise((r) => setTimeout(r, idleSeconds * 1000));
  const b = await processFigures(page);
  const frames = (await query(page, "state")).frame - framesBefore;
  return { cpuPercent: Math.round(((b.cpu - a.cpu) / idleSeconds) * 1000) / 10, rendererMB: Math.round(b.rss * 10) / 10,
           frames };
}

// Waits until the button can be tapped and stands still (screens slide in); where it is then.
async function ready(page, name) {
  const end = Date.now() + 20000;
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
    await new Promise((r) => setTimeout(r, 150));
  }
  throw new Error(`${name} never becomes tappable`);
}

async function tapButton(page, name) {
  const at = await pagePoint(page, await ready(page, name));
  await page.mouse.click(at.x, at.y);
}

// Taps "Agree" on the privacy note when it is shown; whether it was.
async function agreeToPolicy(page) {
  const shown = await query(page, "locate PolicyAgree").catch(() => null);
  if (shown === null) return false;
  await tapButton(page, "PolicyAgree");
  await ready(page, "Mode_Hexagon");
  return true;
}

const figures = {};
try {
  // 1. The main screen; a mode button tapped with the mouse starts the tutorial.
  let page = await openPage();
  const t0 = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await started(page);
  figures.firstFrameMs = await page.evaluate(
    () => new Promise((r) => requestAnimationFrame(() => r(Math.round(performance.now())))));
  figures.wallToFirstFrameMs = Date.now() - t0;
  let s = await query(page, "state");
  check(s.state === "MAIN_MENU", `the page opens on the main menu (${s.state})`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas").getBoundingClientRect();
    return { w: c.width, h: c.height, title: document.title, line: document.getElementById("line").textContent };
  });
  check(canvas.w === viewport.width && canvas.h > viewport.height * 0.85,
        `the canvas fills the page under the title (${canvas.w} x ${canvas.h})`);
  check(canvas.title === "Hexmire" && canvas.line.length > 10, `title and a line under it: "${canvas.line}"`);
  await shot(page, "web-main.png");

  // The first visit asks to agree to the privacy note.
  check(await agreeToPolicy(page), "the first visit shows the privacy note");
  await shot(page, "web-menu.png");

  await tapButton(page, "Mode_Hexagon");
  s = await settled(page, "after the mode tap", (x) => x.state !== "MAIN_MENU");
  check(s.state === "TUTORIAL", `a tap on the Hexagon button starts the tutorial (${s.state})`);
  await shot(page, "web-tutorial.png");

  // 2. The guided move by touch: the marked cell, then the place the hand shows.
  const cell = await pagePoint(page, await query(page, "locate cell 1 1"));
  await page.touchscreen.tap(cell.x, cell.y);
  const tile = await pagePoint(page, await query(page, "locate tile 1 4"));
  await page.touchscreen.tap(tile.x, tile.y);
  s = await settled(page, "after the guided move", (x) => x.state === "IN_GAME");
  check(s.state === "IN_GAME", `the guided move ends the tutorial (${s.state})`);
  check(s.cells.some((c) => c[0] === 1 && c[1] === 4 && c[2] === 2), "the guided move merged into a 2 at (1, 4)");
  check(s.score === 1, `the merge scored (score ${s.score})`);
  await shot(page, "web-merged.png");
  const before = s;

  // A wide window: the canvas follows, the picture keeps 9 : 16 between bars at the sides.
  await page.setViewport({ ...viewport, width: 760, height: 560 });
  await new Promise((r) => setTimeout(r, 400));
  const wide = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, cssW: c.getBoundingClientRect().width };
  });
  const centre = await query(page, "locate cell 1 4");
  check(wide.w === 760 && wide.cssW === 760 && wide.h < 560,
        `the canvas follows a resize (${wide.w} x ${wide.h})`);
  const pictureW = (wide.h * 9) / 16;
  check(centre.x > (wide.w - pictureW) / 2 && centre.x < (wide.w + pictureW) / 2,
        `the board stays inside the 9 : 16 picture between the bars (cell at x ${centre.x})`);
  await shot(page, "web-wide.png");
  await page.setViewport(viewport);
  await new Promise((r) => setTimeout(r, 400));

  // 3. Idle: no frames while nothing moves.
  if (perfFile) {
    const idle = await idleFigures(page);
    figures.idleCpuPercent = idle.cpuPercent;
    figures.idleFrames = idle.frames;
    figures.rendererMB = idle.rendererMB;
    figures.wasmHeapMB = await page.evaluate(() => Math.round(HEAP8.length / 1048576 * 10) / 10);
  }
  const framesBefore = (await query(page, "state")).frame;
  await new Promise((r) => setTimeout(r, 1000));
  const framesAfter = (await query(page, "state")).frame;
  check(framesAfter - framesBefore < 5, `the idle page sleeps (${framesAfter - framesBefore} frames in 1 s)`);

  // 4. A reload finds the saved game: the same board, score and next cells.
  await page.reload({ waitUntil: "load" });
  await started(page);
  s = await query(page, "state");
  check(s.state === "MAIN_MENU" && s.tutorialProgress === 1,
        `after a reload: the main menu, tutorial passed (${s.state}, ${s.tutorialProgress})`);
  await tapButton(page, "Mode_Hexagon");
  s = await settled(page, "after the reload", (x) => x.state !== "MAIN_MENU");
  check(s.state === "IN_GAME", `the Hexagon game resumes, no second tutorial (${s.state})`);
  const same = (k) => JSON.stringify(s[k]) === JSON.stringify(before[k]);
  check(same("cells") && same("score") && same("next") && same("coins"),
        `the resumed game is the one left: cells, score ${s.score}, next, coins ${s.coins}`);
  await shot(page, "web-resumed.png");

  // The music switched off in the settings, as a player does: the idle page once more.
  if (perfFile) {
    await tapButton(page, "Pause");
    await tapButton(page, "PauseSettings");
    await tapButton(page, "Music");
    s = await settled(page, "after the music switch", (x) => x.prefs.MusicOn === 0);
    check(s.prefs.MusicOn === 0, "the settings switch the music off");
    await tapButton(page, "SettingsClose");
    s = await settled(page, "back from the settings", (x) => x.state === "IN_GAME");
    const quiet = await idleFigures(page);
    figures.idleCpuPercentMusicOff = quiet.cpuPercent;
    check(quiet.frames < 5, `the idle page sleeps with the music off too (${quiet.frames} frames in 10 s)`);
    s = await query(page, "state");
    check(s.audio.music === 0, `the music is silent while the page idles (volume ${s.audio.music})`);
  }
  check(page.errors.length === 0, `no page errors (${page.errors.join(" | ")})`);
  const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("hexmire/")).sort());
  check(stored.length > 0, `saved in the browser's storage: ${stored.join(", ")}`);
  await page.close();

  // 5. Storage that refuses every write: said once on the page, the game still plays.
  page = await openPage();
  await page.evaluateOnNewDocument(() => {
    localStorage.clear();
    Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
  });
  await page.goto(url, { waitUntil: "load" });
  await started(page);
  const notice = await page.evaluate(() => {
    const line = document.getElementById("line");
    return { text: line.textContent, notice: line.classList.contains("notice") };
  });
  check(notice.notice && /cannot be saved/.test(notice.text), `refused storage is reported: "${notice.text}"`);
  s = await query(page, "state");
  check(s.state === "MAIN_MENU", `the game runs without storage (${s.state})`);
  await agreeToPolicy(page);
  await tapButton(page, "Mode_Hexagon");
  s = await settled(page, "without storage", (x) => x.state !== "MAIN_MENU");
  check(s.state === "TUTORIAL", `without storage the tutorial starts too (${s.state})`);
  check(page.errors.length === 0, `reported on the page only, with no dialog (${page.errors.join(" | ")})`);
  await page.close();
} catch (e) {
  failures++;
  console.log(`FAILED: ${e.stack || e}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

if (perfFile) {
  const sizes = {};
  for (const f of ["index.html", "index.js", "index.wasm", "index.data"])
    sizes[f] = fs.statSync(path.join(pageDir, f)).size;
  figures.sizes = sizes;
  fs.writeFileSync(perfFile, JSON.stringify(figures, null, 2) + "\n");
  console.log(JSON.stringify(figures));
}
console.log(failures === 0 ? "all browser checks passed" : `${failures} browser check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
