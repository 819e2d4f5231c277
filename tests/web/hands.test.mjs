// Small hands in the browser, with real touch events through the DevTools
// protocol on a 6.1-inch phone (844 x 390 CSS pixels, device pixel ratio 3)
// and a 4:3 tablet (1024 x 768, ratio 2): releases over the basket count and
// beside it do not, the picture stays under the finger, a flick is judged
// where it ends, a slipping tap and a cancelled touch give no feedback, and
// the home control and the browser's Back go back to the start scene.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  LOGICAL_HEIGHT,
  animationFrame,
  dump,
  fit,
  goals,
  openGame,
  sharedBrowser,
  toCss,
  toLogical,
  touch,
  traceCount,
  traceFrom,
  waitTicks,
} from './lib.mjs';

const shared = sharedBrowser({ before, after });

// `mm`: a millimetre in logical pixels: the phone's 1080 logical rows span 64.6 mm; the
// 9.7-inch 4:3 tablet shows 1440 rows over 147.8 mm.
const DEVICES = [
  { name: '6.1-inch phone', width: 844, height: 390, dpr: 3, mm: LOGICAL_HEIGHT / 64.6 },
  { name: '4:3 tablet', width: 1024, height: 768, dpr: 2, mm: 1440 / 147.8 },
];

const cssOf = toCss;
const logicalOf = toLogical;


/// What the drop said since trace line `n`: 'right', 'wrong' or 'none'.
async function feedbackSince(page, n) {
  const lines = await traceFrom(page, n);
  const sound = (nr) => lines.some((l) => l.ev === 'sound' && l.call === 'PlayOneShotSound' && l.nr === nr);
  const shake = lines.some((l) => l.call === 'PlayNo');
  if (sound(0) && !sound(1) && !shake) return 'right';
  if (sound(1) && !sound(0)) return shake ? 'wrong' : 'wrong without the head shake';
  return sound(0) || sound(1) || shake ? 'mixed' : 'none';
}

/// Opens the slot game (scene 1, key H) and waits for a picture ready to drag.
async function openSlotGame(device) {
  const g = await openGame(shared.browser, shared.server.url, { width: device.width, height: device.height, dpr: device.dpr, query: 'seed=5' });
  await waitTicks(g.page, 5, { absolute: true });
  await g.page.keyboard.press('h');
  await g.page.waitForFunction(() => Module.sortplaySceneIndex() === 1);
  return g;
}
async function nextPicture(page) {
  await page.waitForFunction(() => Module.sortplayGoals().length > 0, null, { polling: 'raf' });
  await waitTicks(page, 20); // the slot's hop as the picture is dealt (0.3 s) is over
  return (await goals(page))[0];
}

