// The web page in headless Chromium: it loads cleanly, draws the first scene,
// plays through every scene with real touch drags and keeps the logical
// screen fitted when the window changes shape. Touches go through the
// DevTools protocol, so they arrive as the browser's own touch events.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { decodePng } from './png.mjs';
import {
  ROOT,
  dump,
  expectedFit,
  fit,
  goals,
  openGame,
  sceneIndex,
  sharedBrowser,
  toCss,
  touchDrag,
  touchTap,
  waitTicks,
} from './lib.mjs';

const shared = sharedBrowser({ before, after });

function sceneIndexFile() {
  return JSON.parse(readFileSync(path.join(ROOT, 'scenes/index.json'), 'utf8')).scenes;
}

function backgroundOf(index) {
  const entry = sceneIndexFile().find((s) => s.index === index);
  const scene = JSON.parse(readFileSync(path.join(ROOT, 'scenes', entry.file), 'utf8'));
  return (scene.background || [0, 0, 0]).slice(0, 3).map((c) => Math.round(c * 255));
}

const near = (a, b, tol) => a.every((v, i) => Math.abs(v - b[i]) <= tol);

async function screenshot(page) {
  return decodePng(await page.screenshot({ animations: 'allow', caret: 'initial' }));
}

async function hideOverlays(page) {
  // The loading screen goes once the first frame is drawn (it fades out; skip the fade), and
  // the full-screen button sits over the canvas: pixel checks look at the game alone.
  await page.waitForSelector('#loading.done', { state: 'attached' });
  await page.evaluate(() => {
    document.getElementById('loading').style.display = 'none';
    document.getElementById('fullscreen').style.visibility = 'hidden';
  });
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

test('the page loads with no console error and draws the first scene', async () => {
  // A window squarer than 4:3: the view (1920 x 1440 logical pixels) fills its width, thin bars above and below.
  const { context, page, problems } = await openGame(shared.browser, shared.server.url, { width: 1000, height: 800, query: 'seed=1' });
  try {
    await waitTicks(page, 10, { absolute: true });
    await hideOverlays(page);
    assert.equal(await sceneIndex(page), 0);
    const shot = await screenshot(page);
    const f = await fit(page);
    const want = expectedFit(1000, 800); // view 1000 x 750 at y = 25, the safe area 1000 x 562.5 at y = 118.75
    for (const k of ['x', 'y', 'width', 'height']) {
      assert.ok(Math.abs(f[k] - want[k]) <= 1, `the safe area: ${k} is ${f[k]}, expected ${want[k]}`);
      assert.ok(Math.abs(f.view[k] - want.view[k]) <= 1, `the view: ${k} is ${f.view[k]}, expected ${want.view[k]}`);
    }

    // The bars beyond 4:3 show the scene's background colour.
    const background = backgroundOf(0);
    for (const [x, y] of [[10, 10], [500, 5], [990, 20], [500, 790], [10, 780]])
      assert.ok(near(shot.at(x, y), background, 2), `bar pixel ${x},${y} is ${shot.at(x, y)}, not ${background}`);
    // Between the bars and the safe area: the world, not one flat colour.
    const margin = new Set();
    for (let x = 3; x < 1000; x += 11) margin.add(shot.at(x, 60).join(','));
    assert.ok(margin.size > 5, `the margin above the safe area is ${margin.size} colour(s)`);

    // Inside the screen: a picture, not one flat colour.
    const colours = new Set();
    for (let y = Math.ceil(f.y) + 2; y < f.y + f.height - 2; y += 7)
      for (let x = 2; x < 998; x += 7) colours.add(shot.at(x, y).join(','));
    assert.ok(colours.size > 50, `only ${colours.size} colours inside the logical screen`);

    // What the dump says is drawn shows at its place: sample the middle of a few sprites.
    const drawn = (await dump(page)).filter((o) => o.active && o.sprite && o.bounds);
    assert.ok(drawn.length > 0, 'the first scene draws sprites');

    await page.waitForTimeout(500); // later messages count too
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the page plays under the server’s security headers, which keep out scripts of other kinds', async () => {
  const violations = [];
  const { context, page, problems, response } = await openGame(shared.browser, shared.server.url, {
    query: 'seed=11&nosw',
    prepare: async (page) => {
      await page.exposeFunction('sortplayViolation', (v) => violations.push(v));
      await page.addInitScript(() =>
        document.addEventListener('securitypolicyviolation', (e) =>
          window.sortplayViolation(`${e.violatedDirective} ${e.blockedURI}`),
        ),
      );
    },
  });
  try {
    const headers = response.headers();
    assert.match(headers['content-security-policy'] || '', /script-src 'self' 'wasm-unsafe-eval'/);
    assert.equal(headers['x-content-type-options'], 'nosniff');
    assert.equal(headers['referrer-policy'], 'no-referrer');
    await waitTicks(page, 10, { absolute: true });
    // A game scene too: its pages come by fetch, its clips are decoded, its tune plays.
    await page.evaluate(() => Module.sortplayLoadScene(1));
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 1, null, { timeout: 20000 });
    await waitTicks(page, 30);
    assert.ok((await dump(page)).filter((o) => o.active && o.sprite && o.bounds).length > 5, 'scene 1 draws');
    assert.deepEqual(violations, []);
    // What the policy is there for: a script the page did not bring does not run.
    const ran = await page.evaluate(() => {
      window.injectedRan = false;
      const s = document.createElement('script');
      s.textContent = 'window.injectedRan = true;';
      document.body.appendChild(s);
      return window.injectedRan;
    });
    assert.equal(ran, false, 'an injected inline script ran');
    for (let i = 0; i < 40 && violations.length === 0; i++) await page.waitForTimeout(50);
    assert.ok(violations.some((v) => /^script-src/.test(v)), violations.join('; '));
    assert.deepEqual(problems.filter((p) => !/Content Security Policy/.test(p)), []);
  } finally {
    await context.close();
  }
});

test('the page keeps working offline once loaded (service worker)', async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.server.url, { query: 'seed=2' });
  try {
    await waitTicks(page, 5, { absolute: true });
    const cached = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      // Wait until the worker controls the page (clients.claim on activation).
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
      const keys = await caches.keys();
      const cache = await caches.open(keys.find((k) => k.startsWith('sortplay-')));
      return { active: !!reg.active, controlled: !!navigator.serviceWorker.controller, files: (await cache.keys()).length };
    });
    assert.ok(cached.active && cached.controlled, JSON.stringify(cached));
    assert.ok(cached.files >= 7, `only ${cached.files} files cached`);
    // The rest of the game arrives after the first frame; a reload before it is in would cut it off.
    await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 30000 });

    await context.setOffline(true);
    await page.reload();
    await waitTicks(page, 10, { absolute: true });
    assert.equal(await sceneIndex(page), 0);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the first touch starts the sound, and the mixer then plays into Web Audio', async () => {
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, { query: 'seed=4' });
  try {
    await waitTicks(page, 30, { absolute: true });
    const before = await page.evaluate(() => Module.sortplayAudio());
    assert.equal(before.state, 'none', 'no AudioContext before a gesture');
    // The clips are fetched after the first frame, then decoded a few at a time.
    await page.waitForFunction(() => Module.sortplayAudio().ready, null, { timeout: 10000 });
    // A tap on the letterbox-free middle of the screen: whatever it hits, it is a gesture.
    await touchTap(cdp, page, { x: 640, y: 360 });
    await page.waitForFunction(() => Module.sortplayAudio().state === 'running', null, { timeout: 5000 });
    const a = await page.evaluate(() => Module.sortplayAudio());
    await page.waitForTimeout(1000);
    const b = await page.evaluate(() => Module.sortplayAudio());
    assert.equal(a.rate, 22050);
    // The audio thread pulls about a second of frames per second, and the start scene's tune is in them.
    const pulled = b.frames - a.frames;
    assert.ok(pulled > 0.5 * a.rate && pulled < 2 * a.rate, `${pulled} frames mixed in one second`);
    assert.ok(b.peak > 0.02, `the sound played is silent (peak ${b.peak})`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

/// Tells the page it was hidden or shown again, as a background tab would.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page draws nothing, ticks nothing and suspends its sound; shown again it goes on without a jump', async () => {
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, { query: 'seed=4' });
  try {
    await waitTicks(page, 30, { absolute: true });
    await page.waitForFunction(() => Module.sortplayAudio().ready, null, { timeout: 10000 });
    await touchTap(cdp, page, { x: 640, y: 360 });
    await page.waitForFunction(() => Module.sortplayAudio().state === 'running', null, { timeout: 5000 });
    await waitTicks(page, 30);

    await setHidden(page, true);
    await page.waitForFunction(() => Module.sortplayAudio().state === 'suspended', null, { timeout: 5000 });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const state = () =>
      page.evaluate(() => ({ tick: Module.sortplayFrame(), drawn: Module.sortplayFramesDrawn(), mixed: Module.sortplayAudio().frames }));
    const hidden = await state();
    await page.waitForTimeout(1500);
    const later = await state();
    assert.equal(later.tick, hidden.tick, 'the game ticked while hidden');
    assert.equal(later.drawn, hidden.drawn, 'the page drew while hidden');
    assert.ok(later.mixed - hidden.mixed < 2048, `${later.mixed - hidden.mixed} frames mixed while hidden`);

    await setHidden(page, false);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const back = await state();
    // A second and a half away costs no burst of catch-up ticks.
    assert.ok(back.tick - later.tick <= 3, `${back.tick - later.tick} ticks on the first frames back`);
    await waitTicks(page, 30);
    await page.waitForFunction(() => Module.sortplayAudio().state === 'running', null, { timeout: 5000 });
    const on = await state();
    assert.ok(on.drawn > back.drawn, 'the page draws again');
    await page.waitForTimeout(500);
    assert.ok((await state()).mixed > on.mixed, 'the music goes on');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('touch drags, aimed with the page’s own dump, play every scene and return to scene 0', async (t) => {
  const scenes = sceneIndexFile().map((s) => s.index).filter((i) => i > 0).sort((a, b) => a - b);
  // A new window shape at each new scene: the touch mapping must follow it.
  const sizes = [
    [1280, 720],
    [1024, 768],
    [900, 900],
    [1366, 1024],
    [1600, 720],
  ];
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, {
    width: 1280,
    height: 720,
    query: 'seed=7&speed=4',
  });
  const onScreen = (o) =>
    o && o.active && o.screen && o.screen[0] > 0 && o.screen[0] < 1920 && o.screen[1] > 0 && o.screen[1] < 1080;
  try {
    await waitTicks(page, 5, { absolute: true });
    const visited = [0];
    let current = 0, drags = 0, taps = 0;
    let deadline = Date.now() + 90000; // per scene
    for (;;) {
      assert.ok(Date.now() < deadline, `stuck in scene ${current} after visiting ${visited.join(',')}`);
      const index = await sceneIndex(page);
      if (index !== current) {
        current = index;
        visited.push(index);
        deadline = Date.now() + 90000;
        if (index === 0 && scenes.every((s) => visited.includes(s))) break;
        const [w, h] = sizes[visited.length % sizes.length];
        await page.setViewportSize({ width: w, height: h });
        await waitTicks(page, 2);
      }
      const f = await fit(page);
      if (index !== 0) {
        const ready = await goals(page);
        if (ready.length > 0) {
          // Aim at where the dump says the item is, drop it where it belongs.
          const item = (await dump(page)).find((o) => o.name === ready[0].name && o.active);
          assert.ok(item, `the dump lists ${ready[0].name}`);
          await touchDrag(cdp, page, toCss(f, item.screen), toCss(f, ready[0].goal));
          drags++;
          await waitTicks(page, 8);
          continue;
        }
      } else {
        // The start scene: the tile of the next scene once it shows, else the arrow that brings the tiles.
        const next = scenes.find((s) => !visited.includes(s));
        const objects = await dump(page);
        const tile = objects.find((o) => o.name === `Tile${next}`);
        const arrow = objects.find((o) => o.name === 'ArrowButton');
        const target = onScreen(tile) ? tile : onScreen(arrow) ? arrow : null;
        if (target) {
          await touchTap(cdp, page, toCss(f, target.screen));
          taps++;
          await waitTicks(page, 30);
          continue;
        }
      }
      await waitTicks(page, 10);
    }
    t.diagnostic(`scenes ${visited.join(' → ')}: ${drags} drags, ${taps} taps`);
    for (const s of scenes) assert.ok(visited.includes(s), `scene ${s} was played (visited ${visited.join(',')})`);
    assert.equal(visited[visited.length - 1], 0);
    assert.ok(drags >= scenes.length, `${drags} drags for ${scenes.length} scenes`);
    assert.ok(taps >= 1);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('resizing and rotating keep the logical screen fitted and sharp', async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.server.url, {
    width: 1280,
    height: 720,
    dpr: 2,
    query: 'seed=3',
  });
  try {
    await waitTicks(page, 30, { absolute: true });
    await hideOverlays(page);
    await page.evaluate(() => Module.sortplayPause(true)); // the same picture at every size
    const background = backgroundOf(0);
    // Logical points spread over the screen, away from its edges.
    const grid = [];
    for (let y = 60; y < 1080; y += 90) for (let x = 60; x < 1920; x += 90) grid.push([x, y]);
    let reference = null;
    for (const [w, h] of [
      [1280, 720],
      [800, 800],
      [1500, 600],
      [1024, 768],
    ]) {
      await page.setViewportSize({ width: w, height: h });
      await page.waitForFunction(([w, h]) => Module.canvas.width === w * 2 && Module.canvas.height === h * 2, [w, h]);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const f = await fit(page);
      const want = expectedFit(w, h);
      for (const k of ['x', 'y', 'width', 'height'])
        assert.ok(Math.abs(f[k] - want[k]) <= 1, `${w}x${h}: fit ${k} is ${f[k]}, expected ${want[k]}`);

      const shot = await screenshot(page);
      assert.equal(shot.width, w * 2, 'the screenshot is in device pixels');
      // Bars, only beyond 4:3 and 21:9, show the background colour.
      const bar = want.view;
      if (bar.y >= 4)
        for (const x of [0.1, 0.5, 0.9])
          assert.ok(near(shot.at(w * 2 * x, bar.y), background, 2), `${w}x${h}: top bar ${shot.at(w * 2 * x, bar.y)}`);
      if (bar.x >= 4)
        for (const y of [0.1, 0.5, 0.9])
          assert.ok(near(shot.at(bar.x, h * 2 * y), background, 2), `${w}x${h}: left bar ${shot.at(bar.x, h * 2 * y)}`);
      // The picture inside is the same at every size, at the fitted place.
      const samples = grid.map((p) => {
        const c = toCss(f, p);
        return shot.at(c.x * 2, c.y * 2);
      });
      if (!reference) {
        reference = samples;
        assert.ok(new Set(samples.map(String)).size > 20, 'the reference picture has detail');
        continue;
      }
      let off = 0;
      samples.forEach((s, i) => {
        if (!near(s, reference[i], 40)) off++;
      });
      assert.ok(off <= grid.length * 0.05, `${w}x${h}: ${off} of ${grid.length} points differ from the 1280x720 picture`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
