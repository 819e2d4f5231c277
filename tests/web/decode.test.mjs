// Decoding off the main thread: the decoder worker (decoder.js) gives the very
// pixels of every atlas page (checked against a PNG decoder of our own in
// Node, png.mjs), and a scene whose page file is broken still fails as one
// error naming the file, with the running scene kept and the game going on.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { decodePng } from './png.mjs';
import { launchBrowser, openGame, pageDir, serve, waitTicks } from './lib.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

test('the decoder worker gives every atlas page the pixels of its PNG file', { timeout: 120000 }, async () => {
  const dir = pageDir();
  const server = await serve(dir);
  const { context, page, problems } = await openGame(browser, server.url, { query: 'seed=1' });
  try {
    await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
    const files = readdirSync(path.join(dir, 'assets')).filter((f) => /^atlas_.*\.png$/.test(f));
    assert.ok(files.length >= 10, `atlas pages in the page folder: ${files.join(', ')}`);
    for (const file of files) {
      const want = decodePng(readFileSync(path.join(dir, 'assets', file)));
      const got = await page.evaluate(async ([f, w, h]) => {
        const bytes = await (await fetch('assets/' + f)).arrayBuffer();
        const worker = new Worker('decoder.js');
        const m = await new Promise((resolve) => {
          worker.onmessage = (e) => resolve(e.data);
          worker.onerror = () => resolve({ ok: false, error: 'no decoder worker' });
          worker.postMessage({ token: 1, kind: 'page', name: f, bytes, width: w, height: h }, [bytes]);
        });
        worker.terminate();
        if (!m.ok) return { error: m.error };
        const digest = await crypto.subtle.digest('SHA-256', m.data);
        return { width: m.width, height: m.height, sha: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('') };
      }, [file, want.width, want.height]);
      const sha = createHash('sha256').update(want.data).digest('hex');
      assert.deepEqual(got, { width: want.width, height: want.height, sha }, file);
    }
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    await server.close();
  }
});

test('a scene whose page file is broken gives one error naming it, and the start scene goes on', { timeout: 120000 }, async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'sortplay-broken-'));
  cpSync(pageDir(), dir, { recursive: true });
  // One byte changed in the middle of the slot scene's first page: its checksum fails.
  const broken = path.join(dir, 'assets', 'atlas_scene_1_0.png');
  const bytes = readFileSync(broken);
  bytes[bytes.length >> 1] ^= 0x55;
  writeFileSync(broken, bytes);
  const server = await serve(dir);
  const { context, page } = await openGame(browser, server.url, { query: 'seed=1&nosw' });
  const said = [];
  page.on('console', (m) => said.push(m.text()));
  try {
    await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
    await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 30000 });
    await page.evaluate(() => Module.sortplayLoadScene(1));
    await waitTicks(page, 90);
    assert.equal(await page.evaluate(() => Module.sortplaySceneIndex()), 0, 'the start scene still runs');
    // The game's log (its trace) and the console: one line names the page, none other.
    const logged = (await page.evaluate(() => Module.sortplayTrace(0)))
      .filter((l) => l.ev === 'log')
      .map((l) => l.text);
    const naming = [...logged, ...said].filter((t) => t.includes('atlas_scene_1_0.png'));
    assert.equal(naming.length, 1, `lines naming the page: ${JSON.stringify(naming)}`);
    assert.match(naming[0], /scene load failed: .*atlas_scene_1_0\.png: not a readable PNG/);
    const frame = await page.evaluate(() => Module.sortplayFrame());
    await waitTicks(page, 10);
    assert.ok((await page.evaluate(() => Module.sortplayFrame())) >= frame + 10, 'the game goes on');
  } finally {
    await context.close();
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a game opened from the start scene draws with no page decoded on the main thread', { timeout: 120000 }, async () => {
  // The start scene's persistent pictures (its buttons) lie on its own page,
  // which a game scene's load releases: the worker brings it back while the
  // last frame stays up, instead of the game's first frame decoding it.
  const server = await serve(pageDir());
  try {
    for (const scene of [1, 9]) {
      const { context, page, problems } = await openGame(browser, server.url, { query: 'seed=1&nosw' });
      const said = [];
      page.on('console', (m) => said.push(m.text()));
      try {
        await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
        await page.waitForFunction(() => Module.sortplayFetchesLeft() === 0, null, { timeout: 30000 });
        const drawn = await page.evaluate(() => Module.sortplayFramesDrawn());
        await page.evaluate((n) => Module.sortplayLoadScene(n), scene);
        await page.waitForFunction(
          ([n, d]) => Module.sortplaySceneIndex() === n && Module.sortplayFramesDrawn() > d,
          [scene, drawn],
          { timeout: 30000, polling: 'raf' },
        );
        await waitTicks(page, 60);
        assert.deepEqual(said.filter((t) => /on demand/.test(t)), [], `scene ${scene}`);
        assert.deepEqual(problems, [], `scene ${scene}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await server.close();
  }
});

test('without the decoder worker the start scene comes up all the same', { timeout: 120000 }, async () => {
  const server = await serve(pageDir());
  const { context, page } = await openGame(browser, server.url, {
    query: 'seed=1&nosw',
    prepare: (p) => p.route('**/decoder.js', (r) => r.fulfill({ status: 404, body: '' })),
  });
  try {
    await page.waitForFunction(() => window.Module && Module.sortplayFirstFrameAt, null, { timeout: 30000 });
    await waitTicks(page, 30);
    assert.equal(await page.evaluate(() => Module.sortplaySceneIndex()), 0);
    assert.ok((await page.evaluate(() => Module.sortplayFramesDrawn())) > 0);
  } finally {
    await context.close();
    await server.close();
  }
});
