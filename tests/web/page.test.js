// What the page does in place of the classic desktop: the viewport stands for the screen, the
// browser's language for the user's locale, and the page is an installable app.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  answerBox,
  button,
  controlNamed,
  formNamed,
  launchBrowser,
  messageBox,
  readSurface,
  settle,
  startProgram,
  windowCaptioned,
} from './lib/harness.js';
import { choose, click, demandLineFromStart } from './lib/lesson.js';
import { decodePng } from './lib/png.js';

test('a change of the browser\'s language changes the decimal separator', async () => {
  const program = await startProgram();
  try {
    const { page } = program;
    await demandLineFromStart(page);
    await page.evaluate(() => {
      Object.defineProperty(navigator, 'language', { get: () => 'en-US', configurable: true });
      window.dispatchEvent(new Event('languagechange'));
    });
    await controlNamed(page, 'Form2', 'Edit2').fill('85');
    await controlNamed(page, 'Form2', 'Button12').click();
    await settle(page);
    assert.equal(await controlNamed(page, 'Form2', 'Panel8').getAttribute('aria-label'), '12.5');
  } finally {
    await program.close();
  }
});

test('a box stays above the windows however often they were raised', async () => {
  const program = await startProgram();
  try {
    const { page } = program;
    const main = windowCaptioned(page, 'Quorvel');
    await button(main, 'Модели').click();
    await settle(page);
    const models = windowCaptioned(page, 'Модели');
    for (let i = 0; i < 120; ++i)
      await (i % 2 ? main : models).dispatchEvent('pointerdown');
    await button(main, 'Справка').click();
    const ok = button(messageBox(page), 'OK');
    await ok.waitFor({ state: 'visible' });
    const top = await ok.evaluate((el) => {
      const r = el.getBoundingClientRect();
      return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === el;
    });
    assert.equal(top, true, 'the box\'s button is the topmost thing under its centre');
    await answerBox(page, 'OK');
  } finally {
    await program.close();
  }
});

test('each window has its form\'s size and place, its client inside the frame in its colour', async () => {
  const program = await startProgram();
  try {
    const { page } = program;
    const main = windowCaptioned(page, 'Quorvel');
    const view = page.viewportSize();
    const desktopHeight = view.height - await page.locator('#taskbar').evaluate((b) => b.offsetHeight);
    // Outer size, where it stands (null: centred in the viewport less the task bar), border
    // width and colour, from the units' layouts; the frame is 4 pixels each side, the caption
    // 17 and the menu bar 19.
    const forms = [
      ['Form1', null, [796, 602], [null, null], 5, 'rgb(0, 128, 128)'],
      ['Form3', 'Задания', [816, 618], [201, 100], 0, 'rgb(91, 162, 164)'],
      ['Form2', 'Модели', [814, 602], [null, null], 0, 'rgb(207, 239, 207)'],
    ];
    for (const [form, opener, [width, height], [left, top], border, colour] of forms) {
      if (opener) {
        await button(main, opener).dispatchEvent('click');
        await settle(page);
      }
      const shown = await formNamed(page, form).evaluate((w) => {
        const host = w.querySelector('.host');
        const client = w.querySelector('.client');
        return {
          frame: [w.offsetLeft, w.offsetTop, w.offsetWidth, w.offsetHeight],
          host: [host.offsetWidth, host.offsetHeight, getComputedStyle(host).backgroundColor],
          client: [client.offsetLeft, client.offsetTop, client.offsetWidth, client.offsetHeight],
        };
      });
      const hostWidth = width - 8, hostHeight = height - 8 - 17 - 19;
      assert.deepEqual(shown, {
        frame: [left ?? Math.floor((view.width - width) / 2),
                top ?? Math.floor((desktopHeight - height) / 2), width, height],
        host: [hostWidth, hostHeight, colour],
        client: [border, border, hostWidth - 2 * border, hostHeight - 2 * border],
      }, form);
    }
  } finally {
    await program.close();
  }
});

