// How long a student waits for the main window: the page against plain HTML of the same window,
// in each engine on this machine, interleaved in one run; and what a first visit transfers.
//
//   node bench/web_load.mjs [RUNS] [--engines=chromium,firefox,webkit]
//
// (after make web; tests/web's npm ci brings the drivers). Chromium runs headless through the
// DevTools protocol; Firefox ESR and WebKitGTK's MiniBrowser in a window on a private X display,
// started as the browser tests start them (tests/web/lib/engines.js). Chromium alone is measured
// by default.
//
// The reference is the main window's DOM as the page builds it (taken from the page itself), with
// the same style.css and the same preloaded web fonts, and the texts the program paints on its
// surface as DOM text. Each load is timed by the browser alone: nothing of the benchmark runs in
// the page until the window is painted. The time is the later of the first contentful paint and
// the Element Timing of the main window's title, its menu bar's items and its buttons (the page
// names them for it, as the reference does), from the start of the navigation. Element Timing is
// Chromium's alone; elsewhere the first contentful paint is the time, which means the same here:
// both pages have the whole window in their HTML, and its texts are in fonts that block painting
// until they have come. Chromium's table shows the first contentful paint alone beside its time.
//
// Three visits: cold (a fresh profile), the HTTP cache (a second visit with service workers
// blocked) and the service worker (a second visit once the page's worker controls it; a plain
// page has none, so its second visit is the same as through the HTTP cache), each at full speed
// and, in Chromium (the others cannot slow their CPU), with the CPU slowed 4 times; every cell of
// every engine in turn in each round, a fresh browser for each load.
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';
import { startDisplay } from '../tests/web/lib/display.js';
import { until } from '../tests/web/lib/drive.js';
import { openEngine } from '../tests/web/lib/engines.js';
import { launchBrowser, PAGE_DIR, startProgram } from '../tests/web/lib/harness.js';
import { startServer } from '../tests/web/lib/server.js';

const args = process.argv.slice(2);
const RUNS = Number(args.find((a) => /^\d+$/.test(a)) ?? 15);
const ENGINES = (args.find((a) => a.startsWith('--engines='))?.slice('--engines='.length) ?? 'chromium').split(',');
for (const name of ENGINES)
  if (!['chromium', 'firefox', 'webkit'].includes(name)) throw new Error(`no engine ${name}`);
const TIMED = '.window[data-form="Form1"] :is(.titlebar .caption, .menubar > [role="menuitem"], .client button)';
const ELEMENTS = 10;  // the title, five menu items, four buttons

// The main window as the page shows it, with its painted texts as text and nothing that runs.
async function referencePage() {
  const program = await startProgram();
  try {
    return await program.page.evaluate((timed) => {
      const body = document.body.cloneNode(true);
      for (const el of body.querySelectorAll('script, noscript, canvas, #ended, #load-failed'))
        el.remove();
      for (const el of body.querySelectorAll('.window:not([data-form="Form1"])'))
        el.remove();
      for (const el of body.querySelectorAll('.painted, .face .text'))
        el.style.color = '#000';
      body.querySelectorAll(timed).forEach((el, i) => el.setAttribute('elementtiming', 'main-window ' + i));
      const fonts = [...document.querySelectorAll('link[rel="preload"][as="font"]')]
        .map((l) => `<link rel="preload" href="${l.getAttribute('href')}" as="font" type="font/woff2" crossorigin>`);
      return `<!doctype html>\n<html lang="ru"><head><meta charset="utf-8"><title>Quorvel</title>\n${fonts.join('\n')}\n` +
        '<link rel="stylesheet" href="fonts/fonts.css">\n<link rel="stylesheet" href="style.css">\n' +
        `</head>\n${body.outerHTML}\n</html>\n`;
    }, TIMED);
  } finally {
    await program.close();
  }
}

