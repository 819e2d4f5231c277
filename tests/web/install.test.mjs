// The page as a family keeps it: published into a folder (tools/publish_web.sh,
// what ./play --publish runs), served from a path below the site's root, and
// opened in an ordinary browser profile (persistent, not incognito, where
// Chromium never offers to install) on a secure origin (127.0.0.1 counts as
// one). Chromium must find nothing in the way of installing it, every file
// must come from under that path, and after one visit it plays offline.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import { decodePng } from './png.mjs';
import {
  CHROMIUM_ARGS,
  ROOT,
  chromiumPath,
  collectProblems,
  dump,
  fit,
  goals,
  pageDir,
  sceneIndex,
  serve,
  toCss,
  touchDrag,
  waitTicks,
} from './lib.mjs';

const SUB_PATH = 'some/path/';
let scratch, server, context, page, cdp, base, problems;
const requested = [];

before(async () => {
  scratch = mkdtempSync(path.join(tmpdir(), 'sortplay-install-'));
  const site = path.join(scratch, 'site');
  execFileSync('bash', [path.join(ROOT, 'tools/publish_web.sh'), pageDir(), path.join(site, SUB_PATH)], {
    stdio: 'pipe',
    timeout: 60000,
  });
  server = await serve(site);
  base = server.url + SUB_PATH;
  context = await chromium.launchPersistentContext(path.join(scratch, 'profile'), {
    executablePath: chromiumPath(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1280, height: 720 },
    hasTouch: true,
  });
  page = context.pages()[0] || (await context.newPage());
  problems = collectProblems(page);
  // The service worker's own fetches too: everything the page needs lies under its path.
  context.on('request', (r) => requested.push(r.url()));
  cdp = await context.newCDPSession(page);
});
after(async () => {
  await context?.close();
  await server?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

/// Opens scene `n` and plays it by touch drags, aimed with the page's own dump, until it returns to scene 0.
async function playByTouch(n) {
  await page.evaluate((k) => Module.sortplayLoadScene(k), n);
  await page.waitForFunction((k) => Module.sortplaySceneIndex() === k, n, { timeout: 20000 });
  const deadline = Date.now() + 90000;
  let drags = 0;
  while ((await sceneIndex(page)) === n) {
    assert.ok(Date.now() < deadline, `scene ${n} not finished after ${drags} drags`);
    const [next] = await goals(page);
    if (next) {
      const item = (await dump(page)).find((o) => o.name === next.name && o.active);
      const f = await fit(page);
      await touchDrag(cdp, page, toCss(f, item.screen), toCss(f, next.goal));
      drags++;
    }
    await waitTicks(page, next ? 8 : 10);
  }
  assert.equal(await sceneIndex(page), 0, `scene ${n} ends in the start scene`);
  return drags;
}

test('published under a path, the page loads from that path alone and Chromium finds nothing against installing it', async (t) => {
  await page.goto(`${base}?speed=4`);
  await waitTicks(page, 10, { absolute: true });
  // The worker comes once everything is fetched, and takes the page over.
  await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 30000 });
  const worker = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    for (let i = 0; i < 100 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
    return { scope: reg.scope, controlled: !!navigator.serviceWorker.controller };
  });
  assert.deepEqual(worker, { scope: base, controlled: true });

  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  t.diagnostic(`installability errors: ${JSON.stringify(installabilityErrors)}`);
  assert.deepEqual(installabilityErrors, []);

  // What the home screens take: a maskable icon for Android's shapes, apple-touch-icon for iOS,
  // each the size it says, and an id, start and scope within the path.
  const { url: manifestUrl } = await cdp.send('Page.getAppManifest');
  assert.equal(manifestUrl, `${base}manifest.webmanifest`);
  const manifest = JSON.parse(readFileSync(path.join(pageDir(), 'manifest.webmanifest'), 'utf8'));
  for (const key of ['id', 'start_url', 'scope']) assert.equal(new URL(manifest[key], manifestUrl).href, base, key);
  const maskable = manifest.icons.filter((i) => i.purpose === 'maskable');
  assert.ok(maskable.some((i) => i.sizes === '512x512'), JSON.stringify(manifest.icons));
  const touchIcon = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').href);
  for (const [file, size] of [...maskable.map((i) => [i.src, +i.sizes.split('x')[0]]), [touchIcon, 180]]) {
    const png = decodePng(readFileSync(path.join(pageDir(), new URL(file, base).href.slice(base.length))));
    assert.deepEqual([png.width, png.height], [size, size], file);
    // Full-bleed: the corners are the icon's opaque background, nothing for a mask to show through.
    for (const [x, y] of [[0, 0], [size - 1, 0], [0, size - 1], [size - 1, size - 1]])
      assert.equal(png.data[(y * size + x) * 4 + 3], 255, `${file} corner ${x},${y}`);
  }
  const meta = await page.evaluate(() =>
    ['apple-mobile-web-app-capable', 'apple-mobile-web-app-title'].map(
      (n) => document.querySelector(`meta[name="${n}"]`)?.content,
    ),
  );
  assert.deepEqual(meta, ['yes', 'Sortplay']);

  const outside = requested.filter((u) => !u.startsWith(base));
  assert.deepEqual(outside, [], 'requests outside the page’s path');
  assert.deepEqual(problems, []);
});

test('from that path scene 1 plays by touch, and after the visit it plays again offline', async (t) => {
  const online = await playByTouch(1);
  await context.setOffline(true);
  requested.length = 0;
  await page.reload();
  await waitTicks(page, 10, { absolute: true });
  assert.equal(await sceneIndex(page), 0);
  const offline = await playByTouch(1);
  t.diagnostic(`scene 1: ${online} drags online, ${offline} offline`);
  assert.ok(online >= 3 && offline >= 3, `${online} and ${offline} drags`);
  assert.ok(requested.length > 0, 'the offline reload was seen');
  assert.deepEqual(problems, []);
  await context.setOffline(false);
});
