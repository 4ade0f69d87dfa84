// One way to drive the page in the engines beside Chromium (which lib/harness.js drives through
// playwright-core): Firefox ESR through puppeteer-core over WebDriver BiDi, WebKitGTK's
// MiniBrowser through selenium-webdriver and WebKitWebDriver. Both are Debian's browsers, nothing
// is downloaded, and both run in real windows on a private X display (lib/display.js).
//
// An engine gives: goto(url), evaluate(fn, ...args) (fn runs in the page, may be async, returns
// JSON), click(x, y), drag(from, to), type(text), press(key), screenshot() as { width, height,
// rgba } of the viewport, close(). openEngine's options: `display`, one from lib/display.js to run
// in (kept open by close(); a fresh one otherwise), and `serviceWorkers: 'block'` for a browser
// without them.
import { execFileSync, spawn } from 'node:child_process';
import { accessSync, constants, existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { startDisplay, track } from './display.js';
import { decodePng } from './png.js';

export const FIREFOX = process.env.QUORVEL_FIREFOX ?? '/usr/bin/firefox-esr';
export const WEBKIT_DRIVER = process.env.QUORVEL_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver';
// Debian keeps it in the architecture's library folder.
export const MINIBROWSER = process.env.QUORVEL_MINIBROWSER ??
  readdirSync('/usr/lib').map((d) => join('/usr/lib', d, 'webkit2gtk-4.1', 'MiniBrowser')).find(existsSync) ??
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const VIEWPORT = { width: 1280, height: 900 };

function need(path, pkg) {
  try {
    accessSync(path, constants.X_OK);
  } catch {
    throw new Error(`${path} is missing (apt-get install ${pkg})`);
  }
}

const freePort = () => new Promise((resolve, reject) => {
  const s = createServer();
  s.on('error', reject);
  s.listen(0, '127.0.0.1', () => {
    const { port } = s.address();
    s.close(() => resolve(port));
  });
});

async function firefoxEngine({ display: given, serviceWorkers = 'allow' } = {}) {
  need(FIREFOX, 'firefox-esr');
  const { default: puppeteer } = await import('puppeteer-core');
  const display = given ?? (await startDisplay());
  const closeDisplay = () => (given ? undefined : display.close());
  const profile = mkdtempSync(join(tmpdir(), 'quorvel-firefox-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: FIREFOX,
      headless: false,
      userDataDir: profile,
      env: { ...display.env, MOZ_CRASHREPORTER_DISABLE: '1' },
      defaultViewport: null,
      args: [`--width=${VIEWPORT.width}`, `--height=${VIEWPORT.height + 110}`],
      // The page's language is Russian, as the Chromium tests' is; navigator.language is the first.
      extraPrefsFirefox: {
        'intl.accept_languages': 'ru-RU, ru',
        'app.update.disabledForTesting': true,
        'dom.serviceWorkers.enabled': serviceWorkers !== 'block',
      },
    });
    const page = (await browser.pages())[0] ?? (await browser.newPage());
    await page.setViewport(VIEWPORT);
    page.setDefaultTimeout(10_000);
    // Started under automation, the window has the X input focus but its document does not
    // (no focus events, document.hasFocus() false) until a real click lands in it.
    execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'firefox',
      'windowactivate', '--sync', 'mousemove', '--window', '%1', '200', '300', 'click', '1'],
    { env: display.env, stdio: 'ignore', timeout: 10_000 });
    for (let i = 0; !(await page.evaluate(() => document.hasFocus())); ++i) {
      if (i === 50) throw new Error('Firefox\'s window never took the focus');
      await sleep(100);
    }
    return {
      name: 'firefox',
      goto: (url) => page.goto(url, { waitUntil: 'load' }),
      evaluate: (fn, ...args) => page.evaluate(fn, ...args),
      click: (x, y) => page.mouse.click(x, y),
      async drag([x0, y0], [x1, y1]) {
        await page.mouse.move(x0, y0);
        await page.mouse.down();
        await page.mouse.move(x1, y1, { steps: 4 });
        await page.mouse.up();
      },
      type: (text) => page.keyboard.type(text),
      press: (key) => page.keyboard.press(key),
      screenshot: async () => decodePng(Buffer.from(await page.screenshot({ encoding: 'base64' }), 'base64')),
      async close() {
        await browser.close().catch(() => {});
        await closeDisplay();
        rmSync(profile, { recursive: true, force: true });
      },
    };
  } catch (e) {
    await browser?.close().catch(() => {});
    await closeDisplay();
    rmSync(profile, { recursive: true, force: true });
    throw e;
  }
}

