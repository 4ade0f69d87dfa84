import { openEngine } from './lib/engines.js';
import { until } from './lib/drive.js';
import { launchBrowser, PAGE_DIR } from './lib/harness.js';
import { startServer } from './lib/server.js';
const RUNS = Number(process.argv[3] ?? 5);
const shown = () => { const m = performance.getEntriesByName('quorvel-shown')[0]; return m ? m.startTime : 0; };
async function chromium() {
  const b = await launchBrowser(); const page = b.context.pages()[0] ?? await b.context.newPage();
  return { goto: (u) => page.goto(u), evaluate: (fn) => page.evaluate(fn), close: () => b.close() };
}
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[(s.length - 1) >> 1]; };
const name = process.argv[2];
const server = await startServer(PAGE_DIR);
const first = [], again = [];
for (let i = 0; i < RUNS; ++i) {
  const e = name === 'chromium' ? await chromium() : await openEngine(name);
  await e.goto(server.url);
  first.push(await until(e, shown, 30000));
  await until(e, () => navigator.serviceWorker?.controller || navigator.serviceWorker.ready.then(() => false), 20000).catch(() => {});
  await e.evaluate(() => navigator.serviceWorker.ready.then(() => 1));
  await e.goto(server.url);
  again.push(await until(e, shown, 30000));
  await e.close();
}
console.log(name, 'first', median(first).toFixed(0), 'again', median(again).toFixed(0), JSON.stringify(first.map(Math.round)), JSON.stringify(again.map(Math.round)));
await server.close();