test('a window moves by its title bar while the button is held, and only then', async () => {
  const program = await startProgram();
  try {
    const { page } = program;
    const main = windowCaptioned(page, 'Quorvel');
    const bar = main.locator('.titlebar .caption');
    const before = await main.boundingBox();
    const grip = await bar.boundingBox();
    await page.mouse.move(grip.x + 5, grip.y + 5);
    await page.mouse.down();
    await page.mouse.move(grip.x + 45, grip.y + 35, { steps: 4 });
    await page.mouse.up();
    const moved = await main.boundingBox();
    assert.deepEqual([moved.x - before.x, moved.y - before.y], [40, 30]);
    await page.mouse.move(grip.x + 200, grip.y + 200, { steps: 4 });
    assert.deepEqual(await main.boundingBox(), moved, 'released, it stays');
  } finally {
    await program.close();
  }
});

for (const ratio of [2, 1.5])
  test(`at a device pixel ratio of ${ratio} the canvas holds the screen's pixels, shown one to one`, async () => {
    const browser = await launchBrowser({ deviceScaleFactor: ratio });
    const program = await startProgram({ browser });
    try {
      const { page } = program;
      await demandLineFromStart(page);
      await settle(page);
      const surface = await readSurface(page, 'Form2');
      const canvas = page.locator('[data-form="Form2"] canvas.surface');
      const size = await canvas.evaluate((c) => [c.width, c.height, c.offsetWidth, c.offsetHeight]);
      assert.deepEqual(size.slice(0, 2), [surface.width, surface.height]);
      assert.ok(Math.abs(size[0] - size[2] * ratio) < ratio && Math.abs(size[1] - size[3] * ratio) < ratio,
        `a canvas of ${size[0]} x ${size[1]} for ${size[2]} x ${size[3]} at ${ratio}`);
      // The panels' and group boxes' faces too.
      const faces = await page.locator('[data-form="Form2"] .face canvas').evaluateAll((all) =>
        all.filter((c) => c.offsetWidth > 0).map((c) => [c.width, c.height, c.offsetWidth, c.offsetHeight]));
      assert.ok(faces.length > 0);
      for (const [w, h, cssW, cssH] of faces)
        assert.ok(Math.abs(w - cssW * ratio) < ratio && Math.abs(h - cssH * ratio) < ratio,
          `a face of ${w} x ${h} for ${cssW} x ${cssH}`);
      // Only the chart's part of the canvas: the controls above it would hide the surface.
      const clip = { x: 460, y: 240, width: 120, height: 120 };
      const at = await canvas.boundingBox();
      const shot = decodePng(await page.screenshot({
        clip: { x: at.x + clip.x, y: at.y + clip.y, width: clip.width, height: clip.height },
      }));
      assert.equal(shot.width, ratio * clip.width);
      let differing = 0;
      for (let y = 0; y < shot.height; ++y)
        for (let x = 0; x < shot.width; ++x) {
          const s = 4 * ((clip.y * ratio + y) * surface.width + clip.x * ratio + x);
          const o = 4 * (y * shot.width + x);
          for (let c = 0; c < 3; ++c)
            differing += shot.rgba[o + c] !== surface.rgba[s + c] ? 1 : 0;
        }
      assert.equal(differing, 0);
    } finally {
      await program.close();
    }
  });

test('a disabled edit field is greyed as on the desktop and shows its own colours again when enabled',
  async () => {
    const program = await startProgram();
    try {
      const { page } = program;
      await button(windowCaptioned(page, 'Quorvel'), 'Модели').click();
      await choose(page, 'Form2', 'N1', 'I1');
      const edit = controlNamed(page, 'Form2', 'Edit1');
      const colours = () => edit.evaluate((el) => {
        const style = getComputedStyle(el);
        return [el.disabled, style.color, style.backgroundColor];
      });
      // Fusion's disabled Text and Base (the window colour), as the desktop shows the field.
      assert.deepEqual(await colours(), [true, 'rgb(190, 190, 190)', 'rgb(239, 239, 239)']);
      await click(page, 'Form2', 'Button11');
      await click(page, 'Form2', 'Button4');
      assert.deepEqual(await colours(), [false, 'rgb(0, 0, 0)', 'rgb(255, 255, 255)']);
    } finally {
      await program.close();
    }
  });

