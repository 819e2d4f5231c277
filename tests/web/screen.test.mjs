// Every screen filled, in headless Chromium: on a 4:3 tablet and a 19.5:9
// phone (touch, device pixel ratio 2 and 3) the canvas covers the viewport
// and the first frame shows the world to its edges, no flat bar; a portrait
// phone shows the turn-the-device picture with the game waiting under it,
// and turning it to landscape goes on in the game at once.
//
// And the page loading in steps: a tile whose scene's pictures are still on
// their way shows the loading bar over the running start scene, then the
// scene; a fetch that fails, or that never answers, shows the start scene
// again, its tiles tappable; the background fetches go on after a failure and
// when the network comes back; after one full visit every scene plays offline.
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
  openGame,
  sceneIndex,
  sharedBrowser,
  toCss,
  touchTap,
  waitTicks,
} from './lib.mjs';

const shared = sharedBrowser({ before, after });

const frame = (page) => page.evaluate(() => Module.sortplayFrame());

/// Distinct colours along a line of the screenshot (device pixels).
function coloursAlong(shot, points) {
  return new Set(points.map(([x, y]) => shot.at(Math.round(x), Math.round(y)).join(','))).size;
}

async function firstFrameShot(page) {
  await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
  await page.waitForSelector('#loading.done', { state: 'attached' });
  await page.evaluate(() => {
    document.getElementById('loading').style.display = 'none';
    document.getElementById('fullscreen').style.visibility = 'hidden';
  });
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return decodePng(await page.screenshot({ animations: 'allow', caret: 'initial' }));
}