// WebDriver's names for the keys the tests press.
const WEBDRIVER_KEYS = {
  Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Alt: '\uE00A', F1: '\uE031',
  ArrowDown: '\uE015', ArrowUp: '\uE013', ArrowLeft: '\uE012', ArrowRight: '\uE014',
};

async function webkitEngine({ display: given, serviceWorkers = 'allow' } = {}) {
  need(WEBKIT_DRIVER, 'webkit2gtk-driver');
  need(MINIBROWSER, 'libwebkit2gtk-4.1-0');
  const { Builder, Capabilities } = await import('selenium-webdriver');
  const display = given ?? (await startDisplay());
  const closeDisplay = () => (given ? undefined : display.close());
  const port = await freePort();
  // WebKitGTK takes the page's language from the locale it runs in.
  const env = { ...display.env, LANG: 'ru_RU.UTF-8', LANGUAGE: 'ru', LC_ALL: 'ru_RU.UTF-8' };
  const server = track(spawn(WEBKIT_DRIVER, [`--port=${port}`], { env, stdio: 'ignore' }));
  server.on('error', () => {});
  const stopServer = async () => {
    if (server.exitCode === null && server.signalCode === null) {
      server.kill('SIGTERM');
      await new Promise((r) => server.once('exit', r));
    }
  };
  let driver;
  try {
    const url = `http://127.0.0.1:${port}`;
    for (let i = 0; ; ++i) {
      try {
        await fetch(`${url}/status`);
        break;
      } catch (e) {
        if (i === 50 || server.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${e.message}`);
        await sleep(100);
      }
    }
    driver = await new Builder()
      .usingServer(url)
      .withCapabilities(new Capabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {
          binary: MINIBROWSER,
          args: ['--automation', ...(serviceWorkers === 'block' ? ['--features=-ServiceWorkers'] : [])],
        },
      }))
      .build();
    // The window's size less its frame is the viewport's.
    const window = driver.manage().window();
    await window.setRect({ width: VIEWPORT.width, height: VIEWPORT.height });
    const inner = await driver.executeScript('return [innerWidth, innerHeight]');
    await window.setRect({
      width: 2 * VIEWPORT.width - inner[0], height: 2 * VIEWPORT.height - inner[1],
    });
    await driver.manage().setTimeouts({ script: 10_000, pageLoad: 20_000 });
    const actions = () => driver.actions({ async: true });
    const at = (x, y) => ({ x: Math.round(x), y: Math.round(y), origin: 'viewport' });
    return {
      name: 'webkit',
      goto: (u) => driver.get(u),
      evaluate: (fn, ...args) =>
        driver.executeScript(`return (${fn}).apply(null, arguments)`, ...args),
      click: (x, y) => actions().move(at(x, y)).press().release().perform(),
      async drag([x0, y0], [x1, y1]) {
        let a = actions().move(at(x0, y0)).press();
        for (let i = 1; i <= 4; ++i)
          a = a.move(at(x0 + ((x1 - x0) * i) / 4, y0 + ((y1 - y0) * i) / 4));
        await a.release().perform();
      },
      type: (text) => actions().sendKeys(text).perform(),
      press: (key) => actions().sendKeys(WEBDRIVER_KEYS[key] ?? key).perform(),
      screenshot: async () => decodePng(Buffer.from(await driver.takeScreenshot(), 'base64')),
      async close() {
        await driver.quit().catch(() => {});
        await stopServer();
        await closeDisplay();
      },
    };
  } catch (e) {
    await driver?.quit().catch(() => {});
    await stopServer();
    await closeDisplay();
    throw e;
  }
}

export function openEngine(name, options) {
  const open = { firefox: firefoxEngine, webkit: webkitEngine }[name];
  if (!open) throw new Error(`no engine ${name}`);
  return open(options);
}
