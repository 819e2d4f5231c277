#!/usr/bin/env node
// CPU time of the web page left alone, in headless Chromium on SwiftShader:
// the CPU-seconds (user + system) of every browser process over 8 s, for a
// blank page (the browser's own cost) and for the game idle on the start
// scene and on the slot scene, with the frames the game drew a second (an
// idle scene: at most 12), and beside them a bare WebGL canvas presenting 12
// frames a second (the browser's own cost of that many frames, almost all of
// it in its GPU process). Read the game's figures beside these, measured in
// the same run: the machine's load varies.
//
//   node bench/web_idle_cpu.mjs [PAGE_DIR] [--seconds S]
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const testsDir = path.join(ROOT, 'tests/web');
if (!existsSync(path.join(testsDir, 'node_modules/playwright-core/package.json')))
  execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: testsDir, stdio: 'inherit' });
const { launchBrowser, serve, openGame } = await import(path.join(testsDir, 'lib.mjs'));

const args = process.argv.slice(2);
let dir = path.join(ROOT, 'build-web/page'), seconds = 8;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else dir = args[i];
}

const hz = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
/// CPU ticks of every process descended from this one (the browser and its helpers).
function browserTicks() {
  const parent = new Map(), ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      ticks.set(Number(name), Number(f[11]) + Number(f[12]));
    } catch {}
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p))
      if (p === process.pid) {
        sum += t;
        break;
      }
  }
  return sum;
}

/// CPU over the window, and on a game page the frames it drew a second.
async function measure(what, page) {
  const drawn = () => (page ? page.evaluate(() => Module.sortplayFramesDrawn()) : 0);
  const d0 = await drawn();
  const t0 = browserTicks();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const cpu = (browserTicks() - t0) / hz;
  return { what, cpu, fps: page ? ((await drawn()) - d0) / seconds : null };
}

const server = await serve(path.resolve(dir));
const browser = await launchBrowser();
const results = [];
try {
  const blank = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await blank.newPage();
  await page.goto('about:blank');
  await new Promise((r) => setTimeout(r, 1000));
  results.push(await measure('blank page'));
  await blank.close();

  // The browser's own cost of a canvas that shows 12 new frames a second: a
  // full-window WebGL canvas made as the game's (its pixels kept between
  // frames) with one pixel changed each 1/12 s. An idle game scene presents
  // as many frames, so this is about as low as it can get without fewer.
  const canvas = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const still = await canvas.newPage();
  await still.setContent('<body style="margin:0"><canvas style="position:fixed;inset:0;width:100vw;height:100vh">');
  await still.evaluate(() => {
    const c = document.querySelector('canvas');
    c.width = innerWidth;
    c.height = innerHeight;
    const gl = c.getContext('webgl', { alpha: false, depth: false, stencil: false, antialias: false,
      premultipliedAlpha: false, preserveDrawingBuffer: true });
    gl.clearColor(0.45, 0.77, 0.28, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(0, 0, 1, 1);
    let n = 0;
    setInterval(() => requestAnimationFrame(() => {
      gl.clearColor((n++ % 2) * 0.5, 0.5, 0.5, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
    }), 1000 / 12);
  });
  await new Promise((r) => setTimeout(r, 1000));
  results.push(await measure('canvas, 12 frames a second'));
  await canvas.close();

  const game = await openGame(browser, server.url, { query: 'seed=1' });
  await game.page.waitForFunction(() => window.Module && Module.sortplayFrame && Module.sortplayFrame() > 120, null, {
    timeout: 30000,
  });
  results.push(await measure('start scene (waving panda)', game.page));
  await game.page.evaluate(() => Module.sortplayLoadScene(1));
  await game.page.waitForFunction(() => Module.sortplaySceneIndex() === 1, null, { timeout: 30000 });
  await new Promise((r) => setTimeout(r, 4000)); // the slots are dealt
  results.push(await measure('slot scene', game.page));
  await game.context.close();
} finally {
  await browser.close();
  await server.close();
}
const base = results[0].cpu;
for (const r of results)
  console.log(
    `${r.what.padEnd(28)} ${r.cpu.toFixed(2)} CPU-s over ${seconds} s` +
      (r === results[0] ? '' : `   (${(r.cpu - base).toFixed(2)} more than the blank page)`) +
      (r.fps === null ? '' : `   ${r.fps.toFixed(1)} frames drawn a second`),
  );
