// Starts the built page in headless Chromium and finds the program's windows and controls the
// way a screen reader does: by role and accessible name, or by the control's name in its form.
import { chromium } from 'playwright-core';
import { accessSync, constants, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './server.js';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const PAGE_DIR = resolve(process.env.QUORVEL_WEB_PAGE ?? join(ROOT, 'build', 'web', 'page'));
// The program's build the page runs: its own choice (JSPI where the browser has it), or with
// QUORVEL_WEB_BUILD=asyncify the fallback, which the page's `?asyncify` asks for.
export const BUILD_QUERY = process.env.QUORVEL_WEB_BUILD === 'asyncify' ? '?asyncify' : '';

// Debian's browser, never a downloaded one: QUORVEL_CHROMIUM, else `chromium` on PATH.
export function chromiumPath() {
  if (process.env.QUORVEL_CHROMIUM) return process.env.QUORVEL_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir || '.', 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium is not on PATH (apt-get install chromium, or set QUORVEL_CHROMIUM)');
}

const ARGS = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// A browser with a profile of its own, deleted again by close(). The page's language is Russian
// unless `locale` says otherwise; the viewport leaves room for the largest window. A phone or
// tablet is `isMobile` (its viewport as its page says) with `hasTouch`.
export async function launchBrowser({
  locale = 'ru-RU',
  viewport = { width: 1280, height: 900 },
  deviceScaleFactor = 1,
  isMobile = false,
  hasTouch = false,
  serviceWorkers = 'allow',
} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'quorvel-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ARGS,
    viewport,
    deviceScaleFactor,
    isMobile,
    hasTouch,
    locale,
    serviceWorkers,
  });
  context.setDefaultTimeout(10_000);
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page served from PAGE_DIR, past its first paint, in `browser` (from launchBrowser) or a
// fresh one. close() ends the browser and the server. `answer` is the server's from the first
// request on (see startServer); with `ready: false` the page is left as soon as it is asked for.
export async function startProgram({ browser: given, answer = null, ready = true } = {}) {
  if (!existsSync(join(PAGE_DIR, 'index.html')))
    throw new Error(`${join(PAGE_DIR, 'index.html')} is missing: build the page first (make web)`);
  const server = await startServer(PAGE_DIR);
  server.answer = answer;
  const browser = given ?? (await launchBrowser());
  try {
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    // A missing file shows as its address, not as the console's line about it.
    page.on('console', (m) => {
      if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) errors.push(m.text());
    });
    page.on('response', (r) => {
      if (r.status() >= 400) errors.push(`${r.status()} ${new URL(r.url()).pathname}`);
    });
    await page.goto(server.url + BUILD_QUERY, { waitUntil: ready ? 'load' : 'commit' });
    if (ready) await waitReady(page);
    return {
      page,
      server,
      errors,
      context: browser.context,
      async close() {
        await browser.close();
        await server.close();
      },
    };
  } catch (e) {
    await browser.close();
    await server.close();
    throw e;
  }
}

// Resolves once the program has painted its main window.
export async function waitReady(page) {
  await page.waitForFunction(() => window.quorvel && window.quorvel.ready);
  await page.evaluate(() => window.quorvel.ready);
}

// Resolves once the program is idle and its canvases show every pending paint.
export async function settle(page) {
  await page.evaluate(async () => {
    if (typeof window.quorvel.idle === 'function') await window.quorvel.idle();
    for (let i = 0; i < 2; ++i) await new Promise((r) => requestAnimationFrame(r));
  });
}

// A window by its caption, as the accessibility tree names it.
export const windowCaptioned = (page, caption) =>
  page.getByRole('dialog', { name: caption, exact: true });
// A window by its form's name ("Form1"), and a control or menu item in it by its name.
export const formNamed = (page, form) => page.locator(`[data-form="${form}"]`);
export const controlNamed = (page, form, name) =>
  formNamed(page, form).locator(`[data-name="${name}"]`);
export const button = (scope, name) => scope.getByRole('button', { name, exact: true });
export const menuItem = (scope, name) => scope.getByRole('menuitem', { name, exact: true });
export const messageBox = (page) => page.getByRole('alertdialog');

// Presses `answer` in the message box that is open (or about to open) and waits for it to go.
export async function answerBox(page, answer) {
  const box = messageBox(page);
  await box.waitFor({ state: 'visible' });
  await button(box, answer).click();
  await box.waitFor({ state: 'hidden' });
}

// The form's surface as its canvas holds it: { width, height, rgba }, 4 bytes a pixel.
export async function readSurface(page, form) {
  const canvas = formNamed(page, form).locator('canvas.surface');
  const { width, height, data } = await canvas.evaluate((c) => {
    const image = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    let text = '';
    for (let i = 0; i < image.data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, image.data.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(data, 'base64') };
}
