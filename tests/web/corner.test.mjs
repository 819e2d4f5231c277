// The grown-ups' corner in the browser, on a 6.1-inch phone (844 x 390 CSS
// pixels, ratio 3) with real touches through the DevTools protocol: a 3 s
// press on the gear opens it, the music goes off, and after a reload the
// game still has it off (localStorage "sortplay.settings").
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  animationFrame,
  dump,
  fit,
  openGame,
  sharedBrowser,
  toCss,
  touch,
  traceCount,
  waitTicks,
} from './lib.mjs';

const shared = sharedBrowser({ before, after });

const clicksSince = async (page, n, object) =>
  (await page.evaluate((k) => Module.sortplayTrace(k), n)).filter(
    (l) => l.ev === 'canvas' && l.object === object && l.event === 'click',
  ).length;
const stored = (page) => page.evaluate(() => window.localStorage.getItem('sortplay.settings'));
const element = async (page, name) => (await dump(page)).find((o) => o.name === name);

/// Holds a finger on the gear for `ticks` game ticks, then lifts it.
async function holdGear(page, cdp, ticks) {
  const gear = await element(page, 'CornerGear');
  assert.ok(gear, 'the start scene has the gear');
  const at = toCss(await fit(page), gear.screen);
  await touch(cdp, 'touchStart', at);
  await waitTicks(page, ticks);
  await touch(cdp, 'touchEnd');
  await animationFrame(page);
  await animationFrame(page);
}

async function tapLogical(page, cdp, xy) {
  const at = toCss(await fit(page), xy);
  await touch(cdp, 'touchStart', at);
  await animationFrame(page);
  await touch(cdp, 'touchEnd');
  await animationFrame(page);
  await animationFrame(page);
}

test('6.1-inch phone: the corner opens after 3 s on the gear, music off stays off after a reload', async () => {
  const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, { width: 844, height: 390, dpr: 3 });
  try {
    await waitTicks(page, 60, { absolute: true });
    assert.equal(await stored(page), null, 'nothing stored before a grown-up changes something');
    const musicOff = [440, 170];
    // A short press opens nothing: a tap where music-off would be reaches no corner.
    await holdGear(page, cdp, 60);
    let n = await traceCount(page);
    await tapLogical(page, cdp, musicOff);
    assert.equal(await clicksSince(page, n, 'CornerPanel'), 0, 'a 1 s press opens nothing');
    // Held 3 s and more: open; music off.
    await holdGear(page, cdp, 200);
    n = await traceCount(page);
    await tapLogical(page, cdp, musicOff);
    assert.equal(await clicksSince(page, n, 'CornerPanel'), 1, 'the corner is open');
    assert.equal(JSON.parse(await stored(page)).music, false);
    await tapLogical(page, cdp, (await element(page, 'CornerClose')).screen);

    await page.reload();
    await waitTicks(page, 60, { absolute: true });
    assert.equal(JSON.parse(await stored(page)).music, false, 'still stored');
    // The game read it: the open corner marks music off.
    await holdGear(page, cdp, 200);
    const mark = await element(page, 'CornerMark1');
    assert.deepEqual(mark.screen, musicOff, 'the mark is under music off');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
