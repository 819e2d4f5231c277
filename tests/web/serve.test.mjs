// The static server (app/web/serve.mjs, what ./play and ./play --lan run),
// against a small page folder of its own on 127.0.0.1: requests it must turn
// away (broken escapes, dotfiles, links and paths that leave the folder), the
// headers every answer carries, sockets that send nothing or too many of
// them, compression done once per file, and Accept-Encoding weights.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { startServer } from '../../app/web/serve.mjs';

const SECRET = 'the secret outside the page folder\n';
const INLINE_SCRIPT = "\n  document.title = 'fixture';\n";
const INLINE_STYLE = '\n  body { margin: 0; }\n';
const INDEX = `<!doctype html><html><head><style>${INLINE_STYLE}</style></head>
<body><script>${INLINE_SCRIPT}</script><script src="game.js"></script></body></html>
`;

let dir, page, server;

before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'sortplay-serve-'));
  page = path.join(dir, 'page');
  mkdirSync(path.join(page, 'assets'), { recursive: true });
  mkdirSync(path.join(page, '.git'));
  writeFileSync(path.join(dir, 'secret.txt'), SECRET);
  writeFileSync(path.join(page, 'index.html'), INDEX);
  writeFileSync(path.join(page, 'game.js'), 'console.log("game");\n'.repeat(100));
  writeFileSync(path.join(page, 'assets', 'inside.txt'), 'inside\n');
  writeFileSync(path.join(page, '.data-inputs'), 'inputs\n');
  writeFileSync(path.join(page, '.git', 'config'), 'config\n');
  writeFileSync(path.join(page, 'assets', '.hidden.txt'), 'hidden\n');
  symlinkSync(path.join(dir, 'secret.txt'), path.join(page, 'out.txt')); // a planted link
  symlinkSync(dir, path.join(page, 'up')); // a link to a folder outside
  symlinkSync('/etc/passwd', path.join(page, 'passwd.txt'));
  symlinkSync(path.join('assets', 'inside.txt'), path.join(page, 'in.txt')); // stays inside: served
  execFileSync('mkfifo', [path.join(page, 'pipe.txt')]);
  server = await startServer({ root: page, host: '127.0.0.1', port: 0 });
});
after(async () => {
  await server?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

/// One GET (or `method`) on its own connection; resolves to {status, headers, body (Buffer)}.
function get(s, pathname, { headers = {}, method = 'GET' } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(
      { host: '127.0.0.1', port: s.port, path: pathname, method, headers, agent: false, timeout: 5000 },
      (res) => {
        const parts = [];
        res.on('data', (c) => parts.push(c));
        res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
        res.on('error', reject);
      },
    );
    req.on('timeout', () => req.destroy(new Error(`no answer for ${pathname}`)));
    req.on('error', reject);
    req.end();
  });
}

/// A raw socket to the server; resolves once connected. `closed` resolves to
/// {ms, data} when the server closes it (ms after it connected).
function rawSocket(s) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(s.port, '127.0.0.1');
    let data = '';
    let at = 0;
    socket.on('data', (d) => (data += d));
    socket.on('error', () => {}); // a reset counts as closed
    const closed = new Promise((r) => socket.on('close', () => r({ ms: Date.now() - at, data })));
    socket.once('connect', () => {
      at = Date.now();
      resolve({ socket, closed });
    });
    socket.once('error', reject);
  });
}

const within = (promise, ms, what) =>
  Promise.race([promise, new Promise((_, reject) => setTimeout(() => reject(new Error(`${what}: not within ${ms} ms`)), ms))]);

test('a broken % escape is a bad request, and says nothing of the server', { timeout: 20000 }, async () => {
  for (const bad of ['/%', '/%E0%A4%A', '/%zz.html', '/index.html%', '/assets/%C0%AF', '/%ED%A0%80']) {
    const r = await get(server, bad);
    assert.equal(r.status, 400, `${bad}: ${r.status} ${r.body}`);
    assert.doesNotMatch(String(r.body), /URI|Error|at |serve\.mjs/, `${bad} tells of the server`);
  }
  // Good escapes still find their file.
  assert.equal((await get(server, '/in%64ex.html')).status, 200);
  assert.equal((await get(server, '/assets/inside%2Etxt')).status, 200);
});

test('only regular files whose real place is inside the page folder are served', { timeout: 20000 }, async () => {
  for (const out of ['/out.txt', '/up/secret.txt', '/passwd.txt', '/../secret.txt', '/%2e%2e/secret.txt', '/assets/..%2f..%2fsecret.txt', '/pipe.txt', '/assets']) {
    const r = await within(get(server, out), 5000, out);
    assert.ok(r.status === 403 || r.status === 404, `${out}: ${r.status}`);
    assert.doesNotMatch(String(r.body), /secret|root:/, `${out} served what lies outside`);
  }
  // A link that stays inside is served like its target.
  const inside = await get(server, '/in.txt');
  assert.equal(inside.status, 200);
  assert.equal(String(inside.body), 'inside\n');
});

test('dotfiles and dot folders are not served', { timeout: 20000 }, async () => {
  for (const hidden of ['/.data-inputs', '/%2edata-inputs', '/.git/config', '/assets/.hidden.txt', '/.git/']) {
    const r = await get(server, hidden);
    assert.equal(r.status, 404, `${hidden}: ${r.status}`);
    assert.doesNotMatch(String(r.body), /inputs|config|hidden/);
  }
});

