// The game-over share in Debian's headless Chromium with a phone's viewport and touch: where the
// browser can share files, the phone's share sheet gets the picture as a PNG file of 1080 x 1080
// with the text; elsewhere the picture is downloaded as Hexmire.png and the text copied, and the
// page says which. The picture is never kept in the browser's storage. A full board buzzes.
//
// The game is one move from a full board: a board laid out in the storage before the start (the
// way a saved game is), every place taken but one, no two equal cells side by side.
//
// usage: node share.test.mjs PAGE_DIR [--shots DIR]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  check, fail, finish, launch, openPage, options, pngSize, query, ready, serve, settled, shooter, sleep, started,
  stored, tapAt, tapButton,
} from "./harness.mjs";

const { pageDir, shots } = options(process.argv);
const shot = shooter(shots);
const site = await serve(pageDir);
const browser = await launch();

// The six places around (i, j), as the board counts them.
function neighbours([i, j]) {
  const even = j % 2 === 0;
  return [[i + 1, j], [i - 1, j], [i, j + 1], [i, j - 1],
          even ? [i + 1, j + 1] : [i - 1, j - 1], even ? [i + 1, j - 1] : [i - 1, j + 1]];
}

// A Hexagon board one move from full: every place but `free` holds a cell, no two equal cells
// touch, the cell at `from` moves to `free` and leaves one place for the next row's first cell,
// which touches no cell of its value.
function almostFull(tiles) {
  const key = ([i, j]) => `${i},${j}`;
  const places = new Map(tiles.map((t) => [key(t), t]));
  const around = (t) => neighbours(t).filter((n) => places.has(key(n)));
  const free = tiles.find((t) => around(t).length === 6);
  const from = around(free)[0];
  const value = new Map();
  const pick = (t, also = []) => {
    const taken = new Set([...around(t).map((n) => value.get(key(n))), ...also]);
    for (let v = 1; v <= 6; v++) if (!taken.has(v)) return v;
    throw new Error(`no value for ${key(t)}`);
  };
  // No 1 around `from`: the next row's first cell, a 1, lands there alone. The moving cell
  // differs from the cells around both of its places.
  const nearFrom = new Set(around(from).map(key));
  for (const t of tiles)
    if (key(t) !== key(free) && key(t) !== key(from)) value.set(key(t), pick(t, nearFrom.has(key(t)) ? [1] : []));
  value.set(key(from), pick(from, [1, ...around(free).map((n) => value.get(key(n)))]));
  const cells = tiles.filter((t) => value.has(key(t))).map((t) => ({ i: t[0], j: t[1], v: value.get(key(t)) }));
  // After the move `from` is empty and `free` holds the moved cell.
  const after = new Map(value);
  after.set(key(free), value.get(key(from)));
  after.delete(key(from));
  if (around(from).some((n) => after.get(key(n)) === 1)) throw new Error("a 1 beside the last free place");
  return { cells, from, free, next: [1, 1, 1] };
}

async function boardOneMoveFromFull(context) {
  // The board's places, from a first game of the shape.
  let page = await openPage(context);
  await page.goto(`${site.url}seed`);
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem("hexmire/prefs.json", JSON.stringify({ Policy: 1, tutorialProgress: 1 }));
  });
  await page.goto(site.url, { waitUntil: "load" });
  await started(page);
  await tapButton(page, "Mode_Hexagon");
  const s = await settled(page, "a first game", (x) => x.state === "IN_GAME");
  await page.close();
  const board = almostFull(s.tiles);
  page = await openPage(context);
  await page.goto(`${site.url}seed`);
  await page.evaluate((b) => {
    const game = { score: 40, topScore: 40, undo: 0, hummer: 0, cells: b.cells, next: b.next };
    localStorage.setItem("hexmire/jsonData.txt", JSON.stringify({ Hexagon: game }));
    localStorage.setItem("hexmire/prefs.json", JSON.stringify({ Policy: 1, tutorialProgress: 1, coins: 0 }));
  }, board);
  await page.close();
  return board;
}

// From the main menu to the game-over screen's share button, by touch.
async function playToGameOver(page, board) {
  await page.goto(site.url, { waitUntil: "load" });
  await started(page);
  await tapButton(page, "Mode_Hexagon");
  let s = await settled(page, "the laid-out game", (x) => x.state === "IN_GAME");
  check(s.cells.length === board.cells.length, `the game is one move from a full board (${s.cells.length} cells)`);
  await tapAt(page, await query(page, `locate cell ${board.from[0]} ${board.from[1]}`));
  await tapAt(page, await query(page, `locate tile ${board.free[0]} ${board.free[1]}`));
  s = await settled(page, "the last move", (x) => x.state === "GAME_OVER", 40000);
  check(s.state === "GAME_OVER", `the last move fills the board (${s.state})`);
  await ready(page, "Share", 40000);
  return s;
}