for (const { what, width, height, dpr } of [
  { what: '4:3 tablet', width: 1024, height: 768, dpr: 2 },
  { what: '19.5:9 phone', width: 844, height: 390, dpr: 3 },
]) {
  test(`a ${what} (${width}x${height} at ${dpr}x) is filled to its edges from the first frame`, async () => {
    const { context, page, problems } = await openGame(shared.browser, shared.server.url, { width, height, dpr, query: 'seed=1' });
    try {
      const shot = await firstFrameShot(page);
      assert.equal(shot.width, width * dpr);
      assert.equal(shot.height, height * dpr);
      const f = await fit(page);
      // The view is the whole canvas, and the canvas the whole viewport.
      const canvas = await page.evaluate(() => {
        const r = Module.canvas.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      });
      assert.deepEqual(canvas, { x: 0, y: 0, width, height });
      for (const k of ['x', 'y', 'width', 'height']) {
        const want = k === 'width' ? width : k === 'height' ? height : 0;
        assert.ok(Math.abs(f.view[k] - want) <= 1, `view ${k} is ${f.view[k]}, expected ${want}`);
        assert.ok(Math.abs(f[k] - expectedFit(width, height)[k]) <= 1, `safe area ${k} is ${f[k]}`);
      }
      // No bar: where the 16:9 picture used to leave bars (above and below it
      // on 4:3, left and right of it on 19.5:9), the margin shows the world,
      // many colours, not one flat one.
      const k = dpr, n = 24;
      const margins = [];
      if (f.y > 4) margins.push(['top', 0, 0, width, f.y], ['bottom', 0, f.y + f.height, width, height - f.y - f.height]);
      if (f.x > 4) margins.push(['left', 0, 0, f.x, height], ['right', f.x + f.width, 0, width - f.x - f.width, height]);
      assert.equal(margins.length, 2, 'this screen has margins around the safe area');
      for (const [edge, x0, y0, mw, mh] of margins) {
        const points = [];
        for (let i = 0; i < n; i++)
          for (let j = 0; j < n; j++) points.push([(x0 + ((i + 0.5) * mw) / n) * k, (y0 + ((j + 0.5) * mh) / n) * k]);
        assert.ok(coloursAlong(shot, points) > 5, `the ${edge} margin is one flat colour: a bar`);
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

test('a portrait phone shows the turn picture and the game waits; turned to landscape it goes on', async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.server.url, {
    width: 360,
    height: 740,
    dpr: 3,
    query: 'seed=1',
  });
  try {
    await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
    const turn = () =>
      page.evaluate(() => {
        const el = document.getElementById('turn');
        const r = el.getBoundingClientRect();
        return { shown: getComputedStyle(el).display !== 'none', width: r.width, height: r.height };
      });
    assert.deepEqual(await turn(), { shown: true, width: 360, height: 740 });
    assert.equal((await fit(page)).portrait, true);
    // A picture over the whole screen: sky, meadow and the device, not one colour.
    const shot = decodePng(await page.screenshot({ animations: 'allow' }));
    const points = [];
    for (let y = 10; y < shot.height; y += 97) for (let x = 10; x < shot.width; x += 97) points.push([x, y]);
    assert.ok(coloursAlong(shot, points) > 10, 'the turn picture has detail');
    // The game waits under it.
    const before = await frame(page);
    await page.waitForTimeout(400);
    assert.equal(await frame(page), before, 'the game ticked in portrait');

    await page.setViewportSize({ width: 740, height: 360 });
    await waitTicks(page, 20);
    assert.equal((await turn()).shown, false);
    const f = await fit(page);
    assert.equal(f.portrait, false);
    assert.ok(Math.abs(f.view.width - 740) <= 1 && Math.abs(f.view.height - 360) <= 1, 'the view fills the landscape screen');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

const onScreen = (o) =>
  o && o.active && o.screen && o.screen[0] > 0 && o.screen[0] < 1920 && o.screen[1] > 0 && o.screen[1] < 1080;

/// Taps the arrow until the tiles show, then the tile of scene `n`.
async function tapTile(page, cdp, n) {
  for (let tries = 0; tries < 40; tries++) {
    const objects = await dump(page);
    const tile = objects.find((o) => o.name === `Tile${n}`);
    const arrow = objects.find((o) => o.name === 'ArrowButton');
    const f = await fit(page);
    if (onScreen(tile)) {
      // The tiles slide in: tap once they have come to rest.
      await waitTicks(page, 30);
      const still = (await dump(page)).find((o) => o.name === `Tile${n}`);
      if (Math.abs(still.screen[0] - tile.screen[0]) < 1 && Math.abs(still.screen[1] - tile.screen[1]) < 1) {
        await touchTap(cdp, page, toCss(f, still.screen));
        return;
      }
      continue;
    }
    if (onScreen(arrow)) await touchTap(cdp, page, toCss(f, arrow.screen));
    await waitTicks(page, 30);
  }
  assert.fail(`the tile of scene ${n} never showed`);
}

const barShown = (page) => page.evaluate(() => document.getElementById('loading').classList.contains('over'));
const scenePages = (n) => new RegExp(`/assets/atlas_scene_${n}_\\w+\\.(png|jpg)$`);
const laterPages = /\/assets\/atlas_\w+_later_\d+\.png$/;

test('the tiles come after the first frame: an arrow tap before they are in waits under the bar, and they never show missing', async () => {
  let release;
  const held = new Promise((r) => (release = r));
  // No service worker: its own fetches would go round the held route. The
  // route is in place before the page loads: the later pages may be asked
  // for before the page's load event.
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, {
    query: 'seed=4&nosw',
    prepare: (p) =>
      p.route(laterPages, async (route) => {
        await held;
        await route.continue();
      }),
  });
  try {
    await waitTicks(page, 10, { absolute: true });
    // The first frame came without them.
    assert.ok(await page.evaluate(() => Module.sortplayFirstFrameAt > 0));
    const arrow = (await dump(page)).find((o) => o.name === 'ArrowButton');
    await touchTap(cdp, page, toCss(await fit(page), arrow.screen));
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('over'), null, {
      timeout: 10000,
    });
    // The game waits at the frame that would have shown a tile: no tick, nothing drawn.
    const ticks = await frame(page);
    const drawn = await page.evaluate(() => Module.sortplayFramesDrawn());
    await page.waitForTimeout(500);
    assert.equal(await frame(page), ticks, 'the game ticked on while the tiles were missing');
    assert.equal(await page.evaluate(() => Module.sortplayFramesDrawn()), drawn, 'a frame was drawn without the tiles');
    const tileInView = (await dump(page)).some((o) => /^Tile\d+$/.test(o.name) && o.bounds && o.bounds[1] < 1080);
    assert.ok(tileInView, 'the camera had come to the tiles');
    release();
    await page.waitForFunction(() => !document.getElementById('loading').classList.contains('over'), null, {
      timeout: 10000,
    });
    await waitTicks(page, 90);
    assert.ok((await page.evaluate(() => Module.sortplayFramesDrawn())) > drawn);
    // Tile 1's card shows: the blue sky of its picture, not the meadow under it.
    const tile = (await dump(page)).find((o) => o.name === 'Tile1');
    const f = await fit(page);
    const [x0, y0, x1, y1] = tile.bounds;
    const at = toCss(f, [(x0 + x1) / 2, y0 + (y1 - y0) * 0.3]);
    const shot = decodePng(await page.screenshot({ animations: 'allow' }));
    const [r, g, b] = shot.at(Math.round(at.x * f.pixelRatio), Math.round(at.y * f.pixelRatio));
    assert.ok(b > g && b > r, `tile 1 shows its picture (${r},${g},${b} at its top)`);
    assert.deepEqual(problems, []);
  } finally {
    release();
    await context.close();
  }
});

test('tiles whose fetch failed are fetched again while the game waits for them, and show once the network is back', async () => {
  let attempts = 0;
  // The route is in place before the page loads (the later pages may be asked for before its load event).
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, {
    query: 'seed=3&nosw',
    prepare: (p) =>
      p.route(laterPages, (route) => {
        attempts++;
        return route.abort('internetdisconnected');
      }),
  });
  try {
    await waitTicks(page, 10, { absolute: true });
    const arrow = (await dump(page)).find((o) => o.name === 'ArrowButton');
    await touchTap(cdp, page, toCss(await fit(page), arrow.screen));
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('over'), null, {
      timeout: 10000,
    });
    // Held, and asking again (at most once a second) while the network is gone.
    const ticks = await frame(page);
    const before = attempts;
    await page.waitForTimeout(2500);
    assert.equal(await frame(page), ticks, 'the game ticked on while the tiles were missing');
    assert.ok(attempts > before && attempts - before <= 2 * 4, `fetched again ${attempts - before} times`);
    assert.equal(await barShown(page), true);
    await page.unroute(laterPages);
    await page.waitForFunction(() => !document.getElementById('loading').classList.contains('over'), null, {
      timeout: 10000,
    });
    await waitTicks(page, 30);
    assert.ok((await frame(page)) > ticks, 'the game goes on once the tiles are in');
    const unexpected = problems.filter((p) => !/_later_|ERR_INTERNET_DISCONNECTED|fetch.*failed|Failed to fetch/.test(p));
    assert.deepEqual(unexpected, []);
  } finally {
    await context.close();
  }
});

test('a tile whose scene is still loading shows the bar over the start scene, then the scene', async () => {
  // No service worker: its own fetches would go round the held route.
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, { query: 'seed=5&nosw' });
  let release;
  const held = new Promise((r) => (release = r));
  try {
    await page.route(scenePages(1), async (route) => {
      await held;
      await route.continue();
    });
    await waitTicks(page, 10, { absolute: true });
    await tapTile(page, cdp, 1);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('over'), null, {
      timeout: 10000,
    });
    // The start scene runs on under the bar.
    const before = await page.evaluate(() => Module.sortplayFrame());
    await waitTicks(page, 60);
    assert.equal(await sceneIndex(page), 0);
    assert.ok((await page.evaluate(() => Module.sortplayFrame())) >= before + 60);
    assert.equal(await barShown(page), true);
    release();
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 1, null, { timeout: 20000 });
    assert.equal(await barShown(page), false);
    const drawn = (await dump(page)).filter((o) => o.active && o.sprite && o.bounds);
    assert.ok(drawn.length > 5, 'scene 1 draws its pictures');
    assert.deepEqual(problems, []);
  } finally {
    release();
    await context.close();
  }
});

