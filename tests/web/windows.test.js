// The page as the window manager: windows sized by their border, scroll bars where the program's
// layout puts them, and a task bar that raises a covered window.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  button, controlNamed, formNamed, readSurface, settle, startProgram, windowCaptioned,
} from './lib/harness.js';
import { demandLineFromStart } from './lib/lesson.js';
import { dragFrameTo, scrollTo } from './lib/frames.js';

let program;
before(async () => { program = await startProgram(); });
after(async () => { await program?.close(); });

// What the window shows: its frame's size, the client's place and size in the host, the
// canvas's size, and each bar as [shown, max, position].
const layoutOf = (page, form) => formNamed(page, form).evaluate((w) => {
  const client = w.querySelector('.client'), canvas = w.querySelector('canvas.surface');
  const bar = (b) => [!b.hidden, Number(b.getAttribute('aria-valuemax')),
                      Number(b.getAttribute('aria-valuenow'))];
  return {
    frame: [w.offsetWidth, w.offsetHeight],
    client: [client.offsetLeft, client.offsetTop, client.offsetWidth, client.offsetHeight],
    canvas: [canvas.width, canvas.height],
    h: bar(w.querySelector('.scrollbar.h')),
    v: bar(w.querySelector('.scrollbar.v')),
  };
});

// A control's top-left in its window's client.
const placeIn = (page, form, name) => controlNamed(page, form, name).evaluate((el) => {
  const c = el.closest('.client').getBoundingClientRect(), r = el.getBoundingClientRect();
  return [r.left - c.left, r.top - c.top];
});

// Whether `part` equals `whole`'s pixels from (dx, dy) on, over part's size less (cutW, cutH).
function pixelsDiffering(whole, part, dx, dy, cutW = 0, cutH = 0) {
  let differing = 0;
  for (let y = 0; y < part.height - cutH; ++y)
    for (let x = 0; x < part.width - cutW; ++x)
      for (let c = 0; c < 3; ++c)
        differing += part.rgba[4 * (y * part.width + x) + c] !==
                     whole.rgba[4 * ((y + dy) * whole.width + x + dx) + c] ? 1 : 0;
  return differing;
}

test('a window sized smaller by its border scrolls its chart and controls together, and sized back loses its bars',
  async () => {
    const { page } = program;
    await demandLineFromStart(page);
    const design = await layoutOf(page, 'Form2');
    assert.deepEqual([design.h[0], design.v[0]], [false, false], 'no bars at the design size');
    const whole = await readSurface(page, 'Form2');
    const button1 = await placeIn(page, 'Form2', 'Button1');

    await dragFrameTo(page, 'Form2', 514, 352);
    const small = await layoutOf(page, 'Form2');
    // The host is the frame less its border, caption and menu bar; each bar takes 17 of it.
    const host = [514 - 8, 352 - 8 - 17 - 19];
    assert.deepEqual(small.client, [0, 0, host[0] - 17, host[1] - 17]);
    assert.deepEqual(small.canvas, small.client.slice(2));
    assert.deepEqual([small.h[0], small.v[0]], [true, true]);
    // The bars reach the far edges of the controls that show on the client itself.
    const extent = await formNamed(page, 'Form2').locator('.client > .control:not([hidden])')
      .evaluateAll((els) => [Math.max(...els.map((e) => e.offsetLeft + e.offsetWidth)),
                             Math.max(...els.map((e) => e.offsetTop + e.offsetHeight))]);
    assert.deepEqual([small.h[1] + small.client[2], small.v[1] + small.client[3]], extent);
    const shrunk = await readSurface(page, 'Form2');
    assert.equal(pixelsDiffering(whole, shrunk, 0, 0), 0, 'the smaller surface is the top-left of the whole');

    await scrollTo(page, 'Form2', 'h', 120);
    await scrollTo(page, 'Form2', 'v', 90);
    assert.deepEqual(await placeIn(page, 'Form2', 'Button1'), [button1[0] - 120, button1[1] - 90]);
    // What stayed in view moved with the controls; the strips that came in are painted anew.
    const scrolled = await readSurface(page, 'Form2');
    assert.equal(pixelsDiffering(whole, scrolled, 120, 90, 120, 90), 0);
    // The track below the thumb pages down, as far as the range goes.
    const vbar = formNamed(page, 'Form2').locator('.scrollbar.v');
    const track = await vbar.locator('.track').boundingBox();
    await page.mouse.click(track.x + track.width / 2, track.y + track.height - 2);
    await settle(page);
    const paged = Math.min(small.v[1], 90 + small.client[3]);
    assert.equal(Number(await vbar.getAttribute('aria-valuenow')), paged);
    assert.deepEqual(await placeIn(page, 'Form2', 'Button1'), [button1[0] - 120, button1[1] - paged]);

    await dragFrameTo(page, 'Form2', 814, 602);
    const large = await layoutOf(page, 'Form2');
    assert.deepEqual(large, design);
    assert.deepEqual(await placeIn(page, 'Form2', 'Button1'), button1);
    assert.deepEqual(program.errors, []);
  });

test('a window keeps a minimum size however far its border is dragged', async () => {
  const { page } = program;
  const frame = formNamed(page, 'Form2');
  const dragCorner = async (dx, dy) => {
    const grip = await frame.locator('.grip[data-edges=nw]').first().boundingBox();
    await page.mouse.move(grip.x + 1, grip.y + 1);
    await page.mouse.down();
    await page.mouse.move(grip.x + 1 + dx, grip.y + 1 + dy, { steps: 4 });
    await page.mouse.up();
    await settle(page);
  };
  const before = await frame.boundingBox();
  await dragCorner(2000, 2000);
  const after = await frame.boundingBox();
  // The bottom-right corner stays where it was.
  assert.deepEqual([after.width, after.height, after.x + after.width, after.y + after.height],
                   [120, 60, before.x + before.width, before.y + before.height]);
  assert.deepEqual((await layoutOf(page, 'Form2')).client, [0, 0, 120 - 8 - 17, 0]);
  await dragCorner(before.x - after.x, before.y - after.y);
  assert.deepEqual(await frame.boundingBox(), before);
});

const tasks = (page) => page.locator('#taskbar .task').evaluateAll((entries) =>
  entries.map((e) => [e.textContent, e.getAttribute('aria-pressed')]));

test('the task bar has an entry a shown window, and an entry raises its covered window with its focus',
  async () => {
    const { page } = program;
    const main = windowCaptioned(page, 'Quorvel');
    assert.deepEqual(await tasks(page), [['Quorvel', 'false'], ['Модели', 'true']]);
    // The models window covers the main one, whose focus stays on the button that opened it.
    const opener = await button(main, 'Модели').getAttribute('data-name');
    const centre = await main.boundingBox();
    const topAt = () => page.evaluate(([x, y]) =>
      document.elementFromPoint(x, y).closest('.window').dataset.form,
      [centre.x + centre.width / 2, centre.y + centre.height / 2]);
    assert.equal(await topAt(), 'Form2');

    await page.locator('#taskbar .task', { hasText: 'Quorvel' }).click();
    await settle(page);
    assert.equal(await topAt(), 'Form1');
    assert.equal(await page.locator('.window.active').getAttribute('data-form'), 'Form1');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.name), opener);
    assert.deepEqual(await tasks(page), [['Quorvel', 'true'], ['Модели', 'false']]);

    // The tasks window hides the models window: its entry goes, the new one comes last.
    await button(main, 'Задания').click();
    await settle(page);
    assert.deepEqual(await tasks(page), [['Quorvel', 'false'], ['Задания', 'true']]);
    assert.deepEqual(program.errors, []);
  });
