// The page on a phone in Debian's headless Chromium: it fills the screen (the game's canvas as
// tall as the phone: no bars above or below), a tap on a mode button
// starts the tutorial, the guided move played by touch merges (and buzzes), a wide window turns
// the game to landscape, the idle page sleeps, a reload finds the game where it was left, and the
// console stays quiet unless the address asks for ?verbose.
// Taps go to pixels of the page; the page answers `state` and `locate` for the checks.
//
// usage: node page.test.mjs PAGE_DIR [--shots DIR] [--perf FILE]
import fs from "node:fs";
import path from "node:path";
import {
  agreeToPolicy, check, fail, finish, launch, openPage, options, phone, pngPixels, query, ready, serve, settled,
  shooter, sleep, started, stored, tapAt, tapButton, wide,
} from "./harness.mjs";

const { pageDir, shots, perf: perfFile } = options(process.argv);
const shot = shooter(shots);
const site = await serve(pageDir);
const browser = await launch();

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
  await sleep(2000);
  const a = await processFigures(page);
  const framesBefore = (await query(page, "state")).frame;
  const idleSeconds = 10;
  await sleep(idleSeconds * 1000);
  const b = await processFigures(page);
  const frames = (await query(page, "state")).frame - framesBefore;
  return { cpuPercent: Math.round(((b.cpu - a.cpu) / idleSeconds) * 1000) / 10, rendererMB: Math.round(b.rss * 10) / 10,
           frames };
}

// The screen's top and bottom rows as drawn: whether any pixel of their middle third is the
// letterbox colour (a bar), and how far the edge row is from the row a few pixels inside it (the
// background's gradient goes on to the edge).
const letterbox = [0x07, 0x0a, 0x18];
async function edgeRows(page) {
  const view = page.viewport();
  const rows = 4;
  const out = {};
  for (const [name, y] of [["top", 0], ["bottom", view.height - rows]]) {
    const png = pngPixels(await page.screenshot({ clip: { x: 0, y, width: view.width, height: rows } }));
    const edge = name === "top" ? 0 : png.height - 1;
    const inner = name === "top" ? png.height - 1 : 0;
    let bars = 0;
    let step = 0;
    const from = Math.floor(png.width / 3), to = Math.floor((2 * png.width) / 3);
    for (let x = from; x < to; x++) {
      const p = png.at(x, edge);
      if (p.every((v, k) => Math.abs(v - letterbox[k]) <= 2)) bars++;
      const q = png.at(x, inner);
      step = Math.max(step, ...p.map((v, k) => Math.abs(v - q[k])));
    }
    out[name] = { bars, step, colour: png.at(png.width >> 1, edge) };
  }
  return out;
}

// What the console must not show a player: the advertising log and the game's plain lines.
const adLine = /\bads?\b|Ad Unit|interstitial|rewarded|banner|NO_FILL/i;

