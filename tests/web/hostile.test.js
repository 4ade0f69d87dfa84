// The page when its server or its policy is against it: files that do not arrive, arrive short
// or broken, and a Content-Security-Policy that allows only the page's own files.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  PAGE_DIR, button, controlNamed, launchBrowser, startProgram, waitReady, windowCaptioned,
} from './lib/harness.js';
import { click, demandLineFromStart } from './lib/lesson.js';
import { statSync } from 'node:fs';
import { join } from 'node:path';

const WASM_SIZE = statSync(join(PAGE_DIR, 'quorvel.wasm')).size;

const visit = (answer) => startProgram({ answer, ready: false });
const only = (path, change) => (asked, body) => (asked === path ? change(body) : undefined);
const failure = (page) => page.getByRole('alert').filter({ hasText: 'Не удалось загрузить программу.' });

describe('a file that fails to load', () => {
  const cases = [
    ['a missing .wasm', only('/quorvel.wasm', () => ({ status: 404 }))],
    ['a short .wasm', only('/quorvel.wasm', (b) => ({ body: b.subarray(0, b.length >> 1) }))],
    ['a missing quorvel.js', only('/quorvel.js', () => ({ status: 404 }))],
    ['a missing module', only('/js/boxes.js', () => ({ status: 404 }))],
    ['a broken module', only('/js/queue.js', () => ({ body: 'export function idle( {' }))],
    ['a broken entry module', only('/js/main.js', () => ({ body: 'import { nothing } from "./state.js";' }))],
  ];
  for (const [what, answer] of cases) {
    test(`${what} shows the Russian line, and its button loads the page again`, async () => {
      const program = await visit(answer);
      try {
        const { page, server } = program;
        await failure(page).waitFor({ state: 'visible', timeout: 5000 });
        assert.equal((await failure(page).innerText()).split('\n')[0], 'Не удалось загрузить программу.');
        server.answer = null;
        await button(page, 'Попробовать снова').click();
        await waitReady(page);
        assert.equal(await windowCaptioned(page, 'Quorvel').isVisible(), true);
        assert.equal(await failure(page).count(), 0);
      } finally {
        await program.close();
      }
    });
  }

  // The scripts have a wait of their own; the program as a whole a longer one.
  const hanging = [
    ['a module', '/js/blit.js', 'a wait', 15_000],
    ['a .wasm', '/quorvel.wasm', 'a longer wait', 40_000],
  ];
  for (const [what, path, wait, timeout] of hanging) {
    test(`${what} that never arrives shows the line after ${wait}`, async () => {
      const program = await visit(only(path, () => new Promise(() => {})));
      try {
        await failure(program.page).waitFor({ state: 'visible', timeout });
        assert.equal(await button(program.page, 'Попробовать снова').isVisible(), true);
      } finally {
        await program.close();
      }
    });
  }
});

// Until the page's worker has installed or given up.
async function workerSettled(page) {
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' });
    const worker = reg.installing ?? reg.waiting ?? (reg.active?.state === 'activating' ? reg.active : null);
    if (!worker) return;
    await new Promise((resolve) => {
      const check = () => ['activated', 'redundant'].includes(worker.state) && resolve();
      worker.addEventListener('statechange', check);
      check();
    });
  });
}

// The sizes of quorvel.wasm in every cache the page's worker keeps.
const cachedWasm = (page) => page.evaluate(async () => {
  const sizes = [];
  for (const name of await caches.keys()) {
    const hit = await (await caches.open(name)).match('quorvel.wasm', { ignoreSearch: true });
    if (hit) sizes.push((await hit.arrayBuffer()).byteLength);
  }
  return sizes;
});

async function opensOffline(program) {
  const { page, server, context } = program;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  server.offline = true;
  await context.setOffline(true);
  await page.reload();
  await waitReady(page);
  assert.equal(await windowCaptioned(page, 'Quorvel').isVisible(), true);
}

describe('the offline cache', () => {
  const cases = [
    ['a .wasm served short once', (b) => ({ body: b.subarray(0, b.length >> 1) })],
    ['a .wasm missing once', () => ({ status: 404 })],
  ];
  for (const [what, change] of cases) {
    test(`${what} is never kept, and the next visit works, offline too`, async () => {
      const program = await visit(only('/quorvel.wasm', change));
      try {
        const { page, server } = program;
        await failure(page).waitFor({ state: 'visible', timeout: 5000 });
        await workerSettled(page);
        assert.deepEqual(await cachedWasm(page), []);
        server.answer = null;
        await page.reload();
        await waitReady(page);
        await workerSettled(page);
        assert.deepEqual(await cachedWasm(page), [WASM_SIZE]);
        await opensOffline(program);
      } finally {
        await program.close();
      }
    });
  }

  test('a deploy whose .wasm arrives short keeps the previous cache, and the next visit takes the deploy',
    async () => {
      const program = await visit(null);
      try {
        const { page, server } = program;
        await waitReady(page);
        await workerSettled(page);
        const [before] = await page.evaluate(() => caches.keys());
        // The next deploy: another list version, its .wasm cut short on the way.
        const deploy = (path, body) =>
          path === '/files.js' ? { body: String(body).replace(/quorvel-\w+/, 'quorvel-next') } : undefined;
        server.answer = (path, body) => deploy(path, body) ??
          (path === '/quorvel.wasm' ? { body: body.subarray(0, 1000) } : undefined);
        await page.reload();
        await waitReady(page);
        await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        await workerSettled(page);
        assert.deepEqual(await page.evaluate(() => caches.keys()), [before]);
        assert.deepEqual(await cachedWasm(page), [WASM_SIZE]);
        server.answer = deploy;
        await page.reload();
        await waitReady(page);
        await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        await workerSettled(page);
        assert.deepEqual(await page.evaluate(() => caches.keys()), ['quorvel-next']);
        await opensOffline(program);
      } finally {
        await program.close();
      }
    });
});

test('the page walks a lesson under its Content-Security-Policy with nothing refused', async () => {
  const browser = await launchBrowser();
  await browser.context.addInitScript(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation',
      (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  const program = await startProgram({ browser });
  try {
    const { page, errors } = program;
    await demandLineFromStart(page);
    await controlNamed(page, 'Form2', 'Edit2').fill('85');
    await click(page, 'Form2', 'Button12');
    assert.equal(await controlNamed(page, 'Form2', 'Panel8').getAttribute('aria-label'), '12,5');
    await click(page, 'Form2', 'Button1');
    await page.keyboard.press('F1');
    await page.locator('#help-viewer').waitFor({ state: 'visible' });
    assert.deepEqual(await page.evaluate(() => window.refused), []);
    assert.deepEqual(errors, []);
    // Past the wait for scripts that never arrive, a page that did start says nothing of failing.
    await page.waitForFunction(() => performance.now() > 11_000, null, { timeout: 15_000 });
    assert.equal(await page.locator('#load-failed').isVisible(), false);
    // The policy is in force: a script written into the page is refused.
    const ran = await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true;';
      document.body.append(script);
      return window.inlineRan === true;
    });
    assert.equal(ran, false);
    await page.waitForFunction(() => window.refused.length > 0);
    assert.match((await page.evaluate(() => window.refused))[0], /^script-src/);
  } finally {
    await program.close();
  }
});
