// The server `make web-run` starts: the headers a release needs, and the page running from it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { request } from 'node:http';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';
import { PAGE_DIR, ROOT, launchBrowser, waitReady, windowCaptioned } from './lib/harness.js';

const VERSION = readFileSync(join(PAGE_DIR, 'files.js'), 'utf8').match(/QUORVEL_VERSION = '(\w+)'/)[1];

let server;
let base;
before(async () => {
  const port = await new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port: free } = probe.address();
      probe.close(() => resolve(free));
    });
  });
  server = spawn('python3', [join(ROOT, 'tools', 'serve_page.py'), PAGE_DIR, String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`serve_page.py ended with ${code}`)));
    server.stdout.once('data', resolve);
  });
  base = `http://127.0.0.1:${port}`;
});
after(() => server?.kill());

function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    request(`${base}${path}`, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

test('each address gets its type, compression and cache policy', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', 'no-cache', 'index.html'],
    ['/sw.js', 'text/javascript; charset=utf-8', 'no-cache', 'sw.js'],
    ['/files.js', 'text/javascript; charset=utf-8', 'no-cache', 'files.js'],
    [`/quorvel.wasm?v=${VERSION}`, 'application/wasm', 'public, max-age=31536000, immutable', 'quorvel.wasm'],
    [`/js/main.js?v=${VERSION}`, 'text/javascript; charset=utf-8', 'public, max-age=31536000, immutable', 'js/main.js'],
  ];
  for (const [path, type, caching, file] of cases) {
    const { status, headers, body } = await get(path, { 'Accept-Encoding': 'gzip' });
    assert.equal(status, 200, path);
    assert.equal(headers['content-type'], type, path);
    assert.equal(headers['cache-control'], caching, path);
    assert.equal(headers['content-encoding'], 'gzip', path);
    assert.ok(headers['content-security-policy'].includes("frame-ancestors 'none'"), path);
    assert.ok(gunzipSync(body).equals(readFileSync(join(PAGE_DIR, file))), `${path} arrives as built`);
  }
  const plain = await get('/quorvel.wasm');
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.ok(plain.body.equals(readFileSync(join(PAGE_DIR, 'quorvel.wasm'))));
  const font = await get(`/fonts/QuorvelSans-Regular.woff2?v=${VERSION}`, { 'Accept-Encoding': 'gzip' });
  assert.equal(font.headers['content-type'], 'font/woff2');
  assert.equal(font.headers['content-encoding'], undefined, 'a woff2 is compressed already');
  const page = await get('/', { 'Accept-Encoding': 'gzip' });
  const again = await get('/', { 'Accept-Encoding': 'gzip', 'If-Modified-Since': page.headers['last-modified'] });
  assert.equal(again.status, 304);
});

test('the page runs from it', async () => {
  const browser = await launchBrowser();
  try {
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    await page.goto(`${base}/`);
    await waitReady(page);
    assert.equal(await windowCaptioned(page, 'Quorvel').isVisible(), true);
  } finally {
    await browser.close();
  }
});
