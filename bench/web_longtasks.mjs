#!/usr/bin/env node
// Which work makes the web page's long main-thread tasks: a first visit in
// headless Chromium at 844x390, dpr 2, the CPU slowed (default 4x), sampled by
// the DevTools CPU profiler from navigation on, through a tile's scene load,
// a few pictures dragged home and the way home. For every task over the limit
// (default 50 ms; PerformanceObserver 'longtask') it prints when it started,
// how long it took, and the functions seen most in its samples (inclusive: the
// share of the task's samples with that function anywhere on the stack).
// Names need a page linked with --profiling-funcs, e.g.
//   cmake --preset web -B build-web-prof -DCMAKE_EXE_LINKER_FLAGS="-fwasm-exceptions --profiling-funcs"
//   cmake --build build-web-prof -j 4
//   node bench/web_longtasks.mjs build-web-prof/page [--rate 4] [--scene 1] [--limit 50] [--top 12]
//                                [--drags 3] [--browser-flag FLAG]...
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const testsDir = path.join(ROOT, 'tests/web');
if (!existsSync(path.join(testsDir, 'node_modules/playwright-core/package.json')))
  execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: testsDir, stdio: 'inherit' });
const { CHROMIUM_ARGS, launchBrowser, serve, fit, toCss, touchDrag } = await import(path.join(testsDir, 'lib.mjs'));

const args = process.argv.slice(2);
let dir = path.join(ROOT, 'build-web/page'), rate = 4, scene = 1, limit = 50, top = 12, drags = 3;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--rate') rate = Number(args[++i]);
  else if (args[i] === '--scene') scene = Number(args[++i]);
  else if (args[i] === '--limit') limit = Number(args[++i]);
  else if (args[i] === '--top') top = Number(args[++i]);
  else if (args[i] === '--drags') drags = Number(args[++i]);
  else if (args[i] === '--browser-flag') CHROMIUM_ARGS.push(args[++i]);
  else dir = args[i];
}

function observe() {
  window.sortplayBench = { tasks: [] };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) sortplayBench.tasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch {}
}

const loadScene = (page, n) =>
  page.evaluate(
    (k) =>
      new Promise((resolve) => {
        const drawn = Module.sortplayFramesDrawn();
        const t0 = performance.now();
        Module.sortplayLoadScene(k);
        const check = () => {
          if (Module.sortplaySceneIndex() === k && Module.sortplayFramesDrawn() > drawn) resolve([t0, performance.now()]);
          else requestAnimationFrame(check);
        };
        requestAnimationFrame(check);
      }),
    n,
  );

/// A C++ name without its template arguments, parameters and std::__2.
function shortName(name) {
  let out = name.replace(/std::__2::/g, 'std::');
  for (let before = ''; before !== out; ) {
    before = out;
    out = out.replace(/<[^<>]*>/g, '').replace(/\([^()]*\)/g, '');
  }
  return out.replace(/nlohmann::json_abi_v[0-9_]+::/g, 'nlohmann::');
}

