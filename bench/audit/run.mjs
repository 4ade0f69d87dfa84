// Lighthouse over the built page as `make web-run` serves it, with its desktop and its mobile
// settings, in Debian's Chromium; prints each category's score and the load's figures.
//
//   node run.mjs PAGE_DIR
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = resolve(process.argv[2] ?? join(ROOT, 'build', 'web', 'page'));

const port = await new Promise((done) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const { port: free } = probe.address();
    probe.close(() => done(free));
  });
});
// The server's log of requests would bury the figures.
const server = spawn('python3', [join(ROOT, 'tools', 'serve_page.py'), pageDir, String(port)],
  { stdio: ['ignore', 'pipe', 'ignore'] });
await new Promise((done, fail) => {
  server.once('exit', (code) => fail(new Error(`serve_page.py ended with ${code}`)));
  server.stdout.once('data', done);
});

const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const chrome = await chromeLauncher.launch({
  chromePath: process.env.QUORVEL_CHROMIUM ?? '/usr/bin/chromium',
  chromeFlags: flags,
});
const METRICS = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
  'cumulative-layout-shift', 'speed-index'];
try {
  for (const [name, config] of [['desktop', desktopConfig], ['mobile', undefined]]) {
    const { lhr } = await lighthouse(`http://127.0.0.1:${port}/`,
      { port: chrome.port, output: 'json', logLevel: 'error' }, config);
    const scores = Object.values(lhr.categories)
      .map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(' / ');
    const figures = METRICS.map((m) => `${lhr.audits[m].title}: ${lhr.audits[m].displayValue}`);
    console.log(`${name}: ${scores}\n  ${figures.join('\n  ')}`);
    for (const audit of Object.values(lhr.audits))
      if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode === 'binary')
        console.log(`  not passed: ${audit.id} — ${audit.title}`);
  }
} finally {
  await chrome.kill();
  server.kill();
}
