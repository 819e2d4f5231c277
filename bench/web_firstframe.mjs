#!/usr/bin/env node
// Time from navigation to the first drawn frame of the web page, in headless
// Chromium on loopback (goal: under 500 ms). Each run opens a fresh browser
// context (empty HTTP cache, no service worker) in one running browser, so
// browser start-up is not counted, then visits the page a second time, served
// by its service worker. Prints the median, the spread and where the median
// first visit spent its time (the shell's performance marks).
//
//   node bench/web_firstframe.mjs [PAGE_DIR] [--runs N] [--width W --height H]
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const testsDir = path.join(ROOT, 'tests/web');
if (!existsSync(path.join(testsDir, 'node_modules/playwright-core/package.json')))
  execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: testsDir, stdio: 'inherit' });
const { launchBrowser, serve } = await import(path.join(testsDir, 'lib.mjs'));

const args = process.argv.slice(2);
let dir = path.join(ROOT, 'build-web/page'), runs = 9, width = 1280, height = 720;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--width') width = Number(args[++i]);
  else if (args[i] === '--height') height = Number(args[++i]);
  else dir = args[i];
}
const GOAL_MS = 500;

const server = await serve(path.resolve(dir));
const browser = await launchBrowser();
const results = [];
const repeats = [];
const measure = (page) =>
  page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      const marks = Object.fromEntries(performance.getEntriesByType('mark').map((e) => [e.name, e.startTime]));
      const res = Object.fromEntries(
        performance.getEntriesByType('resource').map((e) => [e.name.split('/').pop(), e.responseEnd]),
      );
      return { first: Module.sortplayFirstFrameAt, html: nav.responseEnd, dom: nav.domContentLoadedEventEnd, marks, res };
    });
try {
  for (let r = 0; r < runs + 1; r++) {
    // A first visit: empty HTTP cache, no service worker yet.
    const context = await browser.newContext({ viewport: { width, height }, hasTouch: true });
    const page = await context.newPage();
    await page.goto(server.url + '?seed=1');
    await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
    const m = await measure(page);
    if (r > 0) results.push(m); // the first run warms the browser process itself
    // A later visit: the offline copy serves the page (and the browser may keep compiled code).
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 20));
    });
    await page.goto(server.url + '?seed=1');
    await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
    if (r > 0) repeats.push((await measure(page)).first);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

results.sort((a, b) => a.first - b.first);
const med = results[Math.floor(results.length / 2)];
const f = (v) => (v === undefined ? '    -' : v.toFixed(0).padStart(5));
console.log(`web first frame, ${results.length} runs at ${width}x${height} (headless Chromium, SwiftShader WebGL, loopback)`);
console.log(`  min ${f(results[0].first)} ms   median ${f(med.first)} ms   max ${f(results[results.length - 1].first)} ms`);
console.log('  median run (ms since navigation):');
const steps = [
  ['html received', med.html],
  ['game.data.js loaded', med.res['game.data.js']],
  ['game.js loaded', med.res['game.js']],
  ['game.wasm loaded', med.res['game.wasm']],
  ['game.data loaded', med.res['game.data']],
  ['main() entered', med.marks['sortplay-main']],
  ['scene index + catalogs', med.marks['sortplay-index']],
  ['sound clips listed', med.marks['sortplay-audio']],
  ['scene 0 loaded', med.marks['sortplay-scene']],
  ['WebGL context made', med.marks['sortplay-context']],
  ['renderer + atlas ready', med.marks['sortplay-renderer']],
  ['first frame drawn', med.first],
];
for (const [name, t] of steps) console.log(`    ${name.padEnd(24)} ${f(t)}`);
repeats.sort((a, b) => a - b);
console.log(`  later visit (from the offline copy): median ${f(repeats[Math.floor(repeats.length / 2)])} ms`);
console.log(`first frame median: ${med.first.toFixed(0)} ms (goal < ${GOAL_MS} ms: ${med.first < GOAL_MS ? 'met' : 'NOT met'})`);