// Run in the page once it has loaded: the first contentful paint and, where the engine has
// Element Timing, the last of the timed elements' first paintings (the first screen's, where it
// has one), from the buffered entries once all have come; and the build the page chose.
function paintedAt(count) {
  const types = PerformanceObserver.supportedEntryTypes ?? [];
  if (!types.includes('paint'))
    return { error: 'this engine has no paint timing' };
  const elements = types.includes('element');
  return new Promise((resolve) => {
    let fcp = null;
    const times = new Map();
    const build = window.quorvelBuild ?? null;
    // The web fonts' last byte: text in them is painted no sooner.
    const fonts = Math.max(0, ...performance.getEntriesByType('resource')
      .filter((e) => /\.woff2(\?|$)/.test(e.name)).map((e) => e.responseEnd));
    const done = () => {
      if (fcp !== null && (!elements || times.size >= count))
        resolve({ fcp, elements: elements ? Math.max(...times.values()) : null, fonts, build });
    };
    setTimeout(() => resolve({ error: `painted: ${fcp === null ? 'no first contentful paint' : `${times.size} of ${count} elements`}` }), 5000);
    new PerformanceObserver((list) => {
      for (const e of list.getEntries())
        if (e.name === 'first-contentful-paint') fcp = e.startTime;
      done();
    }).observe({ type: 'paint', buffered: true });
    if (elements) {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries())
          if (e.identifier.startsWith('main-window '))
            times.set(e.identifier, Math.min(times.get(e.identifier) ?? Infinity, e.renderTime || e.loadTime));
        done();
      }).observe({ type: 'element', buffered: true });
    }
  });
}

const isPage = (url) => url.endsWith('index.html');

// What a load's reading says: its time, and the first contentful paint alone.
function reading(got, url) {
  if (got.error) throw new Error(`${url}: ${got.error}`);
  return { ms: Math.max(got.fcp, got.elements ?? got.fcp), fcp: got.fcp, fonts: got.fonts, build: isPage(url) ? got.build : null };
}

async function visit(page, url) {
  await page.goto(url, { waitUntil: 'load' });
}

// One timed load of `url` in Chromium on `visitKind`, the CPU slowed `slow` times.
async function chromiumLoad(url, visitKind, slow) {
  const browser = await launchBrowser({ serviceWorkers: visitKind === 'http cache' ? 'block' : 'allow' });
  try {
    let page = await browser.context.newPage();
    if (visitKind !== 'cold') {
      await visit(page, url);
      if (visitKind === 'service worker' && isPage(url)) {
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => window.quorvel?.ready).then(() => page.evaluate(() => window.quorvel.ready));
      }
      await page.close();
      page = await browser.context.newPage();
    }
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slow });
    await visit(page, url);
    // Nothing of ours in the page before it has had its time to paint.
    await sleep(400 * slow);
    const got = reading(await page.evaluate(paintedAt, ELEMENTS), url);
    if (visitKind === 'service worker' && isPage(url) &&
        !(await page.evaluate(() => navigator.serviceWorker.controller !== null)))
      throw new Error('the service worker did not answer the second visit');
    return got;
  } finally {
    await browser.close();
  }
}