test('every answer says nosniff and no-referrer; the page gets a policy that allows only its own scripts', { timeout: 20000 }, async () => {
  const sha = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  for (const [p, status] of [['/', 200], ['/game.js', 200], ['/missing.js', 404], ['/%', 400], ['/.data-inputs', 404]]) {
    const r = await get(server, p);
    assert.equal(r.status, status, p);
    assert.equal(r.headers['x-content-type-options'], 'nosniff', p);
    assert.equal(r.headers['referrer-policy'], 'no-referrer', p);
    const csp = r.headers['content-security-policy'] || '';
    assert.match(csp, /default-src 'self'/, `${p}: ${csp}`);
    assert.match(csp, /object-src 'none'/, `${p}: ${csp}`);
  }
  const csp = (await get(server, '/')).headers['content-security-policy'];
  const directive = (name) => (csp.split(';').map((d) => d.trim()).find((d) => d.startsWith(`${name} `)) || '').split(/\s+/);
  const scripts = directive('script-src');
  assert.ok(scripts.includes("'self'") && scripts.includes("'wasm-unsafe-eval'"), csp);
  assert.ok(scripts.includes(sha(INLINE_SCRIPT)), `the page's own inline script is allowed: ${csp}`);
  assert.ok(!scripts.includes("'unsafe-inline'") && !scripts.includes("'unsafe-eval'"), csp);
  assert.ok(directive('style-src').includes(sha(INLINE_STYLE)), `the page's own inline style is allowed: ${csp}`);
  assert.equal(directive('frame-ancestors')[1], "'none'", csp);
});

test('a socket that sends nothing, or half a request, is closed', { timeout: 20000 }, async () => {
  const s = await startServer({ root: page, host: '127.0.0.1', port: 0, idleTimeoutMs: 300 });
  const opened = [];
  try {
    const silent = await rawSocket(s);
    const half = await rawSocket(s);
    const kept = await rawSocket(s); // answered, then left open (keep-alive)
    opened.push(silent, half, kept);
    half.socket.write('GET /index.html HTTP/1.1\r\nHost: x\r\n');
    kept.socket.write('GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n');
    for (const [what, c] of [['silent', silent], ['half a request', half], ['idle after an answer', kept]]) {
      const { ms } = await within(c.closed, 5000, what);
      assert.ok(ms < 4000, `${what}: closed after ${ms} ms`);
    }
    assert.match((await kept.closed).data, /^HTTP\/1\.1 200/);
    // The server still answers.
    assert.equal((await get(s, '/')).status, 200);
  } finally {
    for (const c of opened) c.socket.destroy();
    await s.close();
  }
});

test('connections beyond the cap are turned away, and served again once there is room', { timeout: 20000 }, async () => {
  const s = await startServer({ root: page, host: '127.0.0.1', port: 0, maxConnections: 5, idleTimeoutMs: 10000 });
  const idle = [];
  try {
    for (let i = 0; i < 5; i++) idle.push(await rawSocket(s));
    await new Promise((r) => setTimeout(r, 100));
    const extra = await rawSocket(s);
    extra.socket.write('GET / HTTP/1.1\r\nHost: x\r\n\r\n');
    const { data } = await within(extra.closed, 3000, 'the connection over the cap');
    assert.equal(data, '', 'the connection over the cap was answered');
    for (const c of idle) c.socket.destroy();
    await Promise.all(idle.map((c) => c.closed));
    await new Promise((r) => setTimeout(r, 100));
    assert.equal((await get(s, '/')).status, 200);
  } finally {
    for (const c of idle) c.socket.destroy();
    await s.close();
  }
});

test('a file is compressed once, however many first requests come at once', { timeout: 30000 }, async () => {
  const big = Buffer.from(Array.from({ length: 60000 }, (_, i) => `line ${i} of the big file ${i % 97}\n`).join(''));
  writeFileSync(path.join(page, 'big.js'), big);
  const s = await startServer({ root: page, host: '127.0.0.1', port: 0, maxConnections: 1000 });
  try {
    const answers = await Promise.all(
      Array.from({ length: 300 }, () => get(s, '/big.js', { headers: { 'Accept-Encoding': 'gzip' } })),
    );
    for (const r of answers) {
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-encoding'], 'gzip');
      assert.ok(gunzipSync(r.body).equals(big));
    }
    assert.equal(s.stats.compressed, 1, `compressed ${s.stats.compressed} times`);
    // A changed file is compressed again, once.
    const changed = Buffer.concat([big, Buffer.from('one more line\n')]);
    writeFileSync(path.join(page, 'big.js'), changed);
    const again = await Promise.all(Array.from({ length: 50 }, () => get(s, '/big.js', { headers: { 'Accept-Encoding': 'gzip' } })));
    for (const r of again) assert.ok(gunzipSync(r.body).equals(changed));
    assert.equal(s.stats.compressed, 2);
  } finally {
    await s.close();
  }
});

test('Accept-Encoding weights decide between gzip and identity', { timeout: 20000 }, async () => {
  const cases = [
    ['gzip', true],
    ['GZIP', true],
    ['gzip;q=0', false],
    ['gzip; q=0.0', false],
    ['gzip;q=0.000', false],
    ['deflate, gzip;q=0.5', true],
    ['br;q=1, gzip;q=0.001', true],
    ['*', true],
    ['*;q=0', false],
    ['*, gzip;q=0', false],
    ['gzip;q=0, *', false],
    ['identity', false],
    ['deflate, br', false],
    ['gzipped', false],
    ['', false],
  ];
  for (const [accept, gzip] of cases) {
    const r = await get(server, '/game.js', { headers: { 'Accept-Encoding': accept } });
    assert.equal(r.status, 200);
    assert.equal(r.headers['content-encoding'] === 'gzip', gzip, `Accept-Encoding: ${accept}`);
    assert.equal(String(gzip ? gunzipSync(r.body) : r.body), 'console.log("game");\n'.repeat(100));
  }
});
