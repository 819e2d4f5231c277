#!/usr/bin/env node
// The web page on a slow phone, in headless Chromium at 844x390, device pixel
// ratio 2, with the CPU slowed by the DevTools protocol
// (Emulation.setCPUThrottlingRate: 1 = this machine, 4 = the usual stand-in
// for a cheap phone). Each run is a first visit in a fresh browser context
// (empty cache, no service worker) and measures:
//   - first frame: from navigation to the first drawn frame (ms);
//   - the longest main-thread task from the first frame on, through a tile's
//     scene load (asked for as a tile asks), five pictures dragged home in the
//     slot game and the way home to the start scene (PerformanceObserver
//     'longtask', which sees tasks over 50 ms; below that it says "< 50"), and
//     the longest gap between two display frames over the same stretch;
//   - tile tap to the scene's first frame: from the scene being asked for to
//     the first frame drawn in it (its files already fetched, so the load
//     itself, not the network);
//   - the first frame again on a later visit, served by the offline copy.
// Prints each figure's median of N runs (default 5) and its spread, at 1x and 4x.
//
//   node bench/web_throttled.mjs [PAGE_DIR] [--runs N] [--rates 1,4] [--scene N]
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const testsDir = path.join(ROOT, 'tests/web');
if (!existsSync(path.join(testsDir, 'node_modules/playwright-core/package.json')))
  execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: testsDir, stdio: 'inherit' });
const { launchBrowser, serve, fit, toCss, touchDrag } = await import(path.join(testsDir, 'lib.mjs'));

const args = process.argv.slice(2);
let dir = path.join(ROOT, 'build-web/page'), runs = 5, rates = [1, 4], scene = 1, verbose = false;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--rates') rates = args[++i].split(',').map(Number);
  else if (args[i] === '--scene') scene = Number(args[++i]);
  else if (args[i] === '--verbose') verbose = true;
  else dir = args[i];
}
const WIDTH = 844, HEIGHT = 390, DPR = 2;

// Runs in the page before its own scripts: long tasks and frame gaps from the start.
function observe() {
  window.sortplayBench = { tasks: [], frames: [] };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) sortplayBench.tasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch {}
  const tick = (t) => {
    sortplayBench.frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

/// The longest long task and the longest frame gap from `from` (ms on the page's clock) on.
const longest = (page, from) =>
  page.evaluate((t0) => {
    let task = 0, gap = 0;
    for (const [start, d] of sortplayBench.tasks) if (start + d >= t0) task = Math.max(task, d);
    const f = sortplayBench.frames.filter((t) => t >= t0);
    for (let i = 1; i < f.length; i++) gap = Math.max(gap, f[i] - f[i - 1]);
    return { task, gap };
  }, from);

/// Asks for scene `n` and resolves with the ms until the first frame drawn in it.
const loadScene = (page, n) =>
  page.evaluate(
    (k) =>
      new Promise((resolve) => {
        const t0 = performance.now();
        const drawn = Module.sortplayFramesDrawn();
        Module.sortplayLoadScene(k);
        const check = () => {
          if (Module.sortplaySceneIndex() === k && Module.sortplayFramesDrawn() > drawn) resolve(performance.now() - t0);
          else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
      }),
    n,
  );

async function playSome(page, cdp, count) {
  for (let i = 0; i < count; i++) {
    try {
      await page.waitForFunction(() => Module.sortplayGoals().length > 0, null, { polling: 'raf', timeout: 10000 });
    } catch {
      return; // not a slot game
    }
    await new Promise((r) => setTimeout(r, 600)); // the slot's hop as the picture is dealt
    const item = (await page.evaluate(() => Module.sortplayGoals()))[0];
    if (!item) return;
    const f = await fit(page);
    await touchDrag(cdp, page, toCss(f, item.screen), toCss(f, item.goal), { steps: 10 });
    await new Promise((r) => setTimeout(r, 800));
  }
}

async function run(browser, server, rate) {
  const context = await browser.newContext({
    viewport: { width: WIDTH, height: HEIGHT },
    deviceScaleFactor: DPR,
    hasTouch: true,
    isMobile: false,
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  await page.addInitScript(observe);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(server.url + '?seed=1');
  await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 60000, polling: 50 });
  const first = await page.evaluate(() => Module.sortplayFirstFrameAt);
  // Everything fetched, so that the load measures the load, not the network.
  await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 60000, polling: 100 });
  await new Promise((r) => setTimeout(r, 500));
  const tap = await loadScene(page, scene);
  await playSome(page, cdp, 5);
  const home = await loadScene(page, 0);
  await new Promise((r) => setTimeout(r, 500));
  const after = await longest(page, first);
  // A later visit, from the offline copy (the service worker is in once everything was fetched).
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 20));
  });
  await page.goto(server.url + '?seed=1');
  await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 60000, polling: 50 });
  const offline = await page.evaluate(() => Module.sortplayFirstFrameAt);
  await context.close();
  if (problems.length) console.log(`  (page said: ${problems.join(' | ')})`);
  const r = { first, offline, task: after.task, gap: after.gap, tap, home };
  if (verbose) console.log(`  ${rate}x: ${JSON.stringify(r)}`);
  return r;
}

const server = await serve(path.resolve(dir));
const browser = await launchBrowser();
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const ms = (v) => (v < 50 && v >= 0 ? v.toFixed(0) : v.toFixed(0)).padStart(5);
try {
  await run(browser, server, 1); // warms the browser process itself
  console.log(`web page, CPU slowed (CDP throttling), ${WIDTH}x${HEIGHT} at dpr ${DPR}, loopback, medians of ${runs}`);
  for (const rate of rates) {
    const rs = [];
    for (let i = 0; i < runs; i++) rs.push(await run(browser, server, rate));
    const line = (name, key, note = '') => {
      const v = rs.map((r) => r[key]);
      console.log(
        `  ${rate}x ${name.padEnd(34)} median ${ms(median(v))} ms  (${ms(Math.min(...v))} .. ${ms(Math.max(...v))})${note}`,
      );
    };
    line('first frame, first visit', 'first');
    line('first frame, offline copy', 'offline');
    const tasks = rs.map((r) => r.task);
    const t = median(tasks);
    console.log(
      `  ${rate}x ${'longest task after the first frame'.padEnd(34)} median ${t ? ms(t) + ' ms' : ' < 50 ms'}  (${tasks
        .map((x) => (x ? x.toFixed(0) : '<50'))
        .join(', ')})`,
    );
    line('longest frame gap after it', 'gap');
    line(`tile tap to scene ${scene}'s first frame`, 'tap');
    line("home to the start scene's frame", 'home');
  }
} finally {
  await browser.close();
  await server.close();
}
