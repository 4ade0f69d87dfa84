// The test server: the types the browser insists on, and nothing outside the page's folder.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startServer } from './lib/server.js';

let root;
let server;
before(async () => {
  const outer = mkdtempSync(join(tmpdir(), 'quorvel-server-'));
  root = join(outer, 'page');
  mkdirSync(root);
  writeFileSync(join(outer, 'secret.txt'), 'outside');
  for (const name of ['index.html', 'quorvel.js', 'quorvel.wasm', 'style.css', 'a.woff2', 'm.webmanifest', 'x.json'])
    writeFileSync(join(root, name), name);
  server = await startServer(root);
});
after(async () => {
  await server.close();
  rmSync(join(root, '..'), { recursive: true, force: true });
});

// A raw GET, so that no client tidies the path first.
function get(path) {
  return new Promise((resolve, reject) => {
    const { port } = new URL(server.url);
    request({ host: '127.0.0.1', port, path }, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body }));
    })
      .on('error', reject)
      .end();
  });
}

test('serves each of the page files with its type, the folder as index.html', async () => {
  assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  const cases = [
    ['/', 'text/html; charset=utf-8', 'index.html'],
    ['/quorvel.js', 'text/javascript; charset=utf-8', 'quorvel.js'],
    ['/quorvel.wasm', 'application/wasm', 'quorvel.wasm'],
    ['/style.css', 'text/css; charset=utf-8', 'style.css'],
    ['/a.woff2', 'font/woff2', 'a.woff2'],
    ['/m.webmanifest', 'application/manifest+json', 'm.webmanifest'],
    ['/x.json?v=2', 'application/json', 'x.json'],
  ];
  for (const [path, type, body] of cases) {
    const r = await get(path);
    assert.deepEqual([r.status, r.type, r.body], [200, type, body], path);
  }
});

test('answers 404 for a missing file and refuses paths that leave the folder', async () => {
  assert.equal((await get('/missing.js')).status, 404);
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt']) {
    const r = await get(path);
    assert.notEqual(r.status, 200, path);
    assert.notEqual(r.body, 'outside', path);
  }
});
