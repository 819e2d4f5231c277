// Tap, then tap in the browser, with real touch events through the DevTools
// protocol on a phone (844 x 390 CSS pixels, device pixel ratio 2) and a 4:3
// tablet (1024 x 768, ratio 2): in the slot game (scene 1, sprites) and the
// clothes lines (scene 9, canvas pictures) a tap on a picture picks it up
// with no feedback, and a tap on its container carries it there and sorts it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  fit,
  goals,
  openGame,
  sharedBrowser,
  toCss,
  touchTap,
  traceCount,
  traceFrom,
  waitTicks,
} from './lib.mjs';

const shared = sharedBrowser({ before, after });

const DEVICES = [
  { name: 'phone', width: 844, height: 390, dpr: 2 },
  { name: '4:3 tablet', width: 1024, height: 768, dpr: 2 },
];
const SCENES = [
  { index: 1, name: 'the slot game' },
  { index: 9, name: 'the clothes lines' },
];


/// What was judged since trace line `n`: 'right', 'wrong' or 'none' (the correct
/// sound is number 0 and the wrong one number 1 in every game's sound table).
async function feedbackSince(page, n) {
  const lines = await traceFrom(page, n);
  const sound = (nr) => lines.some((l) => l.ev === 'sound' && l.nr === nr);
  const shake = lines.some((l) => l.call === 'PlayNo');
  if (sound(0) && !sound(1) && !shake) return 'right';
  if (sound(1) && !sound(0)) return 'wrong';
  return sound(0) || sound(1) || shake ? 'mixed' : 'none';
}

for (const device of DEVICES) {
  for (const scene of SCENES) {
    test(`${device.name}: tap, then tap sorts a picture in ${scene.name}`, async () => {
      const { context, page, cdp, problems } = await openGame(shared.browser, shared.server.url, {
        width: device.width,
        height: device.height,
        dpr: device.dpr,
        query: 'seed=5',
      });
      try {
        await waitTicks(page, 5, { absolute: true });
        await page.evaluate((k) => Module.sortplayLoadScene(k), scene.index);
        await page.waitForFunction((k) => Module.sortplaySceneIndex() === k, scene.index);
        await page.waitForFunction(() => Module.sortplayGoals().length > 0, null, { polling: 'raf' });
        await waitTicks(page, 30); // the picture has come to rest in its place
        const item = (await goals(page))[0];
        const f = await fit(page);
        let n = await traceCount(page);
        await touchTap(cdp, page, toCss(f, item.screen));
        await waitTicks(page, 10);
        const held = (await traceFrom(page, n)).filter((l) => l.ev === 'carry');
        assert.deepEqual(
          held.map((l) => l.event),
          ['hold'],
          'the tap picked the picture up',
        );
        assert.equal(await feedbackSince(page, n), 'none', 'picking up judges nothing');
        n = await traceCount(page);
        await touchTap(cdp, page, toCss(f, item.goal));
        await waitTicks(page, 30); // the glide (a quarter second) and the judgement
        assert.equal(await feedbackSince(page, n), 'right');
        assert.deepEqual(problems, []);
      } finally {
        await context.close();
      }
    });
  }
}