const figures = {};
try {
  const context = await browser.createBrowserContext();
  // 1. The phone's screen: the game from edge to edge, nothing to scroll, zoom or select.
  let page = await openPage(context);
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const t0 = Date.now();
  await page.goto(site.url, { waitUntil: "load" });
  await started(page);
  figures.firstFrameMs = await page.evaluate(
    () => new Promise((r) => requestAnimationFrame(() => r(Math.round(performance.now())))));
  figures.wallToFirstFrameMs = Date.now() - t0;
  let s = await query(page, "state");
  check(s.state === "MAIN_MENU", `the page opens on the main menu (${s.state})`);
  const screen = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    const style = (e) => getComputedStyle(e);
    const pressed = (type) => {
      const e = new Event(type, { bubbles: true, cancelable: true });
      c.dispatchEvent(e);
      return e.defaultPrevented;
    };
    return {
      rect: { x: r.left, y: r.top, w: r.width, h: r.height }, backing: { w: c.width, h: c.height },
      view: { w: innerWidth, h: innerHeight }, dpr: devicePixelRatio,
      scroll: { w: document.documentElement.scrollWidth, h: document.documentElement.scrollHeight },
      coverHidden: document.getElementById("cover").hidden,
      visibleText: [...document.querySelectorAll("h1, header, p")].filter((e) => e.offsetParent !== null).length,
      touchAction: [style(document.body).touchAction, style(c).touchAction],
      userSelect: style(document.body).userSelect || style(document.body).webkitUserSelect,
      longPressMenu: !pressed("contextmenu"), selects: !pressed("selectstart"),
    };
  });
  check(screen.rect.x === 0 && screen.rect.y === 0 && screen.rect.w === phone.width && screen.rect.h === phone.height,
        `the canvas covers the phone's screen (${JSON.stringify(screen.rect)})`);
  // Twice the CSS pixels on a phone of three: sharper than one, and a software renderer keeps
  // its frame rate (web/library.js).
  const ratio = Math.min(screen.dpr, 2);
  check(screen.backing.w === Math.round(phone.width * ratio) && screen.backing.h === Math.round(phone.height * ratio),
        `the canvas draws ${ratio} pixels a CSS pixel (${screen.backing.w} x ${screen.backing.h} at ${screen.dpr})`);
  check(screen.scroll.w <= screen.view.w && screen.scroll.h <= screen.view.h,
        `nothing to scroll (${screen.scroll.w} x ${screen.scroll.h} in ${screen.view.w} x ${screen.view.h})`);
  check(screen.coverHidden && screen.visibleText === 0, "no title or line of the page over the game");
  check(screen.touchAction.every((t) => t === "none") && screen.userSelect === "none",
        `no zoom or pan by touch, no selection (${screen.touchAction}, ${screen.userSelect})`);
  check(!screen.longPressMenu && !screen.selects, "a long press opens no menu and selects nothing");
  // A tall phone gets a tall canvas (540 units wide, as tall as the screen's shape asks), and the
  // background reaches its very top and bottom (below): no bars.
  const tall = Math.round((540 * phone.height) / phone.width);
  check(s.layout === "portrait" && s.canvas[0] === 540 && s.canvas[1] === tall,
        `the canvas is as tall as the phone (${s.canvas}, ${tall} asked)`);
  await shot(page, "web-main.png");
  // The start opens no sound: the device and the clips wait for the player's first touch.
  const hasSound = () => page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext));
  check(!(await hasSound()), "the page's start opens no sound device");

  // The first visit asks to agree to the privacy note.
  check(await agreeToPolicy(page), "the first visit shows the privacy note");
  check(await hasSound(), "the first touch opens the sound device");
  // (Under the notice's dim the background's foot is as dark as a bar: looked at without it.)
  const edges = await edgeRows(page);
  for (const side of ["top", "bottom"])
    check(edges[side].bars === 0 && edges[side].step <= 6,
          `the background reaches the screen's ${side} row (${JSON.stringify(edges[side])})`);
  await shot(page, "web-menu.png");

  await tapButton(page, "Mode_Hexagon");
  s = await settled(page, "after the mode tap", (x) => x.state !== "MAIN_MENU");
  check(s.state === "TUTORIAL", `a tap on the Hexagon button starts the tutorial (${s.state})`);
  await shot(page, "web-tutorial.png");

  // 2. The guided move by touch: the marked cell, then the place the hand shows.
  await tapAt(page, await query(page, "locate cell 1 1"));
  await sleep(400);
  // The frames of the move and its merge, counted while they run.
  const moveStart = { frame: (await query(page, "state")).frame, at: Date.now() };
  await tapAt(page, await query(page, "locate tile 1 4"));
  let moveEnd = moveStart;
  for (;;) {
    const m = await query(page, "state");
    if (m.moving || m.combining || m.spawning) moveEnd = { frame: m.frame, at: Date.now() };
    else if (Date.now() - moveStart.at > 1500) break;
    await sleep(30);
  }
  figures.mergeFps = Math.round(((moveEnd.frame - moveStart.frame) * 1000) / Math.max(1, moveEnd.at - moveStart.at));
  figures.backingStore = `${screen.backing.w}x${screen.backing.h}`;
  s = await settled(page, "after the guided move", (x) => x.state === "IN_GAME");
  check(s.state === "IN_GAME", `the guided move ends the tutorial (${s.state})`);
  check(s.cells.some((c) => c[0] === 1 && c[1] === 4 && c[2] === 2), "the guided move merged into a 2 at (1, 4)");
  check(s.score === 1, `the merge scored (score ${s.score})`);
  const buzzes = await page.evaluate(() => window.vibrations);
  check(buzzes.length >= 1 && buzzes.every((p) => typeof p === "number" && p > 0 && p <= 40),
        `the merge gives a short buzz (${JSON.stringify(buzzes)})`);
  await shot(page, "web-merged.png");
  const before = s;

  // 3. A wide browser window: the landscape layout of the desktop, the canvas over the window.
  await page.setViewport(wide);
  s = await settled(page, "in a wide window", (x) => x.layout === "landscape");
  const wideBox = await page.evaluate(() => {
    const c = document.getElementById("canvas").getBoundingClientRect();
    return { w: c.width, h: c.height };
  });
  check(s.layout === "landscape" && s.canvas[0] > s.canvas[1],
        `a wide window lays the game out in landscape (${s.layout}, canvas ${s.canvas})`);
  check(wideBox.w === wide.width && wideBox.h === wide.height, `the canvas follows (${wideBox.w} x ${wideBox.h})`);
  check(JSON.stringify(s.cells) === JSON.stringify(before.cells), "the board is the same in landscape");
  await ready(page, "Pause");
  await shot(page, "web-wide.png");
  await page.setViewport(phone);
  s = await settled(page, "back on the phone", (x) => x.layout === "portrait");
  check(s.layout === "portrait" && s.canvas[1] === tall, `back on the phone, portrait again (${s.layout}, ${s.canvas})`);

  // 4. Idle: no frames while nothing moves.
  if (perfFile) {
    const idle = await idleFigures(page);
    figures.idleCpuPercent = idle.cpuPercent;
    figures.idleFrames = idle.frames;
    figures.rendererMB = idle.rendererMB;
    figures.wasmHeapMB = await page.evaluate(() => Math.round(HEAP8.length / 1048576 * 10) / 10);
  }
  await sleep(500);
  const framesBefore = (await query(page, "state")).frame;
  await sleep(1000);
  const framesAfter = (await query(page, "state")).frame;
  check(framesAfter - framesBefore < 5, `the idle page sleeps (${framesAfter - framesBefore} frames in 1 s)`);

  // 5. A reload finds the saved game: the same board, score and next cells.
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
  const keys = Object.keys(await stored(page));
  check(keys.length > 0, `saved in the browser's storage: ${keys.join(", ")}`);

  // 6. The console: neither the advertising log nor the game's plain lines, and no warning of
  // the game's in a game that went right; ?verbose brings the log back. (What the browser says
  // of its own accord, of the software renderer of a machine without a GPU for one, is not the
  // page's to silence.)
  const noisy = page.lines.filter((l) => adLine.test(l.text) || l.type === "log" || /^(warning|error):/.test(l.text));
  check(page.lines.length === 0 || noisy.length === 0,
        `a quiet console (${noisy.length} of ${page.lines.length} lines: ${noisy.slice(0, 3).map((l) => l.text).join(" | ")})`);
  await page.close();
  page = await openPage(context);
  await page.goto(`${site.url}?verbose`, { waitUntil: "load" });
  await started(page);
  await sleep(500);
  check(page.lines.some((l) => adLine.test(l.text)), "with ?verbose the console shows the game's log, the ads' lines too");
  await page.close();
  await context.close();
} catch (e) {
  fail(e);
} finally {
  await browser.cleanUp();
  await site.close();
}

if (perfFile) {
  const sizes = {};
  for (const f of ["index.html", "page.js", "index.js", "index.wasm", "index.data"])
    sizes[f] = fs.statSync(path.join(pageDir, f)).size;
  figures.sizes = sizes;
  fs.writeFileSync(perfFile, JSON.stringify(figures, null, 2) + "\n");
  console.log(JSON.stringify(figures));
}
process.exit(finish("the page"));
