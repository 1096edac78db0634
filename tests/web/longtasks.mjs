// The page's long tasks while it starts, on the phone's screen in headless Chromium: every task of
// the page's thread over 50 ms (a `PerformanceObserver` of `longtask`) from the navigation until
// a few seconds after the game has started, and when the game's first frame came. Not a test: a
// measurement, to compare two builds in turns on the same machine.
//
// --agreed: a second visit, the privacy note agreed to on the first (the stored data kept, the
// service worker and its cache dropped), so nothing slides in over the first screen.
// --frames: also the browser's own trace of the page's thread for the first second after the
// cover went: each task over 4 ms, its time in the game's frame callback and in the compositor's
// commit (where a WebGL canvas drawn in software is finished and read back).
//
// usage: node longtasks.mjs PAGE_DIR [RUNS] [--agreed] [--frames]
import { agreeToPolicy, launch, openPage, options, serve, sleep, started } from "./harness.mjs";

const { pageDir } = options(process.argv);
const flags = process.argv.slice(3).filter((a) => a.startsWith("--"));
const runs = Number(process.argv.slice(3).find((a) => !a.startsWith("--")) || 3);
const agreed = flags.includes("--agreed");
const frames = flags.includes("--frames");
const site = await serve(pageDir);
const browser = await launch();

// The page's main thread in a trace: its top-level tasks, with the time of the named events inside.
function mainThreadTasks(events, from, to) {
  const names = new Map();
  for (const e of events)
    if (e.ph === "M" && e.name === "thread_name") names.set(`${e.pid}:${e.tid}`, e.args.name);
  const main = events.filter((e) => names.get(`${e.pid}:${e.tid}`) === "CrRendererMain" && e.ph === "X");
  // The renderer that ran the game: the one with the most frame callbacks.
  const counts = new Map();
  for (const e of main) if (e.name === "FireAnimationFrame") counts.set(e.pid, (counts.get(e.pid) || 0) + 1);
  const pid = [...counts.entries()].sort((a, b) => b[1] - a[1])[0]?.[0];
  const mine = main.filter((e) => e.pid === pid);
  const tasks = mine.filter((e) => e.name === "RunTask" && e.ts >= from && e.ts <= to && e.dur >= 4000);
  const inside = (t, name) => mine.filter((e) => e.name === name && e.ts >= t.ts && e.ts < t.ts + t.dur)
                                  .reduce((s, e) => s + e.dur, 0);
  return tasks.map((t) => ({ at: t.ts, ms: t.dur / 1000, frame: inside(t, "FireAnimationFrame") / 1000,
                             commit: inside(t, "Commit") / 1000 }));
}

try {
  for (let run = 0; run < runs; run++) {
    // A context of its own each time: no service worker or stored game from the run before.
    const context = await browser.createBrowserContext();
    const page = await openPage(context);
    if (agreed) {
      await page.goto(site.url, { waitUntil: "load" });
      await started(page);
      await agreeToPolicy(page);
      await sleep(500);
      await page.evaluate(async () => {
        for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
        for (const k of await caches.keys()) await caches.delete(k);
      });
    }
    await page.evaluateOnNewDocument(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push([Math.round(e.startTime), Math.round(e.duration)]);
      }).observe({ type: "longtask", buffered: true });
      // The cover's going, as a mark the trace carries too.
      let shown;
      Object.defineProperty(window, "hexmireStarted", {
        configurable: true,
        get: () => shown,
        set: (v) => {
          shown = v;
          performance.mark("hexmire-started");
        },
      });
    });
    if (frames)
      await page.tracing.start({ categories: ["devtools.timeline", "disabled-by-default-devtools.timeline",
                                              "toplevel", "blink.user_timing"] });
    await page.goto(site.url, { waitUntil: "load" });
    await started(page);
    await sleep(4000);
    const r = await page.evaluate(() => ({ started: Math.round(window.hexmireStarted), tasks: window.longTasks,
                                           origin: performance.timeOrigin }));
    const total = r.tasks.reduce((sum, [, d]) => sum + d, 0);
    const blocking = r.tasks.reduce((sum, [, d]) => sum + Math.max(0, d - 50), 0);
    console.log(`run ${run + 1}: started at ${r.started} ms; ${r.tasks.length} long tasks, ${total} ms ` +
                `(${blocking} ms over 50): ${r.tasks.map(([t, d]) => `${d}@${t}`).join(" ")}`);
    if (frames) {
      const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
      const events = trace.traceEvents || trace;
      const mark = events.find((e) => e.name === "hexmire-started");
      const from = mark ? mark.ts : 0;
      const tasks = mainThreadTasks(events, from - 200000, from + 1000000);
      const f = (x) => x.toFixed(0);
      const sum = (k) => tasks.reduce((s, t) => s + t[k], 0);
      console.log(`  first second after the cover: ${tasks.length} tasks over 4 ms, ${f(sum("ms"))} ms ` +
                  `(frame callbacks ${f(sum("frame"))}, commits ${f(sum("commit"))}): ` +
                  tasks.map((t) => `${f(t.ms)}[${f(t.frame)}+${f(t.commit)}]@${f((t.at - from) / 1000)}`).join(" "));
    }
    await context.close();
  }
} finally {
  await browser.cleanUp();
  await site.close();
}