/// The start scene is shown again (a new "scene" event for index 0 after trace line `from`), and the bar goes.
async function startSceneAgain(page, from, timeout) {
  await page.waitForFunction(
    (n) => Module.sortplayTrace(n).some((l) => l.ev === 'scene' && l.index === 0),
    from,
    { timeout },
  );
  await waitTicks(page, 10);
  assert.equal(await sceneIndex(page), 0);
  assert.equal(await barShown(page), false);
}

test('a fetch that fails shows the start scene again with the tiles tappable; the next tap fetches again', async () => {
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, { query: 'seed=6&nosw' });
  try {
    await page.route(scenePages(1), (route) => route.abort('internetdisconnected'));
    await waitTicks(page, 10, { absolute: true });
    const scenesBefore = await page.evaluate(() => Module.sortplayTraceCount());
    await tapTile(page, cdp, 1);
    await startSceneAgain(page, scenesBefore, 20000);
    // The network is back: the same tile now opens its scene.
    await page.unroute(scenePages(1));
    await tapTile(page, cdp, 1);
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 1, null, { timeout: 20000 });
    // The failed fetches themselves are reported by the browser; nothing else may be.
    const unexpected = problems.filter((p) => !/atlas_scene_1_|ERR_INTERNET_DISCONNECTED/.test(p));
    assert.deepEqual(unexpected, []);
  } finally {
    await context.close();
  }
});

test('a page fetch that never answers gives up: the start scene again, the bar gone, and the prefetch goes on', async () => {
  // ?fetchtimeout: the page gives up on a silent fetch after 1.5 s here (15 s by default).
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, { query: 'seed=9&nosw&fetchtimeout=1500' });
  let stalled = 0;
  try {
    await page.route(scenePages(1), () => {
      stalled++; // never answered
    });
    await waitTicks(page, 10, { absolute: true });
    const scenesBefore = await page.evaluate(() => Module.sortplayTraceCount());
    await tapTile(page, cdp, 1);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('over'), null, {
      timeout: 10000,
    });
    // Given up on as for a failed fetch.
    await startSceneAgain(page, scenesBefore, 10000);
    assert.ok(stalled > 0);
    // The background prefetch went round the silent scene: everything else is in.
    await page.waitForFunction(() => Module.sortplayFetchesLeft() === 1, null, { timeout: 20000 });
    // The network answers again: the prefetch, trying again after each failure, completes.
    await page.unroute(scenePages(1));
    await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 30000 });
    await page.evaluate(() => Module.sortplayLoadScene(1));
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 1, null, { timeout: 10000 });
    // The requests given up on are reported by the browser; nothing else may be.
    const unexpected = problems.filter((p) => !/atlas_scene_1_/.test(p));
    assert.deepEqual(unexpected, []);
  } finally {
    await context.close();
  }
});

