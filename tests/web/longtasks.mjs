// The page's long tasks while it starts, on the phone's screen in headless Chromium: every task of
// the page's thread over 50 ms (a `PerformanceObserver` of `longtask`) from the navigation until
// a few seconds after the game has started, and when the game's first frame came. Not a test: a
// measurement, to compare two builds in turns on the same machine.
//
// usage: node longtasks.mjs PAGE_DIR [RUNS]
import { launch, openPage, options, serve, sleep, started } from "./harness.mjs";

const { pageDir } = options(process.argv);
const runs = Number(process.argv[3] || 3);
const site = await serve(pageDir);
const browser = await launch();
try {
  for (let run = 0; run < runs; run++) {
    // A context of its own each time: no service worker or stored game from the run before.
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    await page.evaluateOnNewDocument(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push([Math.round(e.startTime), Math.round(e.duration)]);
      }).observe({ type: "longtask", buffered: true });
    });
    await page.goto(site.url, { waitUntil: "load" });
    await started(page);
    await sleep(4000);
    const r = await page.evaluate(() => ({ started: Math.round(window.hexmireStarted), tasks: window.longTasks }));
    const total = r.tasks.reduce((sum, [, d]) => sum + d, 0);
    const blocking = r.tasks.reduce((sum, [, d]) => sum + Math.max(0, d - 50), 0);
    console.log(`run ${run + 1}: started at ${r.started} ms; ${r.tasks.length} long tasks, ${total} ms ` +
                `(${blocking} ms over 50): ${r.tasks.map(([t, d]) => `${d}@${t}`).join(" ")}`);
    await context.close();
  }
} finally {
  await browser.cleanUp();
  await site.close();
}