// The same in Firefox or WebKit, in a window on `display`; the second visit is a new navigation
// in the same window, past a blank page.
async function engineLoad(name, display, url, visitKind) {
  const engine = await openEngine(name, { display, serviceWorkers: visitKind === 'http cache' ? 'block' : 'allow' });
  try {
    if (visitKind !== 'cold') {
      await engine.goto(url);
      if (visitKind === 'service worker' && isPage(url)) {
        await engine.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await until(engine, () => Boolean(window.quorvel && window.quorvel.ready), 20_000);
        await engine.evaluate(() => window.quorvel.ready.then(() => true));
      }
      await engine.goto('about:blank');
    }
    await engine.goto(url);
    await sleep(400);
    const got = reading(await engine.evaluate(paintedAt, ELEMENTS), url);
    if (visitKind === 'service worker' && isPage(url) &&
        !(await engine.evaluate(() => navigator.serviceWorker.controller !== null)))
      throw new Error(`${name}: the service worker did not answer the second visit`);
    return got;
  } finally {
    await engine.close();
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const site = mkdtempSync(join(tmpdir(), 'quorvel-load-'));
cpSync(PAGE_DIR, site, { recursive: true });
writeFileSync(join(site, 'reference.html'), await referencePage());
const server = await startServer(site);
const display = ENGINES.some((e) => e !== 'chromium') ? await startDisplay() : null;
const VISITS = ['cold', 'http cache', 'service worker'];
const speeds = (engine) => (engine === 'chromium' ? [1, 4] : [1]);
const cells = [];
for (const engine of ENGINES)
  for (const visitKind of VISITS)
    for (const slow of speeds(engine))
      for (const [what, file] of [['page', 'index.html'], ['reference', 'reference.html']])
        cells.push({ engine, visitKind, slow, what, url: `${server.url}${file}`, loads: [] });
const loadBefore = loadavg()[0];
try {
  for (let i = 0; i < RUNS + 1; ++i) {
    // The first round warms the machine's own caches (disk, the browsers' binaries) and is dropped.
    for (const cell of cells) {
      const got = cell.engine === 'chromium'
        ? await chromiumLoad(cell.url, cell.visitKind, cell.slow)
        : await engineLoad(cell.engine, display, cell.url, cell.visitKind);
      if (i > 0) cell.loads.push(got);
    }
  }
} catch (e) {
  await display?.close();
  await server.close();
  throw e;
}
await display?.close();
const loadAfter = loadavg()[0];

// A first visit: each file that a fresh browser asks for, once, until the worker has kept its
// copy (it fetches each file once more), as a server that compresses would send it; the build the
// page chooses for itself, then the fallback (`?asyncify`, as a browser without JSPI gets it).
async function firstVisit(query) {
  const before = server.requests.length;
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(`${server.url}index.html${query}`, { waitUntil: 'load' });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => window.quorvel?.ready).then(() => page.evaluate(() => window.quorvel.ready));
  } finally {
    await browser.close();
  }
  const paths = new Set(server.requests.slice(before).map((p) => (p.endsWith('/') ? p + 'index.html' : p)));
  return [...paths].filter((path) => existsSync(join(site, path))).map((path) => {
    const bytes = readFileSync(join(site, path));
    return { name: path.slice(1), raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  });
}
const firstVisits = [];
try {
  for (const [build, query] of [['quorvel', ''], ['quorvel-asyncify', '?asyncify']])
    firstVisits.push({ build, files: await firstVisit(query) });
} finally {
  await server.close();
}
rmSync(site, { recursive: true, force: true });

const fmt = (ms) => ms.toFixed(0).padStart(5) + ' ms';
console.log(`runs: ${RUNS} of each cell, interleaved, a fresh browser for each load; ` +
  `load average ${loadBefore.toFixed(1)} before, ${loadAfter.toFixed(1)} after, on ${cpus().length} CPUs`);
console.log('engine    build             visit           CPU    page      plain HTML  ratio' +
  '    first contentful paint alone: page, plain HTML, ratio');
for (const engine of ENGINES) {
  const builds = [...new Set(cells.filter((c) => c.engine === engine && c.what === 'page')
    .flatMap((c) => c.loads.map((l) => l.build)))].join(', ');
  for (const visitKind of VISITS) {
    for (const slow of speeds(engine)) {
      const loads = (what) => cells.find((c) => c.engine === engine && c.visitKind === visitKind &&
                                                c.slow === slow && c.what === what).loads;
      const q = median(loads('page').map((l) => l.ms)), r = median(loads('reference').map((l) => l.ms));
      let line = `${engine.padEnd(9)} ${builds.padEnd(17)} ${visitKind.padEnd(15)} ${String(slow).padStart(2)} x  ` +
        `${fmt(q)}  ${fmt(r)}    ${(q / r).toFixed(2)} x`;
      if (engine === 'chromium') {
        const fq = median(loads('page').map((l) => l.fcp)), fr = median(loads('reference').map((l) => l.fcp));
        line += `   ${fmt(fq)}  ${fmt(fr)}  ${(fq / fr).toFixed(2)} x`;
      }
      console.log(line);
    }
  }
}
// Without Element Timing the first contentful paint stands for the window's texts only when it
// came after their fonts had.
const early = cells.filter((c) => c.engine !== 'chromium').flatMap((c) => c.loads).filter((l) => l.fcp < l.fonts);
if (early.length)
  console.log(`WARNING: ${early.length} loads had their first contentful paint before the web fonts came: ` +
    'their times are not the window\'s texts painted');
console.log('aims: <= 1.2 x cold, <= 1.1 x through the service worker, <= 1.5 x with the CPU slowed 4 x');
for (const { build, files } of firstVisits) {
  const gzipped = files.reduce((n, f) => n + f.gzipped, 0), raw = files.reduce((n, f) => n + f.raw, 0);
  console.log(`first visit with ${build}.js, gzip -9: ${files.length} files, ${raw} B raw, ${gzipped} B = ${(gzipped / 1024).toFixed(1)} KB (aim <= 250 KB)`);
  for (const f of files.sort((a, b) => b.gzipped - a.gzipped).slice(0, 8))
    console.log(`  ${f.name.padEnd(28)} ${String(f.raw).padStart(8)} B  ${String(f.gzipped).padStart(7)} B`);
  if (files.some((f) => f.name.startsWith(build === 'quorvel' ? 'quorvel-asyncify.' : 'quorvel.')))
    console.log('  the other build was fetched too');
}
