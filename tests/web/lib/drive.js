// The program on an engine from lib/engines.js, driven as a user would: the pointer and the keys
// through the engine's own input, the page read through its DOM. A target is a CSS selector, or
// { css, text } for the element among those whose text is `text`.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { openEngine } from './engines.js';
import { PAGE_DIR } from './harness.js';
import { startServer } from './server.js';

export const control = (form, name) => `[data-form="${form}"] [data-name="${name}"]`;
export const buttonOf = (form, text) => ({ css: `[data-form="${form}"] button`, text });
export const BOX = '[role=alertdialog]';
export const boxButton = (text) => ({ css: `${BOX} .buttons button`, text });

// Runs in the page: the element `target` names, or null. Its source is sent with each query.
function find(target) {
  if (typeof target === 'string') return document.querySelector(target);
  return [...document.querySelectorAll(target.css)].find((e) => e.textContent.trim() === target.text) ?? null;
}
// eslint-disable-next-line no-new-func -- a function whose source carries `find` into the page
const inPage = (body) =>
  new Function(`return (target, ...args) => { const find = ${find}; const el = find(target); ${body} }`)();

// The page served from PAGE_DIR on `engineName`, past its first paint. close() ends both.
export async function startOn(engineName) {
  if (!existsSync(join(PAGE_DIR, 'index.html')))
    throw new Error(`${join(PAGE_DIR, 'index.html')} is missing: build the page first (make web)`);
  const server = await startServer(PAGE_DIR);
  let engine;
  try {
    engine = await openEngine(engineName);
    await engine.goto(server.url);
    await until(engine, () => Boolean(window.quorvel && window.quorvel.ready), 20_000);
    await engine.evaluate(async () => {
      await window.quorvel.ready;
      // What the page throws from here on, read by errors().
      window.__errors = [];
      window.addEventListener('error', (e) => window.__errors.push(String(e.message)));
      window.addEventListener('unhandledrejection', (e) => window.__errors.push(String(e.reason)));
    });
    return {
      engine,
      server,
      errors: () => engine.evaluate(() => window.__errors),
      async close() {
        await engine.close();
        await server.close();
      },
    };
  } catch (e) {
    await engine?.close();
    await server.close();
    throw e;
  }
}

// Resolves once `fn` (run in the page with `args`) returns something truthy; that is the result.
export async function until(engine, fn, timeout = 10_000, ...args) {
  const end = Date.now() + timeout;
  for (;;) {
    let got;
    try {
      got = await engine.evaluate(fn, ...args);
    } catch (e) {
      // A page that is still loading has no context to run in yet.
      if (Date.now() > end) throw e;
    }
    if (got) return got;
    if (Date.now() > end) throw new Error(`timed out waiting for ${String(fn).slice(0, 120)}`);
    await sleep(50);
  }
}

// Resolves once the program is idle and its canvases show every pending paint.
export async function settle(engine) {
  await engine.evaluate(async () => {
    if (typeof window.quorvel.idle === 'function') await window.quorvel.idle();
    for (let i = 0; i < 2; ++i) await new Promise((r) => requestAnimationFrame(r));
  });
}

// Resolves once `target` is there and takes up room on the page (or, `shown` false, does not).
export async function waitShown(engine, target, shown = true) {
  const there = inPage(`return Boolean(el && el.getClientRects().length) === ${shown};`);
  await until(engine, there, 10_000, target)
    .catch((e) => {
      throw new Error(`${JSON.stringify(target)} did not ${shown ? 'show' : 'go'}: ${e.message}`);
    });
}

// Clicks the middle of `target` once it shows, is enabled and is in front, scrolled into view first.
export async function clickOn(engine, target) {
  const at = await until(engine, inPage(`
    if (!el || !el.getClientRects().length || el.disabled) return null;
    el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = el.getBoundingClientRect();
    const x = r.x + r.width / 2, y = r.y + r.height / 2;
    // Nothing else in front of it, as a user would wait for.
    const hit = document.elementFromPoint(x, y);
    return hit && (hit === el || el.contains(hit)) ? [x, y] : null;`), 10_000, target)
    .catch((e) => {
      throw new Error(`cannot click ${JSON.stringify(target)}: ${e.message}`);
    });
  await engine.click(at[0], at[1]);
}

// Clicks the field, selects what it holds and types `text` over it.
export async function fill(engine, target, text) {
  await clickOn(engine, target);
  await engine.evaluate(inPage('el.select();'), target);
  if (text === '') await engine.press('Backspace');
  else await engine.type(text);
}

export const textOf = (engine, target) => engine.evaluate(inPage('return el && el.textContent;'), target);
export const attribute = (engine, target, name) =>
  engine.evaluate(inPage('return el && el.getAttribute(args[0]);'), target, name);
export const activeName = (engine) =>
  engine.evaluate(() => document.activeElement?.dataset.name ?? document.activeElement?.tagName);

// Clicks `press` in the message box that is open (or about to open) and waits for it to go.
export async function answerBox(engine, press) {
  await waitShown(engine, BOX);
  await clickOn(engine, boxButton(press));
  await waitShown(engine, BOX, false);
  await settle(engine);
}

// Clicks a control of `form` and waits until the program has handled it.
export async function clickControl(engine, form, name) {
  await clickOn(engine, control(form, name));
  await settle(engine);
}

// Opens `menu` of `form` and chooses `item` in it.
export async function choose(engine, form, menu, item) {
  await clickOn(engine, control(form, menu));
  await clickOn(engine, control(form, item));
  await settle(engine);
}

// What the canvas `css` holds: { width, height, rgba }, 4 bytes a pixel.
export async function readCanvas(engine, css) {
  await waitShown(engine, css);
  const { width, height, data } = await engine.evaluate((sel) => {
    const c = document.querySelector(sel);
    const image = c.getContext('2d').getImageData(0, 0, c.width, c.height);
    let text = '';
    for (let i = 0; i < image.data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, image.data.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(text) };
  }, css);
  return { width, height, rgba: Buffer.from(data, 'base64') };
}

// The faces of `form`'s panels and group boxes that show, as their canvases hold them, by the
// control's name: { name: { width, height, rgba } }. One call for all: WebKit's driver is slow
// to answer.
export async function readFaces(engine, form) {
  const faces = await engine.evaluate((f) => {
    const out = {};
    for (const el of document.querySelectorAll(`[data-form="${f}"] .face`)) {
      if (!el.getClientRects().length) continue;
      const c = el.querySelector('canvas');
      const image = c.getContext('2d').getImageData(0, 0, c.width, c.height);
      let text = '';
      for (let i = 0; i < image.data.length; i += 0x8000)
        text += String.fromCharCode.apply(null, image.data.subarray(i, i + 0x8000));
      out[el.dataset.name] = { width: c.width, height: c.height, data: btoa(text) };
    }
    return out;
  }, form);
  for (const face of Object.values(faces)) face.rgba = Buffer.from(face.data, 'base64');
  return faces;
}
