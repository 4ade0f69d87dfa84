// The steps file (lib/steps.js reads it) carried out on any engine of lib/engines.js, and what a
// form shows on the screen against what its canvases hold.
import { BOX, answerBox, clickOn, control, fill, settle } from './drive.js';

// The box of `css` (inside `form`'s window) in viewport pixels.
const rectOf = (engine, form, css) => engine.evaluate((f, c) => {
  const el = document.querySelector(`[data-form="${f}"] ${c}`);
  if (!el || !el.getClientRects().length) return null;
  const r = el.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height };
}, form, css);
const frameSize = (engine, form) => engine.evaluate(
  (f) => { const w = document.querySelector(`[data-form="${f}"]`); return [w.offsetWidth, w.offsetHeight]; }, form);

// Drags the window's bottom-right corner until the frame is `width` x `height`.
async function dragFrameTo(engine, form, width, height) {
  const [w0, h0] = await frameSize(engine, form);
  const grip = await rectOf(engine, form, '.grip[data-edges=se]');
  const x = grip.x + grip.width - 1, y = grip.y + grip.height / 2;
  await engine.drag([x, y], [x + width - w0, y + height - h0]);
  await settle(engine);
  const reached = await frameSize(engine, form);
  if (reached[0] !== width || reached[1] !== height)
    throw new Error(`the frame is ${reached.join(' x ')}, not ${width} x ${height}`);
}

// Moves the scroll bar (`h` or `v`) to `target`: the thumb dragged near it, the arrows the rest.
async function scrollTo(engine, form, direction, target) {
  const bar = `.scrollbar.${direction}`;
  const now = () => engine.evaluate((f, b) =>
    Number(document.querySelector(`[data-form="${f}"] ${b}`).getAttribute('aria-valuenow')), form, bar);
  if ((await now()) === target) return;
  const track = await rectOf(engine, form, `${bar} .track`);
  const thumb = await rectOf(engine, form, `${bar} .thumb`);
  if (!track) throw new Error(`no ${direction} scroll bar to move to ${target}`);
  const max = await engine.evaluate((f, b) =>
    Number(document.querySelector(`[data-form="${f}"] ${b}`).getAttribute('aria-valuemax')), form, bar);
  const along = direction === 'h' ? 'width' : 'height';
  const by = Math.round(((target - (await now())) * (track[along] - thumb[along])) / max);
  const x = thumb.x + thumb.width / 2, y = thumb.y + thumb.height / 2;
  await engine.drag([x, y], direction === 'h' ? [x + by, y] : [x, y + by]);
  for (let i = 0; i < 20 && (await now()) !== target; ++i)
    await clickOn(engine, `[data-form="${form}"] ${bar} ${(await now()) < target ? '.inc' : '.dec'}`);
  await settle(engine);
  if ((await now()) !== target) throw new Error(`the ${direction} scroll bar stops at ${await now()}, not ${target}`);
}

// Carries out one step that is not a dump; `answer` answers the boxes it opens (undefined: none may).
export async function runStepOn(engine, step, answer) {
  const [verb, form, ...rest] = step.words;
  try {
    if (verb === 'click') {
      // Another window may cover the control: its task bar entry brings it to the front.
      const covered = await engine.evaluate((sel) => {
        const el = document.querySelector(sel);
        const r = el?.getBoundingClientRect();
        return Boolean(r) && !el.contains(document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2));
      }, control(form, rest[0]));
      if (covered) await clickOn(engine, `#taskbar [data-task="${form}"]`);
      await clickOn(engine, control(form, rest[0]));
    } else if (verb === 'menu') {
      for (const name of rest) await clickOn(engine, control(form, name));
    } else if (verb === 'resize') {
      const [w, h] = rest.map(Number);
      // The frame around the host: the classic border, caption and menu bar.
      await dragFrameTo(engine, form, w + 8, h + 8 + 17 + 19);
    } else if (verb === 'scroll') {
      const [x, y] = rest.map(Number);
      await scrollTo(engine, form, 'h', x);
      await scrollTo(engine, form, 'v', y);
    } else if (verb === 'type') {
      await fill(engine, control(form, rest[0]), step.text);
    } else {
      throw new Error(`unknown step ${verb}`);
    }
    if (answer !== undefined) await answerBox(engine, answer);
    await settle(engine);
    if (await engine.evaluate((sel) => document.querySelector(sel) !== null, BOX))
      throw new Error('a box is open that the steps do not answer');
  } catch (e) {
    e.message = `steps line ${step.line} (${step.words.join(' ')}): ${e.message}`;
    throw e;
  }
}

// What `form`'s canvases should show on the screen, composed from what they hold, beside the
// screenshot of the same place: { width, height, want, got } (RGBA), or null if it is not shown.
// Everything but the canvases is hidden for the screenshot, so a control's own look or text
// does not count; where canvases overlap the later one in the page is on top, as they are laid.
export async function shownAndHeld(engine, form) {
  await settle(engine);
  const composed = await engine.evaluate((f) => {
    const win = document.querySelector(`[data-form="${f}"]`);
    const client = win?.querySelector('.client');
    if (!client || !client.getClientRects().length) return null;
    const clip = client.getBoundingClientRect();
    const out = document.createElement('canvas');
    out.width = Math.round(clip.width);
    out.height = Math.round(clip.height);
    const ctx = out.getContext('2d');
    ctx.fillStyle = '#ff00ff';  // shows where no canvas is: compared with the screenshot too
    ctx.fillRect(0, 0, out.width, out.height);
    for (const c of client.querySelectorAll('canvas')) {
      if (!c.getClientRects().length || c.width === 0 || c.height === 0) continue;
      const r = c.getBoundingClientRect();
      ctx.drawImage(c, r.x - clip.x, r.y - clip.y, r.width, r.height);
    }
    const image = ctx.getImageData(0, 0, out.width, out.height);
    let text = '';
    for (let i = 0; i < image.data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, image.data.subarray(i, i + 0x8000));
    // A constructed sheet: the page's policy refuses <style> elements.
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(`* { visibility: hidden !important; caret-color: transparent !important; }
      html, body { background: #ff00ff !important; }
      [data-form="${f}"] .client, [data-form="${f}"] .client canvas { visibility: visible !important; }
      [data-form="${f}"] .client { background: #ff00ff !important; }`);
    window.__canvasesOnly = sheet;
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
    return { x: Math.round(clip.x), y: Math.round(clip.y), width: out.width, height: out.height, data: btoa(text) };
  }, form);
  if (!composed) return null;
  try {
    await engine.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const shot = await engine.screenshot();
    const { x, y, width, height } = composed;
    if (x < 0 || y < 0 || x + width > shot.width || y + height > shot.height)
      throw new Error(`${form}'s client at (${x}, ${y}), ${width} x ${height}, is not wholly in the ` +
        `${shot.width} x ${shot.height} screenshot`);
    const got = Buffer.alloc(width * height * 4);
    for (let j = 0; j < height; ++j)
      shot.rgba.copy(got, j * width * 4, ((y + j) * shot.width + x) * 4, ((y + j) * shot.width + x + width) * 4);
    return { width, height, want: Buffer.from(composed.data, 'base64'), got };
  } finally {
    await engine.evaluate(() => {
      document.adoptedStyleSheets = document.adoptedStyleSheets.filter((s) => s !== window.__canvasesOnly);
      return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    });
  }
}