const shareText = /^I've scored \d+ points in Hexmire! Can you beat it\?$/;

try {
  // 1. A browser that shares files: the share sheet gets the PNG and the text.
  let context = await browser.createBrowserContext();
  let board = await boardOneMoveFromFull(context);
  let page = await openPage(context);
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    navigator.canShare = (data) => !!(data && data.files && data.files.length);
    navigator.share = async (data) => {
      const f = data.files[0];
      window.sheet = { name: f.name, type: f.type, bytes: [...new Uint8Array(await f.arrayBuffer())], text: data.text,
                       files: data.files.length };
    };
  });
  await playToGameOver(page, board);
  const buzzes = await page.evaluate(() => window.vibrations);
  check(buzzes.some((p) => Array.isArray(p) && p.reduce((a, b) => a + b, 0) >= 200),
        `a full board gives a long buzz (${JSON.stringify(buzzes)})`);
  await shot(page, "web-gameover.png");
  await tapButton(page, "Share");
  await page.waitForFunction(() => window.sheet !== undefined, { timeout: 30000 });
  const sheet = await page.evaluate(() => window.sheet);
  const size = pngSize(sheet.bytes);
  check(sheet.files === 1 && sheet.name === "Hexmire.png" && sheet.type === "image/png" && size &&
        size.width === 1080 && size.height === 1080,
        `the share sheet gets one PNG file of 1080 x 1080 (${sheet.name}, ${sheet.type}, ${JSON.stringify(size)})`);
  check(shareText.test(sheet.text), `and the text: "${sheet.text}"`);
  let how = await page.evaluate(() => window.hexmireShared && window.hexmireShared.how);
  check(how === "share", `the page used the share sheet (${how})`);
  let kept = await stored(page);
  let bytes = Object.entries(kept).reduce((n, [k, v]) => n + k.length + v.length, 0);
  check(!Object.keys(kept).some((k) => /png/i.test(k)) && bytes < 40000,
        `the picture is not kept in the storage (${Object.keys(kept).join(", ")}: ${bytes} characters)`);
  const back = await settled(page, "after the share", (x) => (x.tappable || []).includes("Share"));
  check(back.state === "GAME_OVER", `the game-over screen is back (${back.state})`);
  check(page.errors.length === 0, `no page errors (${page.errors.join(" | ")})`);
  await page.close();
  await context.close();

  // 2. A browser that cannot share files (the desktop's): Hexmire.png is downloaded, the text
  // copied, and the page says so.
  context = await browser.createBrowserContext();
  board = await boardOneMoveFromFull(context);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "hexmire-downloads-"));
  await context.overridePermissions(site.url.replace(/\/$/, ""), ["clipboard-read", "clipboard-write",
                                                                  "clipboard-sanitized-write"]);
  page = await openPage(context);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, "canShare", { value: undefined, configurable: true });
    Object.defineProperty(Navigator.prototype, "share", { value: undefined, configurable: true });
  });
  const cdp = await browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true,
                                                  browserContextId: context.id });
  await playToGameOver(page, board);
  await page.bringToFront();
  await tapButton(page, "Share");
  await page.waitForFunction(() => window.hexmireShared !== undefined, { timeout: 30000 });
  const file = path.join(downloads, "Hexmire.png");
  const end = Date.now() + 20000;
  while (!fs.existsSync(file) && Date.now() < end) await sleep(200);
  const downloaded = fs.existsSync(file) ? pngSize(fs.readFileSync(file)) : null;
  check(downloaded && downloaded.width === 1080 && downloaded.height === 1080,
        `the picture is downloaded as Hexmire.png, 1080 x 1080 (${fs.readdirSync(downloads).join(", ")})`);
  const clip = await page.evaluate(() => navigator.clipboard.readText().catch((e) => `(${e})`));
  check(shareText.test(clip), `the text is on the clipboard: "${clip}"`);
  how = await page.evaluate(() => window.hexmireShared.how);
  const said = await page.evaluate(() => [...document.querySelectorAll("#notices .notice span")].map((e) => e.textContent));
  check(how === "download+clipboard" && said.length === 1 && /Hexmire\.png/.test(said[0]) && /copied/.test(said[0]),
        `the page says what it did (${how}): ${JSON.stringify(said)}`);
  await shot(page, "web-shared.png");
  kept = await stored(page);
  bytes = Object.entries(kept).reduce((n, [k, v]) => n + k.length + v.length, 0);
  check(!Object.keys(kept).some((k) => /png/i.test(k)) && bytes < 40000,
        `the picture is not kept in the storage here either (${bytes} characters)`);
  check(page.errors.length === 0, `no page errors (${page.errors.join(" | ")})`);
  await cdp.detach();
  await page.close();
  await context.close();
  fs.rmSync(downloads, { recursive: true, force: true });
} catch (e) {
  fail(e);
} finally {
  await browser.cleanUp();
  await site.close();
}
process.exit(finish("the share"));
