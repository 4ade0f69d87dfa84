// A new version deployed over the last, under each cache policy a server may have: what a
// returning student's next visit runs, and what the offline copy holds afterwards.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PAGE_DIR, ROOT, button, launchBrowser, waitReady, windowCaptioned } from './lib/harness.js';
import { startServer } from './lib/server.js';

const DAY = 24 * 3600 * 1000;

// A wasm custom section ("quorvel-deploy" holding `mark`): another .wasm that runs the same.
function customSection(mark) {
  const name = Buffer.from('quorvel-deploy');
  const body = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(mark)]);
  return Buffer.concat([Buffer.from([0, body.length]), body]);
}

function allFiles(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile()).map((e) => join(e.parentPath ?? e.path, e.name));
}

// A copy of the built page as release `mark`: its loader says which release it is, its .wasm
// differs, and it is sealed again as the build seals it; every file dated `when`.
function release(dir, mark, when) {
  cpSync(PAGE_DIR, dir, { recursive: true });
  appendFileSync(join(dir, 'quorvel.js'), `\nwindow.quorvelRelease = '${mark}';\n`);
  appendFileSync(join(dir, 'quorvel.wasm'), customSection(mark));
  execFileSync('cmake', [`-DDIR=${dir}`, '-P', join(ROOT, 'src/platform/web/cache_list.cmake')]);
  const list = readFileSync(join(dir, 'files.js'), 'utf8');
  for (const file of allFiles(dir)) utimesSync(file, when, when);
  return {
    dir,
    version: list.match(/QUORVEL_VERSION = '(\w+)'/)[1],
    files: [...list.matchAll(/url: '([^']+)', size: \d+, sha256: '(\w+)'(?:, build: '(\w+)')?/g)]
      .map(([, url, sha256, build]) => ({ url, sha256, build })),
  };
}

const noCache = () => ({ 'Cache-Control': 'no-cache' });
const lastModified = (mtime) => ({ 'Last-Modified': mtime.toUTCString() });
const wasmFor = (seconds) => (path, mtime) =>
  (path.endsWith('.wasm') ? { 'Cache-Control': `max-age=${seconds}`, ...lastModified(mtime) } : noCache());

const POLICIES = [
  ['no-cache', noCache],
  ['Last-Modified only', (path, mtime) => lastModified(mtime)],
  ['max-age=600', (path, mtime) => ({ 'Cache-Control': 'max-age=600', ...lastModified(mtime) })],
  ['a .wasm kept for a year', wasmFor(365 * 24 * 3600)],
  ['a .wasm kept for a day, the rest no-cache', wasmFor(24 * 3600)],
];

let work;
let v1;
let v2;
before(() => {
  work = mkdtempSync(join(tmpdir(), 'quorvel-deploy-'));
  const now = Date.now();
  v1 = release(join(work, 'v1'), 'v1', new Date(now - 30 * DAY));
  v2 = release(join(work, 'v2'), 'v2', new Date(now - 60_000));
});
after(() => rmSync(work, { recursive: true, force: true }));

// A visit in a new tab: the release it runs and the versions of the addresses it asked for.
async function visit(context, url, { stay = true } = {}) {
  const page = await context.newPage();
  await page.goto(url, { waitUntil: stay ? 'load' : 'commit' });
  if (!stay) {
    await page.waitForTimeout(1500);
    await page.close();
    return null;
  }
  await waitReady(page);
  const seen = await page.evaluate(() => ({
    release: window.quorvelRelease,
    versions: [...new Set(performance.getEntriesByType('resource')
      .map((e) => new URL(e.name).searchParams.get('v')).filter(Boolean))],
  }));
  return { page, ...seen };
}

// Until the page's worker holds exactly `release`'s cache, each file in it as that release built.
async function offlineCopyIs(page, release) {
  const name = `quorvel-${release.version}`;
  for (let waited = 0; ; waited += 200) {
    const names = await page.evaluate(() => caches.keys());
    if (names.length === 1 && names[0] === name) break;
    assert.ok(waited < 15_000, `the offline copy is ${names.join(', ') || 'none'}, not ${name}`);
    await page.waitForTimeout(200);
  }
  const held = await page.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    const out = [];
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      out.push([new URL(request.url).pathname.slice(1) + new URL(request.url).search,
        Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', body)),
          (b) => b.toString(16).padStart(2, '0')).join('')]);
    }
    return out;
  });
  // The worker keeps the files of the one build the page runs.
  const build = (await page.evaluate(() => window.quorvelBuild)) === 'quorvel-asyncify' ? 'asyncify' : 'jspi';
  const want = new Map(release.files.filter((f) => !f.build || f.build === build)
    .map(({ url, sha256: sum }) => [url === './' ? '' : url, sum]));
  for (const [url, sum] of held)
    assert.equal(sum, want.get(url), `${url} in the offline copy is not release ${release.version}'s`);
  assert.equal(held.length, want.size);
}

