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
//   node bench/web_idle_cpu.mjs [PAGE_DIR ...] [--seconds S] [--runs N]
//
// With several page folders (today's build beside an older one) and --runs,
// the pages are measured in turn, round after round in one browser, and each
// figure is given as the median with its range over the rounds, split into the
// browser's GPU process (where SwiftShader draws and composites) and the rest.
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
const dirs = [];
let seconds = 8, runs = 1;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--seconds') seconds = Number(args[++i]);
  else if (args[i] === '--runs') runs = Number(args[++i]);
  else dirs.push(path.resolve(args[i]));
}
if (!dirs.length) dirs.push(path.join(ROOT, 'build-web/page'));

const hz = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
/// CPU ticks of every process descended from this one (the browser and its
/// helpers): in all, and of the GPU process alone.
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
  const sum = { all: 0, gpu: 0 };
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p))
      if (p === process.pid) {
        sum.all += t;
        try {
          if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process')) sum.gpu += t;
        } catch {}
        break;
      }
  }
  return sum;
}

/// CPU over the window, and on a game page the frames it drew a second.
async function measure(page) {
  const drawn = () => (page ? page.evaluate(() => Module.sortplayFramesDrawn()) : 0);
  const d0 = await drawn();
  const t0 = browserTicks();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const t1 = browserTicks();
  return { cpu: (t1.all - t0.all) / hz, gpu: (t1.gpu - t0.gpu) / hz, fps: page ? ((await drawn()) - d0) / seconds : null };
}

/// The browser's own cost of a canvas that shows 12 new frames a second: a
/// full-window WebGL canvas made as the game's (its pixels kept between
/// frames) with one pixel changed each 1/12 s. An idle game scene presenting
/// as many frames sits on this floor.
async function bareCanvas(browser) {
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
  const r = await measure();
  await canvas.close();
  return r;
}

/// The game served from `dir`, idle on the start scene and then on the slot scene.
async function idleGame(browser, server) {
  const game = await openGame(browser, server.url, { query: 'seed=1' });
  await game.page.waitForFunction(() => window.Module && Module.sortplayFrame && Module.sortplayFrame() > 120, null, {
    timeout: 30000,
  });
  const start = await measure(game.page);
  await game.page.evaluate(() => Module.sortplayLoadScene(1));
  await game.page.waitForFunction(() => Module.sortplaySceneIndex() === 1, null, { timeout: 30000 });
  await new Promise((r) => setTimeout(r, 4000)); // the slots are dealt
  const slot = await measure(game.page);
  await game.context.close();
  return [start, slot];
}

const servers = [];
for (const dir of dirs) servers.push(await serve(dir));
const browser = await launchBrowser();
const rows = new Map(); // name -> measurements over the rounds
const add = (name, r) => (rows.has(name) ? rows.get(name) : rows.set(name, []).get(name)).push(r);
const label = (i) => (dirs.length > 1 ? ` [${path.relative(process.cwd(), dirs[i]) || '.'}]` : '');
try {
  for (let run = 0; run < runs; run++) {
    const blank = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await blank.newPage();
    await page.goto('about:blank');
    await new Promise((r) => setTimeout(r, 1000));
    add('blank page', await measure());
    await blank.close();
    add('canvas, 12 frames a second', await bareCanvas(browser));
    // The pages in turn, each round in the other order, so neither always goes first.
    const order = dirs.map((_, i) => i);
    if (run % 2) order.reverse();
    for (const i of order) {
      const [start, slot] = await idleGame(browser, servers[i]);
      add(`start scene (waving panda)${label(i)}`, start);
      add(`slot scene${label(i)}`, slot);
    }
  }
} finally {
  await browser.close();
  for (const s of servers) await s.close();
}
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const figure = (v) =>
  v.length > 1
    ? `${median(v).toFixed(2)} (${Math.min(...v).toFixed(2)}..${Math.max(...v).toFixed(2)})`
    : v[0].toFixed(2);
console.log(`CPU-s over ${seconds} s${runs > 1 ? `, median (range) of ${runs} rounds` : ''}:`);
for (const [name, rs] of rows) {
  const fps = rs[0].fps === null ? '' : `   ${figure(rs.map((r) => r.fps))} frames drawn a second`;
  console.log(`${name.padEnd(40)} ${figure(rs.map((r) => r.cpu))}   GPU process ${figure(rs.map((r) => r.gpu))}${fps}`);
}