const server = await serve(path.resolve(dir));
const browser = await launchBrowser();
try {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 },
    deviceScaleFactor: 2,
    hasTouch: true,
    isMobile: false,
  });
  const page = await context.newPage();
  await page.addInitScript(observe);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  // The profile's clock against the page's: a navigation event carries both.
  await page.goto('about:blank');
  await cdp.send('Profiler.start');
  const wallAtStart = Date.now();
  await page.goto(server.url + '?seed=1');
  await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 60000, polling: 50 });
  const origin = await page.evaluate(() => performance.timeOrigin);
  const first = await page.evaluate(() => Module.sortplayFirstFrameAt);
  await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 60000, polling: 100 });
  await new Promise((r) => setTimeout(r, 500));
  const marks = [['tile tap', await loadScene(page, scene)]];
  for (let i = 0; i < drags; i++) {
    try {
      await page.waitForFunction(() => Module.sortplayGoals().length > 0, null, { polling: 'raf', timeout: 10000 });
    } catch {
      break;
    }
    await new Promise((r) => setTimeout(r, 600));
    const item = (await page.evaluate(() => Module.sortplayGoals()))[0];
    if (!item) break;
    const f = await fit(page);
    await touchDrag(cdp, page, toCss(f, item.screen), toCss(f, item.goal), { steps: 10 });
    await new Promise((r) => setTimeout(r, 800));
  }
  marks.push(['home', await loadScene(page, 0)]);
  await new Promise((r) => setTimeout(r, 500));
  const tasks = await page.evaluate(() => sortplayBench.tasks);
  const { profile } = await cdp.send('Profiler.stop');
  await context.close();

  // Sample times on the page's clock: the profile's own clock (µs) is matched
  // to the page's by the first sample after navigation, so allow a few ms.
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const samples = [];
  let t = profile.startTime;
  for (let i = 0; i < profile.samples.length; i++) {
    t += profile.timeDeltas[i];
    samples.push([t, profile.samples[i]]);
  }
  // The profile's microseconds to the page's milliseconds: the profiler
  // started just before navigation (wallAtStart ~ profile.startTime), and
  // the first sample in main() is matched to the start of its task (the
  // longest one before the first frame).
  let toPage = (us) => (us - profile.startTime) / 1000 + (wallAtStart - origin);
  const inMain = (id) => {
    for (let k = id; k !== undefined; k = parent.get(k)) if (nodes.get(k).callFrame.functionName === 'callMain') return true;
    return false;
  };
  const mainSample = samples.find(([, id]) => inMain(id));
  const mainTask = tasks.filter(([start]) => start < first).sort((a, b) => b[1] - a[1])[0];
  if (mainSample && mainTask) {
    const shift = mainTask[0] - toPage(mainSample[0]);
    const coarse = toPage;
    toPage = (us) => coarse(us) + shift;
  }
  console.log(`first frame at ${first.toFixed(0)} ms (${rate}x)`);
  for (const [what, [asked, shown]] of marks)
    console.log(`${what}: asked at ${asked.toFixed(0)} ms, its first frame at ${shown.toFixed(0)} ms`);
  console.log(`tasks over ${limit} ms:`);
  for (const [start, duration] of tasks) {
    if (duration < limit) continue;
    const counts = new Map(), self = new Map();
    let n = 0;
    for (const [ts, id] of samples) {
      const at = toPage(ts);
      if (at < start || at > start + duration) continue;
      const leaf = nodes.get(id).callFrame;
      const leafName = shortName(leaf.functionName) || `(${leaf.url.split('/').pop() || 'program'})`;
      self.set(leafName, (self.get(leafName) || 0) + 1);
      const seen = new Set();
      for (let k = id; k !== undefined; k = parent.get(k)) {
        const cf = nodes.get(k).callFrame;
        const name = shortName(cf.functionName) || `(${cf.url.split('/').pop() || 'program'})`;
        if (name === '(root)' || seen.has(name)) continue;
        seen.add(name);
        counts.set(name, (counts.get(name) || 0) + 1);
      }
      ++n;
    }
    const where = start < first ? 'before the first frame' : `${(start - first).toFixed(0)} ms after the first frame`;
    console.log(`\n${duration.toFixed(0)} ms task at ${start.toFixed(0)} ms (${where}), ${n} samples:`);
    [...counts.entries()]
      .sort((a, b) => b[1] - a[1])
      .slice(0, top)
      .forEach(([name, c]) => console.log(`  ${((100 * c) / Math.max(1, n)).toFixed(0).padStart(3)}%  ${name}`));
    console.log('  where the samples were (self):');
    [...self.entries()]
      .sort((a, b) => b[1] - a[1])
      .slice(0, 6)
      .forEach(([name, c]) => console.log(`  ${((100 * c) / Math.max(1, n)).toFixed(0).padStart(3)}%  ${name}`));
  }
} finally {
  await browser.close();
  await server.close();
}
