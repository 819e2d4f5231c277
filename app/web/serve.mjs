// A small static server for the built page (build-web/page/): the right MIME
// types (application/wasm for streaming compilation), gzip when the browser
// accepts it, and revalidation on every load so a rebuilt page is picked up.
//
//   node app/web/serve.mjs PAGE_DIR [--host 127.0.0.1] [--port 8080]
//
// Port 0 (or a busy preferred port) takes any free port. Prints the address
// once listening. Also used as a module by the browser tests and benchmarks.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/plain; charset=utf-8',
};
// Types worth compressing (PNG and OGG inside the data file compress little, but the rest does).
const COMPRESS = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.svg', '.txt', '.md']);

export async function startServer({ root, host = '127.0.0.1', port = 0, log = false }) {
  root = path.resolve(root);
  const cache = new Map(); // file -> {mtimeMs, body, gz, etag}

  async function load(file) {
    const st = await stat(file);
    if (!st.isFile()) return null;
    const hit = cache.get(file);
    if (hit && hit.mtimeMs === st.mtimeMs && hit.size === st.size) return hit;
    const body = await readFile(file);
    const ext = path.extname(file);
    const entry = {
      mtimeMs: st.mtimeMs,
      size: st.size,
      body,
      gz: COMPRESS.has(ext) ? gzipSync(body, { level: 6 }) : null,
      etag: `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`,
    };
    cache.set(file, entry);
    return entry;
  }

  const server = createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' });
        return res.end();
      }
      let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.join(root, path.normalize(rel));
      if (file !== root && !file.startsWith(root + path.sep)) {
        res.writeHead(403);
        return res.end();
      }
      let entry = null;
      try {
        entry = await load(file);
      } catch {
        entry = null;
      }
      if (!entry) {
        res.writeHead(404, { 'Content-Type': 'text/plain' });
        return res.end('not found\n');
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: entry.etag,
        Vary: 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === entry.etag) {
        res.writeHead(304, headers);
        return res.end();
      }
      let body = entry.body;
      if (entry.gz && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        headers['Content-Encoding'] = 'gzip';
        body = entry.gz;
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      if (log) console.log(`${req.method} ${rel} ${body.length}`);
    } catch (e) {
      res.writeHead(500);
      res.end(String(e));
    }
  });

  const listen = (p) =>
    new Promise((resolve, reject) => {
      const onError = (e) => {
        server.off('listening', onListening);
        reject(e);
      };
      const onListening = () => {
        server.off('error', onError);
        resolve();
      };
      server.once('error', onError);
      server.once('listening', onListening);
      server.listen(p, host);
    });
  try {
    await listen(port);
  } catch (e) {
    if (e.code !== 'EADDRINUSE' || port === 0) throw e;
    await listen(0); // the preferred port is taken: any free one
  }
  const actual = server.address().port;
  const shown = host === '0.0.0.0' || host === '::' ? '127.0.0.1' : host;
  return {
    port: actual,
    url: `http://${shown}:${actual}/`,
    close: () => new Promise((r) => server.close(r)),
  };
}

export function lanAddresses() {
  const out = [];
  for (const list of Object.values(networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) out.push(a.address);
  return out;
}

async function main(argv) {
  let root = null;
  let host = '127.0.0.1';
  let port = 8080;
  let log = false;
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--host') host = argv[++i];
    else if (a === '--port') port = Number(argv[++i]);
    else if (a === '--log') log = true;
    else if (a === '-h' || a === '--help') {
      console.log('usage: node serve.mjs PAGE_DIR [--host ADDR] [--port N] [--log]');
      return;
    } else root = a;
  }
  if (!root) throw new Error('usage: node serve.mjs PAGE_DIR [--host ADDR] [--port N]');
  await stat(path.join(root, 'index.html')).catch(() => {
    throw new Error(`${root}/index.html is missing: build the web preset first`);
  });
  const s = await startServer({ root, host, port, log });
  console.log(`Sortplay is served at ${s.url}`);
  if (host === '0.0.0.0') {
    const lan = lanAddresses();
    console.log('WARNING: the page is now reachable from the local network, by anyone on it:');
    for (const a of lan) console.log(`  http://${a}:${s.port}/`);
    console.log('  (over plain http from another device there is no offline cache: browsers allow it only on https or 127.0.0.1)');
  }
  console.log('After a rebuild, reload twice: the first reload refreshes the offline copy (?nosw drops it).');
  console.log('Press Ctrl+C to stop.');
  const stop = () => s.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
