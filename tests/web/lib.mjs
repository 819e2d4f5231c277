// Shared pieces of the browser tests and benchmarks: Debian's Chromium driven
// by playwright-core, the page served from a folder on 127.0.0.1, touches
// sent through the DevTools protocol, and the page's own debug hooks
// (Module.sortplayDump() and friends, see app/web/post.js).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { startServer } from '../../app/web/serve.mjs';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const LOGICAL_WIDTH = 1920;
export const LOGICAL_HEIGHT = 1080;

export const CHROMIUM_ARGS = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

export function chromiumPath() {
  if (process.env.SORTPLAY_CHROMIUM) return process.env.SORTPLAY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const p = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (p) return p;
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

export function pageDir() {
  const dir = path.resolve(process.env.SORTPLAY_PAGE || path.join(ROOT, 'build-web/page'));
  if (!existsSync(path.join(dir, 'index.html')) || !existsSync(path.join(dir, 'game.wasm')))
    throw new Error(`${dir} holds no built page (cmake --preset web && cmake --build --preset web)`);
  return dir;
}

export async function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS });
}

export async function serve(dir = pageDir()) {
  return startServer({ root: dir, host: '127.0.0.1', port: 0 });
}

/// One browser and one server for a test file, started before its tests and
/// closed after them (`before` and `after` of node:test): `shared.browser`, `shared.server`.
export function sharedBrowser({ before, after }) {
  const shared = { browser: null, server: null };
  before(async () => {
    shared.server = await serve();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

/// Console errors, uncaught exceptions, failed requests and HTTP errors of `page`, as they come.
export function collectProblems(page, problems = []) {
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return problems;
}

/// Opens the game in a fresh touch-screen context. Collects console errors,
/// uncaught exceptions and failed requests in `problems`. `prepare(page)` runs
/// before the page is opened; `response` is the page's own.
export async function openGame(browser, url, { width = 1280, height = 720, dpr = 1, query = '', prepare = null } = {}) {
  const context = await browser.newContext({
    viewport: { width, height },
    deviceScaleFactor: dpr,
    hasTouch: true,
    isMobile: false,
  });
  const page = await context.newPage();
  const problems = collectProblems(page);
  if (prepare) await prepare(page);
  const response = await page.goto(url + (query ? `?${query}` : ''));
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, problems, response };
}

/// Waits until the game has run `ticks` more ticks (or at least `ticks` in all with `absolute`).
export async function waitTicks(page, ticks, { absolute = false, timeout = 30000 } = {}) {
  const start = absolute ? 0 : await page.evaluate(() => (window.Module?.sortplayFrame ? Module.sortplayFrame() : 0));
  await page.waitForFunction(
    (target) => window.Module && Module.sortplayFrame && Module.sortplayFrame() >= target,
    start + ticks,
    { timeout, polling: 'raf' },
  );
}

/// Trace lines so far, and the lines from line `n` on.
export const traceCount = (page) => page.evaluate(() => Module.sortplayTraceCount());
export const traceFrom = (page, n) => page.evaluate((k) => Module.sortplayTrace(k), n);
/// The next animation frame of the page.
export const animationFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
/// One raw touch event of finger 1 at `p` (CSS pixels); none for 'touchEnd'.
export const touch = (cdp, type, p) =>
  cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 8, radiusY: 8, force: 1 }] : [],
  });

export const dump = (page) => page.evaluate(() => Module.sortplayDump());
export const sceneIndex = (page) => page.evaluate(() => Module.sortplaySceneIndex());
export const fit = (page) => page.evaluate(() => Module.sortplayFit());
export const goals = (page) => page.evaluate(() => Module.sortplayGoals());

/// Where a logical position shows on the page, in CSS pixels (`f`: Module.sortplayFit(),
/// the safe area's place; points outside 0..1920 x 0..1080 fall in the view around it).
export function toCss(f, [x, y]) {
  return { x: f.x + (x * f.width) / LOGICAL_WIDTH, y: f.y + (y * f.height) / LOGICAL_HEIGHT };
}

/// The logical position under a point of the page given in CSS pixels.
export function toLogical(f, { x, y }) {
  return [((x - f.x) * LOGICAL_WIDTH) / f.width, ((y - f.y) * LOGICAL_HEIGHT) / f.height];
}

/// Where the safe area (x, y, width, height) and the whole view (view) are
/// expected in a canvas of w x h CSS pixels: from 4:3 (1920 x 1440 logical
/// pixels) to 21:9 (2520 x 1080) the view fills the canvas; beyond, bars.
export function expectedFit(w, h) {
  const aspect = Math.min(Math.max(w / h, LOGICAL_WIDTH / 1440), 2520 / LOGICAL_HEIGHT);
  const wide = aspect >= LOGICAL_WIDTH / LOGICAL_HEIGHT;
  const vw = wide ? LOGICAL_HEIGHT * aspect : LOGICAL_WIDTH, vh = wide ? LOGICAL_HEIGHT : LOGICAL_WIDTH / aspect;
  const scale = Math.min(w / vw, h / vh);
  const view = { x: (w - vw * scale) / 2, y: (h - vh * scale) / 2, width: vw * scale, height: vh * scale };
  return {
    x: view.x + ((vw - LOGICAL_WIDTH) / 2) * scale,
    y: view.y + ((vh - LOGICAL_HEIGHT) / 2) * scale,
    width: LOGICAL_WIDTH * scale,
    height: LOGICAL_HEIGHT * scale,
    view,
  };
}

const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));

/// One finger drag in CSS pixels through the DevTools touch input, one move per display frame.
export async function touchDrag(cdp, page, from, to, { steps = 15, id = 1 } = {}) {
  const point = (p) => [{ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await nextFrame(page);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove',
      touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }),
    });
    await nextFrame(page);
  }
  await nextFrame(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page);
}

export async function touchTap(cdp, page, at, { id = 1 } = {}) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id }] });
  await nextFrame(page);
  await nextFrame(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page);
}