test('the exit confirmation underlines Y and N, names its buttons Yes and No, and N answers it',
  async () => {
    const program = await startProgram();
    try {
      const { page } = program;
      const main = windowCaptioned(page, 'Quorvel');
      await button(main, 'Выход').click();
      const box = messageBox(page);
      await box.waitFor({ state: 'visible' });
      const marks = await box.locator('.buttons button').evaluateAll((buttons) => buttons.map((b) => {
        const u = b.querySelector('u');
        return [b.textContent, u?.textContent, u && getComputedStyle(u).textDecorationLine];
      }));
      assert.deepEqual(marks, [['Yes', 'Y', 'underline'], ['No', 'N', 'underline']]);
      for (const name of ['Yes', 'No'])
        assert.equal(await button(box, name).count(), 1, name);
      await page.keyboard.press('n');
      await box.waitFor({ state: 'hidden' });
      await settle(page);
      assert.equal(await main.isVisible(), true);
      assert.equal(await page.evaluate(() => window.quorvel.ended), false);
    } finally {
      await program.close();
    }
  });

test('the manifest makes the page installable on every system, with the program\'s icon', async () => {
  const program = await startProgram();
  try {
    const { page, server } = program;
    const href = await page.locator('link[rel=manifest]').getAttribute('href');
    const manifest = await (await fetch(new URL(href, server.url))).json();
    assert.equal(manifest.name, 'Quorvel');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.id, './');
    assert.equal(manifest.orientation, 'any');
    // Each image is there, of its type, and as large as it says.
    const images = [...manifest.icons, ...manifest.screenshots];
    for (const image of images) {
      const r = await fetch(new URL(image.src, server.url));
      assert.equal(r.status, 200, image.src);
      assert.equal(r.headers.get('content-type').split(';')[0], image.type);
      if (image.type !== 'image/png') continue;
      // The PNG's header chunk comes first: its width and height.
      const header = Buffer.from(await r.arrayBuffer()).subarray(16, 24);
      assert.equal(`${header.readUInt32BE(0)}x${header.readUInt32BE(4)}`, image.sizes, image.src);
    }
    const png = (size, purpose) => manifest.icons.some((i) =>
      i.type === 'image/png' && i.sizes === size && (i.purpose ?? 'any').split(' ').includes(purpose));
    for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']])
      assert.ok(png(size, purpose), `a ${purpose} icon of ${size}`);
    assert.deepEqual(manifest.screenshots.map((s) => s.form_factor).sort(), ['narrow', 'wide']);
    // What a phone's home screen and a search result take from the page itself.
    const head = await page.evaluate(() => ({
      theme: document.querySelector('meta[name=theme-color]')?.content,
      touchIcon: document.querySelector('link[rel=apple-touch-icon]')?.getAttribute('href'),
      description: document.querySelector('meta[name=description]')?.content,
    }));
    assert.equal(head.theme, manifest.theme_color);
    assert.equal((await fetch(new URL(head.touchIcon, server.url))).status, 200);
    assert.match(head.description, /спрос/);
  } finally {
    await program.close();
  }
});

test('a click beside an open box, on the page, a window or the box itself, leaves the keyboard in the box',
  async () => {
    const program = await startProgram();
    try {
      const { page } = program;
      const main = windowCaptioned(page, 'Quorvel');
      const centre = async (locator) => {
        const r = await locator.boundingBox();
        return [r.x + r.width / 2, r.y + r.height / 2];
      };
      const places = [
        ['the page', async () => [3, 3]],
        ['a window', () => centre(button(main, 'Модели'))],
        ['the box\'s text', () => centre(messageBox(page).locator('.text'))],
        ['the box\'s caption', () => centre(messageBox(page).locator('.titlebar .caption'))],
      ];
      for (const [where, at] of places) {
        for (const key of ['Escape', 'Enter']) {
          await button(main, 'Справка').click();
          const box = messageBox(page);
          await box.waitFor({ state: 'visible' });
          const [x, y] = await at();
          await page.mouse.click(x, y);
          assert.equal(await box.evaluate((el) => el.contains(document.activeElement)), true,
            `${where}: the focus is on ${await page.evaluate(() => document.activeElement.outerHTML.slice(0, 80))}`);
          await page.keyboard.press(key);
          await box.waitFor({ state: 'hidden', timeout: 2000 });
          await settle(page);
        }
      }
      assert.deepEqual(program.errors, []);
    } finally {
      await program.close();
    }
  });
