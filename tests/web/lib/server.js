// A static file server for the built page on 127.0.0.1, on a free port.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.hlp': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

export function contentType(path) {
  return TYPES[extname(path).toLowerCase()] ?? 'application/octet-stream';
}

// Serves `root`; resolves to { url, requests, offline, answer, close() }. `requests` lists the
// paths asked for, in order. While `offline` is set every request fails, as with the network gone.
// `answer(path, body)`, when a test sets it, may change what a file request gets: it returns
// nothing for the file as it is, { status } for an error, { body } for other content, or a
// promise of one of these (one that never settles holds the request open). `root` may be changed
// (a new version deployed); `caching(path, mtime)`, when set, gives the caching headers in place
// of no-cache, and a Last-Modified among them makes If-Modified-Since answer 304.
export async function startServer(root) {
  const requests = [];
  const state = { offline: false, answer: null, root, caching: null };
  const server = createServer(async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    requests.push(path);
    if (state.offline) {
      req.socket.destroy();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const base = state.root;
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base.endsWith(sep) ? base : base + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const caching = state.caching?.(path, info.mtime) ?? { 'Cache-Control': 'no-cache' };
      const since = Date.parse(req.headers['if-modified-since'] ?? '');
      if (caching['Last-Modified'] && since >= Math.floor(info.mtimeMs / 1000) * 1000) {
        res.writeHead(304, caching).end();
        return;
      }
      let body = await readFile(file);
      const changed = await state.answer?.(path, body);
      if (changed?.status) {
        res.writeHead(changed.status, { 'Content-Type': 'text/plain' }).end('not served');
        return;
      }
      if (changed?.body !== undefined) body = Buffer.from(changed.body);
      res.writeHead(200, {
        'Content-Type': contentType(file),
        'Content-Length': body.length,
        ...caching,
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    get offline() {
      return state.offline;
    },
    set offline(value) {
      state.offline = Boolean(value);
    },
    get answer() {
      return state.answer;
    },
    set root(dir) {
      state.root = dir;
    },
    set caching(fn) {
      state.caching = fn;
    },
    set answer(fn) {
      state.answer = fn;
    },
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
