// How long a student waits for the main window: the page against plain HTML of the same window,
// in headless Chromium on this machine, interleaved in one run; and what a first visit transfers.
//
//   node bench/web_load.mjs [RUNS]        (after make web; tests/web's npm ci brings playwright-core)
//
// The reference is the main window's DOM as the page builds it (taken from the page itself), with
// the same style.css and the same preloaded web fonts, and the texts the program paints on its
// surface as DOM text. Each load is timed by the browser alone: nothing of the benchmark runs in
// the page until the window is painted. The time is the later of the first contentful paint and
// the Element Timing of the main window's title, its menu bar's items and its buttons (the page
// names them for it, as the reference does), from the start of the navigation.
//
// Three visits: cold (a fresh profile), the HTTP cache (a second visit with service workers
// blocked) and the service worker (a second visit once the page's worker controls it; a plain
// page has none, so its second visit is the same as through the HTTP cache), each at full speed
// and with the CPU slowed 4 times; every cell of a round in turn, a fresh browser for each load.
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';
import { launchBrowser, PAGE_DIR, startProgram } from '../tests/web/lib/harness.js';
import { startServer } from '../tests/web/lib/server.js';

const RUNS = Number(process.argv[2] ?? 15);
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

// Run in the page once it has loaded: the buffered entries, read when all have come.
function paintedAt(count) {
  return new Promise((resolve) => {
    let fcp = null;
    const times = new Map();  // each element's first painting: the first screen's, where it has one
    const done = () => {
      if (fcp !== null && times.size >= count)
        resolve(Math.max(fcp, ...times.values()));
    };
    new PerformanceObserver((list) => {
      for (const e of list.getEntries())
        if (e.name === 'first-contentful-paint') fcp = e.startTime;
      done();
    }).observe({ type: 'paint', buffered: true });
    new PerformanceObserver((list) => {
      for (const e of list.getEntries())
        if (e.identifier.startsWith('main-window '))
          times.set(e.identifier, Math.min(times.get(e.identifier) ?? Infinity, e.renderTime || e.loadTime));
      done();
    }).observe({ type: 'element', buffered: true });
  });
}

async function visit(page, url) {
  await page.goto(url, { waitUntil: 'load' });
}

// One timed load of `url` on `visitKind`, the CPU slowed `slow` times.
async function timeOne(url, visitKind, slow) {
  const browser = await launchBrowser({ serviceWorkers: visitKind === 'http cache' ? 'block' : 'allow' });
  try {
    let page = await browser.context.newPage();
    if (visitKind !== 'cold') {
      await visit(page, url);
      if (visitKind === 'service worker' && url.endsWith('index.html')) {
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
    const ms = await page.evaluate(paintedAt, ELEMENTS);
    if (visitKind === 'service worker' && url.endsWith('index.html') &&
        !(await page.evaluate(() => navigator.serviceWorker.controller !== null)))
      throw new Error('the service worker did not answer the second visit');
    return ms;
  } finally {
    await browser.close();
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
const VISITS = ['cold', 'http cache', 'service worker'];
const SPEEDS = [1, 4];
const cells = [];
for (const visitKind of VISITS)
  for (const slow of SPEEDS)
    for (const [what, file] of [['page', 'index.html'], ['reference', 'reference.html']])
      cells.push({ visitKind, slow, what, url: `${server.url}${file}`, times: [] });
try {
  for (let i = 0; i < RUNS + 1; ++i) {
    // The first round warms the machine's own caches (disk, Chromium's binary) and is dropped.
    for (const cell of cells) {
      const ms = await timeOne(cell.url, cell.visitKind, cell.slow);
      if (i > 0) cell.times.push(ms);
    }
  }
} catch (e) {
  await server.close();
  throw e;
}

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
console.log(`runs: ${RUNS} of each cell, interleaved, a fresh browser for each load`);
console.log('visit            CPU    page      plain HTML  ratio');
for (const visitKind of VISITS) {
  for (const slow of SPEEDS) {
    const cell = (what) => cells.find((c) => c.visitKind === visitKind && c.slow === slow && c.what === what);
    const q = median(cell('page').times), r = median(cell('reference').times);
    console.log(`${visitKind.padEnd(16)} ${String(slow).padStart(2)} x  ${fmt(q)}  ${fmt(r)}    ${(q / r).toFixed(2)} x`);
  }
}
console.log('aims: <= 1.2 x cold, <= 1.1 x through the service worker, <= 1.5 x with the CPU slowed 4 x');
for (const { build, files } of firstVisits) {
  const gzipped = files.reduce((n, f) => n + f.gzipped, 0), raw = files.reduce((n, f) => n + f.raw, 0);
  console.log(`first visit with ${build}.js, gzip -9: ${files.length} files, ${raw} B raw, ${gzipped} B = ${(gzipped / 1024).toFixed(1)} KB (aim <= 250 KB)`);
  for (const f of files.sort((a, b) => b.gzipped - a.gzipped).slice(0, 8))
    console.log(`  ${f.name.padEnd(28)} ${String(f.raw).padStart(8)} B  ${String(f.gzipped).padStart(7)} B`);
  if (files.some((f) => f.name.startsWith(build === 'quorvel' ? 'quorvel-asyncify.' : 'quorvel.')))
    console.log('  the other build was fetched too');
}
