// Every screen filled, in headless Chromium: on a 4:3 tablet and a 19.5:9
// phone (touch, device pixel ratio 2 and 3) the canvas covers the viewport
// and the first frame shows the world to its edges, no flat bar; a portrait
// phone shows the turn-the-device picture with the game waiting under it,
// and turning it to landscape goes on in the game at once.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { decodePng } from './png.mjs';
import { expectedFit, fit, launchBrowser, openGame, serve, waitTicks } from './lib.mjs';

let browser, server;

before(async () => {
  server = await serve();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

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
    const { context, page, problems } = await openGame(browser, server.url, { width, height, dpr, query: 'seed=1' });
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
  const { context, page, problems } = await openGame(browser, server.url, {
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