for (const device of DEVICES) {
  test(`${device.name}: a release over the basket counts, one beside it does not`, async () => {
    // The picture's centre relative to its basket's centre, in logical pixels; the basket
    // is drawn 396 x 225 around it (rim 386 wide, its opening on top).
    const cases = [
      ['the middle', [0, 0], 'right'],
      ['the left end of the rim', [-190, -50], 'right'],
      ['the right end of the rim', [190, -50], 'right'],
      ['the back of the opening', [-150, -100], 'right'],
      ['a bottom corner', [140, 115], 'right'],
      ['beside it on the left', [-280, 0], 'wrong'],
      ['beside it on the right', [280, 0], 'wrong'],
      ['well above it', [0, -280], 'wrong'],
      ['below it', [0, 225], 'wrong'],
    ];
    const { context, page, cdp, problems } = await openSlotGame(device);
    try {
      const seen = [];
      for (const [where, [dx, dy], expect] of cases) {
        const item = await nextPicture(page);
        const f = await fit(page);
        const n = await traceCount(page);
        const from = cssOf(f, item.screen);
        const to = cssOf(f, [item.goal[0] + dx, item.goal[1] + dy]);
        await touch(cdp, 'touchStart', from);
        await animationFrame(page);
        for (let i = 1; i <= 10; i++) {
          await touch(cdp, 'touchMove', { x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10 });
          await animationFrame(page);
        }
        await touch(cdp, 'touchEnd');
        await waitTicks(page, 3);
        seen.push([where, await feedbackSince(page, n)]);
        await waitTicks(page, 40); // a wrong one slides home, a right one is dealt again
      }
      assert.deepEqual(
        seen,
        cases.map(([where, , expect]) => [where, expect]),
      );
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test(`${device.name}: the picture stays under the finger and a three-move flick counts where it ends`, async (t) => {
    const { context, page, cdp, problems } = await openSlotGame(device);
    try {
      let item = await nextPicture(page);
      const f = await fit(page);
      // Hold the picture off its centre; 32-pixel moves, one a frame.
      const grab = cssOf(f, [item.screen[0] + 20, item.screen[1] - 15]);
      const offset = [item.screen[0] - logicalOf(f, grab)[0], item.screen[1] - logicalOf(f, grab)[1]];
      const before = (await dump(page)).filter((o) => o.name === 'Item(Clone)').map((o) => o.parent);
      await touch(cdp, 'touchStart', grab);
      await animationFrame(page);
      let worst = 0;
      for (let i = 1; i <= 8; i++) {
        const finger = { x: grab.x + 32 * i, y: grab.y + 8 * i };
        await touch(cdp, 'touchMove', finger);
        await waitTicks(page, 2);
        const held = logicalOf(f, finger);
        const moved = (await dump(page)).filter((o) => o.name === 'Item(Clone)' && o.parent && o.screen);
        // The dragged picture is the one away from its slot.
        const dragged = moved
          .map((o) => Math.hypot(o.screen[0] - (held[0] + offset[0]), o.screen[1] - (held[1] + offset[1])))
          .sort((a, b) => a - b)[0];
        worst = Math.max(worst, dragged);
      }
      t.diagnostic(`the picture strays at most ${(worst / device.mm).toFixed(2)} mm from the finger`);
      assert.ok(worst < device.mm, `the picture strays ${(worst / device.mm).toFixed(2)} mm from the finger`);
      await touch(cdp, 'touchEnd');
      await waitTicks(page, 40);
      assert.ok(before.length > 0);

      // A flick: three long moves, the lift right after the last one.
      item = await nextPicture(page);
      const n = await traceCount(page);
      const from = cssOf(f, item.screen), to = cssOf(f, item.goal);
      await touch(cdp, 'touchStart', from);
      await animationFrame(page);
      for (let i = 1; i <= 3; i++)
        await touch(cdp, 'touchMove', { x: from.x + ((to.x - from.x) * i) / 3, y: from.y + ((to.y - from.y) * i) / 3 });
      await touch(cdp, 'touchEnd');
      await waitTicks(page, 3);
      assert.equal(await feedbackSince(page, n), 'right');
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test(`${device.name}: a 3-pixel slip tap and a cancelled touch give no feedback`, async () => {
    const { context, page, cdp, problems } = await openSlotGame(device);
    try {
      const item = await nextPicture(page);
      const f = await fit(page);
      const at = cssOf(f, item.screen);
      let n = await traceCount(page);
      await touch(cdp, 'touchStart', at);
      await animationFrame(page);
      await touch(cdp, 'touchMove', { x: at.x + 3, y: at.y });
      await animationFrame(page);
      await touch(cdp, 'touchEnd');
      await waitTicks(page, 5);
      assert.equal(await feedbackSince(page, n), 'none', 'slip tap');

      n = await traceCount(page);
      await touch(cdp, 'touchStart', at);
      await animationFrame(page);
      for (let i = 1; i <= 4; i++) {
        await touch(cdp, 'touchMove', { x: at.x + 40 * i, y: at.y + 30 * i });
        await animationFrame(page);
      }
      await touch(cdp, 'touchCancel');
      await waitTicks(page, 60);
      assert.equal(await feedbackSince(page, n), 'none', 'cancelled touch');
      const back = await goals(page);
      assert.ok(
        back.some((g) => Math.hypot(g.screen[0] - item.screen[0], g.screen[1] - item.screen[1]) < 1),
        'the picture is home again',
      );
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

// Turned to portrait in the middle of a drag, the finger lifting while the
// turn-the-device picture shows: the game never sees that lift, so the turn
// itself ends the touch. Turned back, the picture slides home with no drop
// judged and can be dragged again.
test('a turn to portrait mid-drag ends the touch: turned back, the picture slides home quietly', async () => {
  const device = DEVICES[0];
  const { context, page, cdp, problems } = await openSlotGame(device);
  try {
    const item = await nextPicture(page);
    const f = await fit(page);
    const n = await traceCount(page);
    const from = cssOf(f, item.screen);
    const to = cssOf(f, [(item.screen[0] + item.goal[0]) / 2, (item.screen[1] + item.goal[1]) / 2 + 60]);
    await touch(cdp, 'touchStart', from);
    await animationFrame(page);
    for (let i = 1; i <= 10; i++) {
      await touch(cdp, 'touchMove', { x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10 });
      await animationFrame(page);
    }
    await page.setViewportSize({ width: device.height, height: device.width });
    await page.waitForFunction(() => Module.sortplayFit().portrait === true);
    await touch(cdp, 'touchEnd');
    await page.waitForTimeout(200);
    await page.setViewportSize({ width: device.width, height: device.height });
    await page.waitForFunction(() => Module.sortplayFit().portrait === false);
    await waitTicks(page, 60);
    assert.equal(await feedbackSince(page, n), 'none');
    const again = (await goals(page))[0];
    assert.ok(again, 'no picture to drag after the turn');
    assert.ok(
      Math.hypot(again.screen[0] - item.screen[0], again.screen[1] - item.screen[1]) < 8,
      `the picture hangs at ${again.screen} (its home: ${item.screen})`,
    );
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the home control and the browser’s Back return to the start scene; Back there leaves', async () => {
  const device = DEVICES[0];
  const { context, page, cdp, problems } = await openSlotGame(device);
  try {
    const f = await fit(page);
    const home = (await dump(page)).find((o) => o.name === 'HomeButton');
    assert.ok(home, 'scene 1 has a home control');
    const at = cssOf(f, home.screen);
    await touch(cdp, 'touchStart', at);
    await animationFrame(page);
    await touch(cdp, 'touchEnd');
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 0);

    await waitTicks(page, 10);
    await page.keyboard.press('h');
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 1);
    await waitTicks(page, 10);
    const url = page.url();
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await page.waitForFunction(() => Module.sortplaySceneIndex() === 0);
    assert.equal(page.url(), url, 'Back in a game stays on the page');

    await waitTicks(page, 10);
    await page.goBack();
    assert.notEqual(page.url(), url, 'Back in the start scene leaves the page');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});
