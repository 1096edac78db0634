// The page's storage in Debian's headless Chromium, with a phone's viewport and touch: storage
// that refuses writes and files that are damaged are said once on the page in plain words while
// the game plays on; a second tab of the game says that Hexmire is open in another tab, changes
// no stored value, and takes over by itself when the first tab is closed.
//
// usage: node storage.test.mjs PAGE_DIR [--shots DIR]
import {
  agreeToPolicy, check, fail, finish, launch, openPage, options, query, serve, settled, shooter, sleep, started,
  stored, tapButton,
} from "./harness.mjs";

const { pageDir, shots } = options(process.argv);
const shot = shooter(shots);
const site = await serve(pageDir);
const browser = await launch();

async function noticesOf(page) {
  return page.evaluate(() => [...document.querySelectorAll("#notices .notice span")].map((e) => e.textContent));
}

// Values put in a fresh browser's storage before the game's first start there.
async function seed(context, values) {
  const page = await context.newPage();
  await page.goto(`${site.url}seed`);
  await page.evaluate((v) => { for (const [k, x] of Object.entries(v)) localStorage.setItem(k, x); }, values);
  await page.close();
}

try {
  // 1. Storage that refuses every write: said once on the page, the game still plays.
  let context = await browser.createBrowserContext();
  let page = await openPage(context);
  await page.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
  });
  await page.goto(site.url, { waitUntil: "load" });
  await started(page);
  let said = await noticesOf(page);
  check(said.length === 1 && /cannot be saved/.test(said[0]), `refused storage is said once: ${JSON.stringify(said)}`);
  let s = await query(page, "state");
  check(s.state === "MAIN_MENU", `the game runs without storage (${s.state})`);
  await agreeToPolicy(page);
  await tapButton(page, "Mode_Hexagon");
  s = await settled(page, "without storage", (x) => x.state !== "MAIN_MENU");
  check(s.state === "TUTORIAL", `without storage the tutorial starts too (${s.state})`);
  said = await noticesOf(page);
  check(said.length === 1, `and it is not said again at the next saves (${said.length})`);
  check(page.errors.length === 0, `said on the page only, with no dialog (${page.errors.join(" | ")})`);
  await shot(page, "web-storage-refused.png");
  await page.close();
  await context.close();

  // 2. Damaged files: the coins and settings, the saved games. Each said once, in words for a
  // player; the game starts, and the next start, on the files put right, says nothing.
  context = await browser.createBrowserContext();
  await seed(context, { "hexmire/prefs.json": '{"Policy":1,"coins":120,', "hexmire/jsonData.txt": "not a saved game" });
  page = await openPage(context);
  await page.goto(site.url, { waitUntil: "load" });
  await started(page);
  said = await noticesOf(page);
  check(said.length === 2 && said.some((t) => /coins and settings .* damaged/.test(t)) &&
        said.some((t) => /saved games .* damaged/.test(t)), `damaged files are said: ${JSON.stringify(said)}`);
  check(said.every((t) => !/json|txt|\.bad|storage\//.test(t)), "in words, without file names");
  s = await query(page, "state");
  check(s.state === "MAIN_MENU", `the game starts all the same (${s.state})`);
  await shot(page, "web-damaged.png");
  // The notice goes when the player taps OK.
  const ok = await page.$("#notices .notice button");
  await ok.tap();
  check((await noticesOf(page)).length === 1, "OK takes a notice away");
  const kept = await stored(page);
  check(kept["hexmire/prefs.json.bad"] !== undefined && kept["hexmire/jsonData.txt.bad"] !== undefined,
        "the damaged files are kept aside");
  await page.reload({ waitUntil: "load" });
  await started(page);
  said = await noticesOf(page);
  check(said.length === 0, `the next start says nothing (${JSON.stringify(said)})`);
  await page.close();
  await context.close();

  // 3. A second tab: it says why it waits, and saves nothing; it takes over once the first
  // one has gone.
  context = await browser.createBrowserContext();
  const first = await openPage(context);
  await first.goto(site.url, { waitUntil: "load" });
  await started(first);
  await agreeToPolicy(first);
  const second = await openPage(context);
  // Every write this tab tries, kept before the page's own scripts run.
  await second.evaluateOnNewDocument(() => {
    window.writes = [];
    for (const name of ["setItem", "removeItem", "clear"]) {
      const real = Storage.prototype[name];
      Storage.prototype[name] = function (...args) {
        window.writes.push(`${name} ${args[0] || ""}`);
        return real.apply(this, args);
      };
    }
  });
  await second.goto(site.url, { waitUntil: "load" });
  await second.waitForFunction(() => window.hexmireOtherTab === true, { timeout: 20000 });
  await sleep(1000);
  const before = await stored(second);
  await sleep(3000);
  const cover = await second.evaluate(() => ({
    hidden: document.getElementById("cover").hidden, text: document.getElementById("cover-line").textContent,
    started: window.hexmireStarted !== undefined,
  }));
  check(!cover.hidden && /open in another tab/.test(cover.text) && !cover.started,
        `the second tab says Hexmire is open in another tab and does not start: "${cover.text}"`);
  await shot(second, "web-other-tab.png");
  const during = await stored(second);
  const writes = await second.evaluate(() => window.writes);
  check(writes.length === 0 && JSON.stringify(during) === JSON.stringify(before),
        `the second tab changes no stored value (${writes.length} writes: ${writes.slice(0, 3).join(", ")})`);
  await first.close();
  await started(second, 20000);
  s = await query(second, "state");
  check(s.state === "MAIN_MENU" && s.prefs.Policy === 1,
        `closing the first tab lets the second play, on the same storage (${s.state}, policy ${s.prefs.Policy})`);
  const hidden = await second.evaluate(() => document.getElementById("cover").hidden);
  check(hidden, "and its message is gone");
  await second.close();
  await context.close();
} catch (e) {
  fail(e);
} finally {
  await browser.cleanUp();
  await site.close();
}
process.exit(finish("the page's storage"));