test('a scene asked for while another one’s pages hang: the bar goes with the scene that loads', async () => {
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, { query: 'seed=12&nosw' });
  try {
    await page.route(scenePages(1), () => {}); // never answered (given up on after 15 s)
    await waitTicks(page, 10, { absolute: true });
    await tapTile(page, cdp, 1);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('over'), null, {
      timeout: 10000,
    });
    // Scene 2 is asked for instead: it loads, and nothing waits under the bar any more.
    await page.evaluate(() => Module.sortplayLoadScene(2));
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 2, null, { timeout: 10000 });
    await waitTicks(page, 10);
    assert.equal(await barShown(page), false, 'the bar stays over scene 2');
    await page.evaluate(() => Module.sortplayLoadScene(0));
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 0, null, { timeout: 10000 });
    await waitTicks(page, 10);
    assert.equal(await barShown(page), false, 'the bar stays over the start scene');
    assert.deepEqual(problems.filter((p) => !/atlas_scene_1_/.test(p)), []);
  } finally {
    await context.close();
  }
});

test('offline early and back online: the prefetch resumes and the offline copy completes', async () => {
  let offline;
  const wentOffline = new Promise((r) => (offline = r));
  // The first files after the first frame wait until the network is gone, then
  // fail; the route is in place before the page loads.
  const { context, page, problems } = await openGame(shared.browser, shared.server.url, {
    query: 'seed=10',
    prepare: (p) =>
      p.route(laterPages, async (route) => {
        await wentOffline;
        await route.abort('internetdisconnected');
      }),
  });
  try {
    let failures = 0;
    page.on('console', (m) => {
      if (/fetch -?\d+ failed/.test(m.text())) failures++;
    });
    await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
    await context.setOffline(true);
    offline();
    await page.waitForTimeout(8000);
    const left = await page.evaluate(() => Module.sortplayFetchesLeft());
    assert.ok(left > 3, `${left} sets of files left while offline`);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    // Offline, the background waits longer after each failure (1, 2, 4, 8 s): no burst of requests.
    assert.ok(failures >= 2 && failures <= 5, `${failures} failed fetches in 8 s offline`);

    // Back online: the prefetch goes on at once, not when its 8 s wait is over.
    await page.unroute(laterPages);
    await context.setOffline(false);
    await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 5000 });
    // Everything in: the offline copy is made, with every file of the page.
    const cached = await page.evaluate(async () => {
      const reg = await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
      const key = (await caches.keys()).find((k) => k.startsWith('sortplay-'));
      const files = (await (await caches.open(key)).keys()).map((r) => new URL(r.url).pathname);
      return { active: !!reg.active, files };
    });
    assert.ok(cached.active, 'the offline copy is installed');
    for (const scene of [1, 12])
      assert.ok(cached.files.some((f) => scenePages(scene).test(f)), `scene ${scene}'s pages are kept offline`);
    assert.ok(cached.files.some((f) => laterPages.test(f)), 'the tiles are kept offline');
    const unexpected = problems.filter((p) => !/ERR_INTERNET_DISCONNECTED|fetch.*failed|Failed to fetch/.test(p));
    assert.deepEqual(unexpected, []);
  } finally {
    offline();
    await context.close();
  }
});

test('after one full visit, an offline reload plays every scene present', async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.server.url, { query: 'seed=8' });
  try {
    await waitTicks(page, 5, { absolute: true });
    await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 30000 });
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
    });
    await context.setOffline(true);
    await page.reload();
    await waitTicks(page, 10, { absolute: true });
    const listed = JSON.parse(readFileSync(path.join(ROOT, 'scenes/index.json'), 'utf8'))
      .scenes.map((e) => e.index)
      .filter((i) => i > 0);
    for (const n of listed) {
      await page.evaluate((k) => Module.sortplayLoadScene(k), n);
      await page.waitForFunction((k) => Module.sortplaySceneIndex() === k, n, { timeout: 20000 });
      await waitTicks(page, 60);
      const drawn = (await dump(page)).filter((o) => o.active && o.sprite && o.bounds);
      assert.ok(drawn.length > 3, `scene ${n} draws its pictures offline`);
    }
    const indices = listed;
    assert.ok(indices.length >= 2, `only scenes ${indices.join(',')} played offline`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
