// One switch in the browser, on a phone (844 x 390 CSS pixels, ratio 2):
// Space alone sorts a picture in scene 2. The first Space brings the ring up;
// it steps on by itself; Space when it is on the picture the game wants picks
// it up, Space when it is on that picture's container carries it there, and
// the drop is judged as a drag's (the bar fills). Space and the arrows never
// scroll the page.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  dump,
  goals,
  openGame,
  sceneIndex,
  sharedBrowser,
  traceCount,
  traceFrom,
  waitTicks,
} from './lib.mjs';

const shared = sharedBrowser({ before, after });

const inside = ([x, y], b) => b && x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];

/// Waits (up to `seconds` of game time) until the ring's centre lies on `bounds`; false if it never does.
async function ringOn(page, bounds, seconds = 20) {
  for (let i = 0; i < seconds * 30; i++) {
    const ring = (await dump(page)).find((o) => o.name === 'ScanRing');
    if (ring && ring.screen && inside(ring.screen, bounds)) return true;
    await waitTicks(page, 2);
  }
  return false;
}

test('phone: Space alone sorts a picture in scene 2 by switch scanning', async () => {
  const { context, page, problems } = await openGame(shared.browser, shared.server.url, { width: 844, height: 390, dpr: 2 });
  try {
    await waitTicks(page, 30, { absolute: true });
    await page.evaluate(() => Module.sortplayLoadScene(2));
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 2, null, { timeout: 30000 });
    await waitTicks(page, 180); // the three slots dealt
    assert.equal(await sceneIndex(page), 2);
    assert.equal((await dump(page)).find((o) => o.name === 'ScanRing'), undefined, 'no ring before a key');

    const [wanted] = await goals(page);
    assert.ok(wanted, 'a picture is ready');
    const objects = await dump(page);
    const picture = objects.find((o) => o.name === wanted.name && o.bounds && inside(wanted.screen, o.bounds));
    assert.ok(picture, `the picture ${wanted.name} is on the screen`);
    const container = objects.find((o) => /^DropPoint/.test(o.tag) && o.bounds && inside(wanted.goal, o.bounds));
    assert.ok(container, 'its container is on the screen');

    await page.keyboard.press('Space'); // the ring comes up
    assert.ok(await ringOn(page, picture.bounds), 'the ring comes to the picture');
    await page.keyboard.press('Space'); // picked up
    assert.ok(await ringOn(page, container.bounds), 'the ring comes to its container');
    const from = await traceCount(page);
    await page.keyboard.press('Space'); // carried there and judged
    await waitTicks(page, 60);
    const after = await traceFrom(page, from);
    assert.equal(after.filter((l) => l.ev === 'fill').length, 1, 'the bar fills one step: a correct drop');
    assert.ok(
      after.some((l) => l.ev === 'sound'),
      'the correct drop sounds as a drag released there does',
    );

    // The keys the page keeps: no scrolling, the focus stays.
    for (const key of ['Space', 'ArrowDown', 'ArrowRight', 'Tab', 'Tab'])
      await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
    assert.equal(await page.evaluate(() => document.activeElement === document.body || document.activeElement?.tagName === 'CANVAS'), true);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
