// A small static server for the built page (build-web/page/): the right MIME
// types (application/wasm for streaming compilation), gzip when the browser
// accepts it, and revalidation on every load so a rebuilt page is picked up.
// It serves regular files only, found inside the page folder (links that lead
// out of it, dotfiles and dot folders are not found), with headers that keep
// the page to its own scripts; sockets that say nothing are closed and the
// number of connections is capped (./play --lan opens it to a network).
//
//   node app/web/serve.mjs PAGE_DIR [--host 127.0.0.1] [--port 8080]
//
// Port 0 (or a busy preferred port) takes any free port. Prints the address
// once listening. Also used as a module by the browser tests and benchmarks.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { promisify } from 'node:util';
import { gzip } from 'node:zlib';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const gzipAsync = promisify(gzip);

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
  '.jpg': 'image/jpeg',
  '.ogg': 'audio/ogg',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/plain; charset=utf-8',
};
// Types worth compressing (PNG and OGG inside the data file compress little, but the rest does).
const COMPRESS = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.svg', '.txt', '.md']);

// What the page may do: its own files only ('self'), compile its WebAssembly,
// and run the inline scripts and styles of the HTML file served (each allowed
// by its hash, worked out when the file is read). No plugins, no framing, no
// forms, no <base>.
function securityPolicy(scriptHashes = [], styleHashes = []) {
  return [
    "default-src 'self'",
    ["script-src 'self' 'wasm-unsafe-eval'", ...scriptHashes].join(' '),
    ["style-src 'self'", ...styleHashes].join(' '),
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
    "frame-ancestors 'none'",
  ].join('; ');
}

/// The hashes of the inline <script> (not those with src) and <style> elements of an HTML file.
function inlineHashes(html) {
  const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
  const all = (re) => [...html.matchAll(re)].map((m) => hash(m[1]));
  return {
    scripts: all(/<script(?![^>]*\bsrc\s*=)[^>]*>([\s\S]*?)<\/script>/gi),
    styles: all(/<style[^>]*>([\s\S]*?)<\/style>/gi),
  };
}

const BASE_HEADERS = {
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
  'Content-Security-Policy': securityPolicy(),
};

/// Whether an Accept-Encoding header takes gzip: its weight (or that of `*`
/// when gzip is not named) above zero. Codings are case-insensitive.
export function acceptsGzip(header) {
  let gzipQ = null;
  let anyQ = null;
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.split(';').map((p) => p.trim());
    let q = 1;
    for (const p of params) {
      const m = /^q\s*=\s*([0-9.]+)$/i.exec(p);
      if (m) q = Number(m[1]);
    }
    if (!(q >= 0)) q = 0;
    const coding = name.toLowerCase();
    if (coding === 'gzip' || coding === 'x-gzip') gzipQ = Math.max(gzipQ ?? 0, q);
    else if (coding === '*') anyQ = q;
  }
  return (gzipQ ?? anyQ ?? 0) > 0;
}

/// `idleTimeoutMs`: a socket that has not sent a whole request by then, or
/// sits idle that long, is closed. `maxConnections`: sockets beyond it are
/// closed at once. `stats.compressed` counts files compressed.
export async function startServer({
  root,
  host = '127.0.0.1',
  port = 0,
  log = false,
  idleTimeoutMs = 10000,
  maxConnections = 200,
}) {
  root = await realpath(path.resolve(root));
  const stats = { compressed: 0 };
  // Real path -> {mtimeMs, size, entry: Promise of {body, gz, etag, csp}}. The
  // promise is kept from the first request on, so requests that come at once
  // share one read and one compression.
  const cache = new Map();
  const inside = (real) => {
    if (real === root) return false;
    if (!real.startsWith(root + path.sep)) return false;
    return !real.slice(root.length + 1).split(path.sep).some((seg) => seg.startsWith('.'));
  };

  async function read(file, ext, st) {
    const body = await readFile(file);
    let gz = null;
    if (COMPRESS.has(ext)) {
      gz = await gzipAsync(body, { level: 6 });
      stats.compressed++;
    }
    let csp = BASE_HEADERS['Content-Security-Policy'];
    if (ext === '.html') {
      const { scripts, styles } = inlineHashes(body.toString('utf8'));
      csp = securityPolicy(scripts, styles);
    }
    return { body, gz, csp, etag: `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"` };
  }

  async function load(file) {
    let real;
    try {
      real = await realpath(file);
    } catch {
      return null;
    }
    if (!inside(real)) return null;
    const st = await stat(real);
    if (!st.isFile()) return null;
    const hit = cache.get(real);
    if (hit && hit.mtimeMs === st.mtimeMs && hit.size === st.size) return hit.entry;
    const entry = read(real, path.extname(real), st);
    const kept = { mtimeMs: st.mtimeMs, size: st.size, entry };
    cache.set(real, kept);
    entry.catch(() => {
      if (cache.get(real) === kept) cache.delete(real);
    });
    return entry;
  }

  const answer = (res, status, text, headers = {}) => {
    res.writeHead(status, { ...BASE_HEADERS, 'Content-Type': 'text/plain; charset=utf-8', ...headers });
    res.end(text);
  };

  const server = createServer(
    {
      headersTimeout: idleTimeoutMs,
      requestTimeout: idleTimeoutMs,
      keepAliveTimeout: Math.min(5000, idleTimeoutMs),
      connectionsCheckingInterval: Math.max(50, Math.min(1000, idleTimeoutMs / 4)),
    },
    async (req, res) => {
      try {
        if (req.method !== 'GET' && req.method !== 'HEAD') return answer(res, 405, 'method not allowed\n', { Allow: 'GET, HEAD' });
        let rel;
        try {
          rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        } catch {
          return answer(res, 400, 'bad request\n');
        }
        if (rel.endsWith('/')) rel += 'index.html';
        // Dotfiles and dot folders (and so any "..") are not part of the page.
        if (rel.split('/').some((seg) => seg.startsWith('.'))) return answer(res, 404, 'not found\n');
        const file = path.join(root, path.normalize(rel));
        if (file !== root && !file.startsWith(root + path.sep)) return answer(res, 403, 'forbidden\n');
        let entry = null;
        try {
          entry = await load(file);
        } catch {
          entry = null;
        }
        if (!entry) return answer(res, 404, 'not found\n');
        const headers = {
          ...BASE_HEADERS,
          'Content-Security-Policy': entry.csp,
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
        if (entry.gz && acceptsGzip(req.headers['accept-encoding'])) {
          headers['Content-Encoding'] = 'gzip';
          body = entry.gz;
        }
        headers['Content-Length'] = body.length;
        res.writeHead(200, headers);
        res.end(req.method === 'HEAD' ? undefined : body);
        if (log) console.log(`${req.method} ${rel} ${body.length}`);
      } catch (e) {
        // The client learns nothing of the server's insides; the console does.
        console.error(`serve: ${req.method} ${req.url}: ${e && e.stack ? e.stack : e}`);
        if (res.headersSent) return res.destroy();
        answer(res, 500, 'internal error\n');
      }
    },
  );
  server.maxConnections = maxConnections;
  server.setTimeout(idleTimeoutMs); // a socket idle that long (a stalled download too) is closed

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
    stats,
    close: () =>
      new Promise((r) => {
        server.close(() => r());
        server.closeAllConnections();
      }),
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