async function deployed(policy, body) {
  const server = await startServer(v1.dir);
  server.caching = policy;
  const browser = await launchBrowser();
  try {
    const { context } = browser;
    // A returning student: the first visit installs the worker, the second runs under it.
    const first = await visit(context, server.url);
    assert.deepEqual([first.release, first.versions], ['v1', [v1.version]]);
    await first.page.evaluate(() => navigator.serviceWorker.ready);
    await first.page.close();
    const second = await visit(context, server.url);
    assert.equal(await second.page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    assert.deepEqual([second.release, second.versions], ['v1', [v1.version]]);
    await second.page.close();
    server.root = v2.dir;
    await body({ server, context });
  } finally {
    await browser.close();
    await server.close();
  }
}

async function runsOffline({ server, context }, release) {
  server.offline = true;
  await context.setOffline(true);
  const offline = await visit(context, server.url);
  assert.deepEqual([offline.release, offline.versions], [release, [v2.version]]);
  assert.equal(await windowCaptioned(offline.page, 'Quorvel').isVisible(), true);
}

describe('a new release', () => {
  for (const [name, policy] of POLICIES) {
    test(`runs on the next visit and alone fills the offline copy (${name})`, () =>
      deployed(policy, async (program) => {
        const next = await visit(program.context, program.server.url);
        assert.deepEqual([next.release, next.versions], ['v2', [v2.version]]);
        await button(windowCaptioned(next.page, 'Quorvel'), 'Модели').click();
        await offlineCopyIs(next.page, v2);
        await next.page.close();
        await runsOffline(program, 'v2');
      }));
  }

  test('reaches a student whose visits last a second and a half', () =>
    deployed(POLICIES[1][1], async (program) => {
      await visit(program.context, program.server.url, { stay: false });
      const next = await visit(program.context, program.server.url);
      assert.deepEqual([next.release, next.versions], ['v2', [v2.version]]);
      await offlineCopyIs(next.page, v2);
      await next.page.close();
      await runsOffline(program, 'v2');
    }));
});

// The built page on a server of its own, in a fresh browser; `body` gets the server and a first
// visit (at `query`), left once the worker is active and the program shows its window.
async function firstVisit(body, query = '', caching = null) {
  const server = await startServer(PAGE_DIR);
  server.caching = caching;
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(server.url + query);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitReady(page);
    await body({ server, context: browser.context, page });
  } finally {
    await browser.close();
    await server.close();
  }
}

describe('a visit', () => {
  for (const [build, query] of [['quorvel', ''], ['quorvel-asyncify', '?asyncify']]) {
    test(`asks for what the program runs: not the other build, nor what only installing it needs (${build})`, () =>
      firstVisit(async ({ server, page }) => {
        assert.equal(await page.evaluate(() => window.quorvelBuild), build);
        const other = build === 'quorvel' ? 'quorvel-asyncify' : 'quorvel';
        const needless = server.requests.filter((p) =>
          p.startsWith(`/${other}.`) || /^\/(icon|screenshot)-.*\.png$/.test(p) || p.endsWith('/OFL.txt'));
        assert.deepEqual(needless, []);
      }, query));
  }

  test('once the worker is in, gets its release\'s files from its cache without running the worker', () =>
    firstVisit(async ({ server, context, page: first }) => {
      await first.close();
      const page = await context.newPage();
      await page.goto(server.url);
      await waitReady(page);
      // Chromium says for each file which source of the worker's routes answered it.
      const sources = await page.evaluate(() => performance.getEntriesByType('resource')
        .filter((e) => new URL(e.name).searchParams.has('v'))
        .map((e) => [new URL(e.name).pathname, e.workerFinalSourceType]));
      assert.ok(sources.some(([path]) => path.endsWith('.wasm')));
      assert.deepEqual(sources.filter(([, source]) => source !== 'cache'), []);
    }));

  // Chromium says which of the worker's routes a request matched and what answered it.
  async function returningPage({ server, context, page: first }) {
    await first.close();
    const page = await context.newPage();
    await page.goto(server.url);
    await waitReady(page);
    return page.evaluate(() => {
      const { workerMatchedSourceType: matched, workerFinalSourceType: answered } = performance.getEntriesByType('navigation')[0];
      return { matched, answered };
    });
  }

  test('once the worker is in, asks the network for a page the server has revalidated, not waiting for the worker', () =>
    firstVisit(async (visit) => {
      assert.deepEqual(await returningPage(visit), { matched: 'race-network-and-fetch-handler', answered: 'network' });
    }));

  test('once the worker is in, has it ask past the HTTP cache for a page the server lets it keep', () =>
    firstVisit(async (visit) => {
      const { matched } = await returningPage(visit);
      assert.ok(matched !== 'race-network-and-fetch-handler' && matched !== 'network', matched);
    }, '', (path, mtime) => ({ 'Cache-Control': 'max-age=600', 'Last-Modified': mtime.toUTCString() })));
});
