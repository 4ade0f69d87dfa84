// The page's load against a page that only shows the main window's text in plain HTML, in
// headless Chromium on this machine, interleaved in one run; and what a first visit transfers.
//
//   node bench/web_load.mjs [RUNS]        (after make web; tests/web's npm ci brings playwright-core)
//
// Each run opens a fresh profile (nothing cached, no service worker yet) and times from the start
// of the navigation to the first frame painted after the main window's surface was drawn (for
// the reference: after its text was laid out).
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, PAGE_DIR } from '../tests/web/lib/harness.js';
import { startServer } from '../tests/web/lib/server.js';

const RUNS = Number(process.argv[2] ?? 15);

const REFERENCE = `<!doctype html>
<html lang="ru"><head><meta charset="utf-8"><title>Quorvel</title>
<style>body{margin:0;background:#3a6ea5;font:12px sans-serif}
#w{position:absolute;left:116px;top:83px;width:788px;height:577px;background:#008080}
button{display:block;width:257px;height:41px;margin:12px auto}</style></head>
<body><div id="w"><div>Модели Задания Справка Выход О программе</div>
<h1>Вас приветствует программа "Quorvel"</h1><p>Для начала работы нажмите одну из клавиш</p>
<button>Модели</button><button>Задания</button><button>Справка</button><button>Выход</button>
</div><script>window.done = new Promise((r) => requestAnimationFrame(() =>
requestAnimationFrame(() => r(performance.now()))));</script></body></html>`;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function timeOne(url, present, waitFor) {
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(url, { waitUntil: 'commit' });
    // The times are the page's own, from the start of its navigation.
    await page.waitForFunction(present);
    return await page.evaluate(waitFor);
  } finally {
    await browser.close();
  }
}

const site = mkdtempSync(join(tmpdir(), 'quorvel-load-'));
cpSync(PAGE_DIR, site, { recursive: true });
writeFileSync(join(site, 'reference.html'), REFERENCE);
const server = await startServer(site);
const quorvel = [], reference = [];
try {
  for (let i = 0; i < RUNS + 1; ++i) {
    // The first pair warms the machine's own caches (disk, Chromium's binary) and is dropped.
    const q = await timeOne(`${server.url}index.html`, () => window.quorvel, () => window.quorvel.ready.then(
      () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now()))))));
    const r = await timeOne(`${server.url}reference.html`, () => window.done, () => window.done);
    if (i > 0) {
      quorvel.push(q);
      reference.push(r);
    }
  }
} finally {
  await server.close();
}

// A first visit: the page's files as a server that compresses would send them; the service
// worker fetches every file of the page folder once.
let raw = 0, gzipped = 0;
const rows = [];
const walk = (dir) => {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      walk(path);
      continue;
    }
    if (name === 'reference.html')
      continue;
    const bytes = readFileSync(path);
    const z = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += z;
    rows.push([path.slice(site.length + 1), bytes.length, z]);
  }
};
walk(site);
rmSync(site, { recursive: true, force: true });

const fmt = (ms) => ms.toFixed(1) + ' ms';
console.log(`runs: ${RUNS} of each, interleaved, fresh profile each`);
console.log(`quorvel page   median ${fmt(median(quorvel))}  min ${fmt(Math.min(...quorvel))}  max ${fmt(Math.max(...quorvel))}`);
console.log(`plain HTML     median ${fmt(median(reference))}  min ${fmt(Math.min(...reference))}  max ${fmt(Math.max(...reference))}`);
console.log(`ratio          ${(median(quorvel) / median(reference)).toFixed(2)} x (aim <= 1.5 x)`);
console.log('first visit, gzip -9:');
for (const [name, b, z] of rows.sort((a, b) => b[2] - a[2]))
  console.log(`  ${name.padEnd(28)} ${String(b).padStart(8)} B  ${String(z).padStart(7)} B`);
console.log(`  total ${raw} B raw, ${gzipped} B gzipped = ${(gzipped / 1024).toFixed(1)} KB (aim <= 400 KB)`);
