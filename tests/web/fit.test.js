// The page on the screens students have: phones, tablets, small laptops. Every window the
// student works in, every box and the help viewer stand wholly in the visible part of the
// screen, and every lesson and sheet is done by taps alone, the page never panned.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { STEPS } from './lib/desktop.js';
import {
  button,
  controlNamed,
  formNamed,
  launchBrowser,
  messageBox,
  settle,
  startProgram,
  windowCaptioned,
} from './lib/harness.js';
import { parseSteps, readSteps } from './lib/steps.js';
import { besideIn, placeIn, placesIn, stillView, touchscreen, viewState } from './lib/touch.js';

const SCREENS = [
  { name: 'a phone, 390 x 844', viewport: { width: 390, height: 844 }, ratio: 3, touch: true },
  { name: 'a phone, 360 x 640', viewport: { width: 360, height: 640 }, ratio: 2, touch: true },
  { name: 'a tablet upright, 768 x 1024', viewport: { width: 768, height: 1024 }, ratio: 2, touch: true },
  { name: 'a tablet across, 1024 x 768', viewport: { width: 1024, height: 768 }, ratio: 2, touch: true },
  { name: 'a netbook, 800 x 600', viewport: { width: 800, height: 600 }, ratio: 1 },
  { name: 'a laptop, 1280 x 800', viewport: { width: 1280, height: 800 }, ratio: 1 },
  // The browser's zoom at 300 %: a third of the screen's pixels, each three device pixels.
  { name: 'a laptop at 300 % zoom', viewport: { width: 427, height: 267 }, ratio: 3 },
];

// The pixel tests' steps walk every lesson and sheet; a window's size and scroll are the mouse's
// (its grips and bars), no step of a lesson, and are left to those tests. Then the boxes the
// steps never open: a number the Russian page cannot read, one beyond a double's range, an
// empty quantity.
const WALK = readSteps(STEPS).filter((s) => s.verb !== 'resize' && s.verb !== 'scroll');
const NUMBERS = parseSteps(`
menu Form2 N1 I1
click Form2 Button11
click Form2 Button4
type Form2 Edit1 12.5
answer OK
click Form2 Button3
type Form2 Edit2 1e400
answer OK
click Form2 Button12
type Form2 Edit2
answer OK
click Form2 Button12
`);
const EXIT = parseSteps(`
answer No
click Form1 Button1
answer Yes
menu Form1 N4
`);
// What the boxes of the walk say, in turn.
const BOXES = {
  walk: [
    '     Введите цену!     ',
    'Выберите ПРЕДЛОЖЕНИЕ ВЫРОСЛО или ПРЕДЛОЖЕНИЕ УМЕНЬШИЛОСЬ!',
  ],
  numbers: [
    '\'12.5\' is not a valid floating point value.',
    'Floating point overflow.',
    '  Введите величину спроса!     ',
  ],
  exit: ['Вы действительно хотите закончить работу?', 'Вы действительно хотите закончить работу?'],
};

describe('on every screen the windows, boxes and help fit and the lessons are done by taps',
  { concurrency: 2 }, () => {
    for (const screen of SCREENS)
      test(screen.name, { timeout: 180_000 }, async () => {
        const browser = await launchBrowser({
          viewport: screen.viewport,
          deviceScaleFactor: screen.ratio,
          ...(screen.touch ? { isMobile: true, hasTouch: true } : {}),
        });
        const program = await startProgram({ browser });
        try {
          const { page } = program;
          const finger = touchscreen(page);
          const inView = async (locator, what) => {
            const place = await placeIn(locator);
            assert.ok(place.inView, `${what} is not wholly in view (${place.rect})`);
          };
          const notPanned = async (what) => assert.deepEqual(await viewState(page),
            { scrolled: [0, 0], panned: [0, 0], zoom: 1 }, `after ${what}`);
          // A tap where the student sees the control; one that opens a box leaves its handler
          // waiting for the answer, so nothing settles before the box is answered.
          const tap = async (locator, what, { opensBox = false } = {}) => {
            await finger.tap(locator, what);
            if (opensBox) await messageBox(page).waitFor({ state: 'visible' });
            else await settle(page);
            await notPanned(what);
          };
          const seen = [];
          const answer = async (press, what) => {
            const box = messageBox(page);
            await box.waitFor({ state: 'visible' });
            await inView(box, `the box of ${what}`);
            seen.push(await box.locator('.text').textContent());
            await tap(button(box, press), `the box's ${press}`);
            await box.waitFor({ state: 'hidden' });
            await settle(page);
          };
          // A control of a window that is not in front: its task in the task bar brings it there.
          const tapIn = async (form, locator, what, opensBox = false) => {
            if (!(await formNamed(page, form).evaluate((w) => w.classList.contains('active'))))
              await tap(page.locator(`#taskbar [data-task="${form}"]`), `${what}: ${form}'s task`);
            await tap(locator, what, { opensBox });
          };
          // The window and every control it shows wholly in view: the student reads it all.
          const allInView = async (form, what) => {
            await inView(formNamed(page, form), what);
            for (const place of await placesIn(formNamed(page, form).locator('[data-name]')))
              assert.ok(place.inView, `${what}: ${place.name} is not wholly in view (${place.rect})`);
          };
          const walk = async (steps) => {
            let pending;
            for (const step of steps) {
              const [verb, form, ...rest] = step.words;
              const where = `steps line ${step.line} (${step.words.join(' ')})`;
              if (verb === 'answer') {
                pending = form;
              } else if (verb === 'dump') {
                await allInView(step.words[2], where);
              } else {
                const names = verb === 'menu' ? rest : [rest[0]];
                for (const [i, name] of names.entries()) {
                  const opensBox = pending !== undefined && i === names.length - 1 && verb !== 'type';
                  await tapIn(form, controlNamed(page, form, name), `${where}: ${name}`, opensBox);
                }
                if (verb === 'type') {
                  await controlNamed(page, form, rest[0]).fill(step.text);
                  await notPanned(`${where}: typing`);
                }
                if (pending !== undefined && verb !== 'type') await answer(pending, where);
                if (verb !== 'type') pending = undefined;
                assert.equal(await messageBox(page).count(), 0, `${where}: no box left open`);
              }
            }
          };

          const main = windowCaptioned(page, 'Quorvel');
          await inView(main, 'the main window');
          await tap(controlNamed(page, 'Form1', 'Button4'), 'the main window\'s "Справка"', { opensBox: true });
          await answer('OK', '"Справка"');

          // The help viewer, by the title bar's button where the pointer is a finger, else F1.
          const helpKey = main.locator('.titlebar .helpkey');
          assert.equal(await helpKey.isVisible(), !!screen.touch, 'a help button only for a finger');
          const viewer = page.locator('#help-viewer');
          if (screen.touch) {
            assert.equal(await helpKey.getAttribute('aria-label'), 'Справка');
            await tap(helpKey, 'the title bar\'s help button');
          } else {
            await main.focus();
            await page.keyboard.press('F1');
            await settle(page);
          }
          await viewer.waitFor({ state: 'visible' });
          await inView(viewer, 'the help viewer');
          await tap(viewer.locator('.shut'), 'the help viewer\'s "Закрыть"');
          assert.equal(await viewer.isVisible(), false);

          await walk(WALK);
          if (screen.touch) {
            // As F1 there, the models window's help button opens nothing.
            await tapIn('Form2', formNamed(page, 'Form2').locator('.titlebar .helpkey'),
              'the models window\'s help button');
            assert.equal(await viewer.isVisible(), false, 'no help for the models window');
          }
          await walk(NUMBERS);

          // Every surface drawn at the screen's own pixels, whatever the fit.
          const surfaces = await page.locator('canvas.surface').evaluateAll((all) => all
            .filter((c) => c.offsetWidth > 0)
            .map((c) => [c.width, c.getBoundingClientRect().width * window.devicePixelRatio]));
          for (const [pixels, onScreen] of surfaces)
            assert.ok(Math.abs(pixels - onScreen) < 1, `a canvas of ${pixels} pixels across ${onScreen}`);

          // Turned (a phone or tablet) or its window resized to the other shape, the page fits
          // again: every window shown and its controls in view, and the exit is tapped there.
          await page.setViewportSize({ width: screen.viewport.height, height: screen.viewport.width });
          await settle(page);
          for (const form of ['Form1', 'Form2', 'Form3'])
            if (await formNamed(page, form).isVisible())
              await allInView(form, `${form} turned`);
          await walk(EXIT);
          await page.waitForFunction(() => window.quorvel.ended === true);
          await inView(page.locator('#ended'), 'the line that the program has ended');
          assert.deepEqual(seen, ['Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1',
            ...BOXES.walk, ...BOXES.numbers, ...BOXES.exit]);
          assert.deepEqual(program.errors, []);
        } finally {
          await program.close();
        }
      });
  });

// The desktop's fit and the main window's place in the page's own pixels: what a pinch leaves.
const fitted = (page) => page.evaluate(() => {
  const r = document.querySelector('[data-form="Form1"]').getBoundingClientRect();
  return {
    transform: document.getElementById('desktop').style.transform,
    main: [r.x, r.y, r.width, r.height],
    layout: [window.innerWidth, window.innerHeight],
  };
});

describe('pinch zoom magnifies the fitted page, a box opens in the magnified part, and zooming back restores',
  { concurrency: 2 }, () => {
    // A phone held upright, its window across the width, and a tablet with the whole desktop.
    for (const screen of SCREENS.filter((s) => [390, 1024].includes(s.viewport.width)))
      test(screen.name, { timeout: 60_000 }, async () => {
        const browser = await launchBrowser({
          viewport: screen.viewport, deviceScaleFactor: screen.ratio, isMobile: true, hasTouch: true,
        });
        const program = await startProgram({ browser });
        try {
          const { page } = program;
          const finger = touchscreen(page);
          const meta = Object.fromEntries((await page.locator('meta[name=viewport]').getAttribute('content'))
            .split(',').map((p) => p.split('=').map((w) => w.trim())));
          assert.ok(!['no', '0'].includes(meta['user-scalable']), 'the viewport forbids zoom');
          assert.ok(!meta['maximum-scale'] || Number(meta['maximum-scale']) >= 3, 'the viewport bars zooming well in');
          const before = await fitted(page);
          const help = controlNamed(page, 'Form1', 'Button4');
          const openHelpHint = async (what) => {
            await finger.tap(help, `"Справка" ${what}`);
            const box = messageBox(page);
            await box.waitFor({ state: 'visible' });
            const place = await placeIn(box);
            assert.ok(place.inView, `the box opened ${what} is not wholly in the visible part (${place.rect})`);
            await finger.tap(button(box, 'OK'), `the box's OK ${what}`);
            await box.waitFor({ state: 'hidden' });
            await settle(page);
          };

          // Two fingers spread over "Справка", then one drags it into view.
          await finger.pinch((await placeIn(help)).at, 140, 200);
          const visible = await page.evaluate(() => [visualViewport.width, visualViewport.height]);
          const middle = visible.map((d) => d / 2);
          // One finger drags the magnified page until `locator` is wholly in view, as near the
          // middle as the page's edges let it come: strokes about the middle, each along one axis
          // (Chromium holds a drag to its main axis) and none past an edge, where the view would
          // stretch rather than move. A touch's pixels are the page's: a stroke moves the view as
          // far, less the few pixels a finger goes before the page follows.
          const SLOP = 8;
          const bringIntoView = async (locator) => {
            let extra = 0;
            for (let i = 0; i < 12; ++i) {
              await stillView(page);
              const place = await placeIn(locator);
              if (place.inView) return;
              const { panned } = await viewState(page);
              const room = await page.evaluate(() => [innerWidth - visualViewport.width, innerHeight - visualViewport.height]);
              const want = place.at.map((a, k) => Math.max(0, Math.min(room[k], panned[k] + a - middle[k])) - panned[k]);
              const k = Math.abs(want[0]) >= Math.abs(want[1]) ? 0 : 1;
              const by = [0, 0];
              by[k] = -Math.sign(want[k]) * Math.min(Math.abs(want[k]) + SLOP + extra, 0.8 * middle[k]);
              await finger.drag(middle.map((m, j) => m - by[j] / 2), middle.map((m, j) => m + by[j] / 2));
              // A stroke the page did not follow was too short for a loaded machine's timing.
              const moved = (await viewState(page)).panned[k] !== panned[k];
              extra = moved ? 0 : extra + SLOP;
            }
          };
          await bringIntoView(help);
          await settle(page);
          const zoomed = await viewState(page);
          assert.ok(zoomed.zoom > 1.2, `magnified ${zoomed.zoom} times`);
          assert.deepEqual(zoomed.scrolled, [0, 0], 'only the visual viewport moves');
          assert.deepEqual(await fitted(page), before, 'the fit stays as it was under the zoom');
          await openHelpHint('while zoomed');
          assert.equal((await viewState(page)).zoom, zoomed.zoom, 'the box left the zoom alone');
          // The help viewer, which stands by the main window, as well: its button dragged into view.
          const helpKey = formNamed(page, 'Form1').locator('.titlebar .helpkey');
          await bringIntoView(helpKey);
          await finger.tap(helpKey, 'the title bar\'s help button while zoomed');
          const viewer = page.locator('#help-viewer');
          await viewer.waitFor({ state: 'visible' });
          const place = await placeIn(viewer);
          assert.ok(place.inView, `the help viewer opened while zoomed is not wholly in the visible part (${place.rect})`);
          await finger.tap(viewer.locator('.shut'), 'the help viewer\'s "Закрыть" while zoomed');
          await viewer.waitFor({ state: 'hidden' });

          // Pinched back together, down to the page's own size.
          for (let i = 0; i < 3 && (await viewState(page)).zoom > 1; ++i)
            await finger.pinch(middle, 300, 140);
          await settle(page);
          assert.deepEqual(await viewState(page), { scrolled: [0, 0], panned: [0, 0], zoom: 1 });
          assert.deepEqual(await fitted(page), before, 'the fit as before the zoom');
          await openHelpHint('after the zoom');
          assert.deepEqual(program.errors, []);
        } finally {
          await program.close();
        }
      });
  });

describe('a finger that lands beside a small control on a phone reaches it, once, and nothing a box covers', () => {
  test('a phone, 390 x 844', { timeout: 120_000 }, async () => {
    const browser = await launchBrowser({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const program = await startProgram({ browser });
    try {
      const { page } = program;
      const finger = touchscreen(page);
      // What the page tells the program, taken since the last look.
      await page.evaluate(() => {
        window.told = [];
        const call = Module.ccall;
        Module.ccall = (name, ...rest) => {
          window.told.push(name);
          return call(name, ...rest);
        };
      });
      const told = () => page.evaluate(() => window.told.splice(0));
      const focused = () => page.evaluate(() => document.activeElement?.dataset.name ?? document.activeElement?.className);
      const beside = async (locator, by, what) => {
        const at = await besideIn(locator, by);
        assert.ok(at, `no room ${by} pixels beside ${what}`);
        return at;
      };
      // A box holds the program's events until it is answered: under one, two frames pass.
      const tapAt = async (at, { underBox = false } = {}) => {
        await finger.tapAt(at);
        if (underBox) await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        else await settle(page);
      };
      const main = formNamed(page, 'Form1');
      const viewer = page.locator('#help-viewer');

      await tapAt(await beside(main.locator('.titlebar .helpkey'), 10, 'the help button'));
      await viewer.waitFor({ state: 'visible' });
      assert.deepEqual(await told(), ['quorvel_help'], 'the help button beside it');
      await finger.tap(viewer.locator('.shut'), 'the help viewer\'s "Закрыть"');
      await viewer.waitFor({ state: 'hidden' });
      await told();

      const menu = controlNamed(page, 'Form1', 'N13');
      await tapAt(await beside(menu, 10, '"О программе"'));
      assert.deepEqual(await told(), ['quorvel_menu'], '"О программе" beside it');
      assert.equal(await menu.getAttribute('aria-expanded'), 'true', 'its menu opened');
      await tapAt((await placeIn(menu)).at);
      assert.equal(await menu.getAttribute('aria-expanded'), 'false');

      // Under the box of "Справка" the buttons beside a tap are out of reach; its OK is not.
      const lesson = controlNamed(page, 'Form1', 'Button1');
      const besideLesson = await beside(lesson, 8, 'a button of the main window');
      await finger.tap(controlNamed(page, 'Form1', 'Button4'), '"Справка"');
      const box = messageBox(page);
      await box.waitFor({ state: 'visible' });
      await told();
      const inBox = await focused();
      await tapAt(besideLesson, { underBox: true });
      assert.deepEqual(await told(), [], 'a tap beside a button under the box');
      assert.equal(await box.isVisible(), true);
      assert.equal(await focused(), inBox, 'the box kept the keyboard');
      await tapAt(await beside(button(box, 'OK'), 8, 'the box\'s OK'), { underBox: true });
      await box.waitFor({ state: 'hidden' });
      await settle(page);

      // Between two buttons of the main window, nearer "Модели": the models window opens.
      const [upper, lower] = ['Button2', 'Button3'].map((name) => controlNamed(page, 'Form1', name));
      const [a, b] = await Promise.all([upper, lower].map((l) => l.evaluate((el) => {
        const r = el.getBoundingClientRect();
        return { x: r.x + r.width / 2, top: r.top, bottom: r.bottom };
      })));
      const gap = b.top - a.bottom;
      assert.ok(gap > 3 && gap < 16, `the buttons ${gap} pixels apart`);
      await told();
      await tapAt([a.x, a.bottom + gap / 3]);
      assert.deepEqual(await told(), ['quorvel_focused', 'quorvel_click'], 'as a direct tap: the focus, then one click');
      assert.equal(await formNamed(page, 'Form2').evaluate((w) => w.classList.contains('active')), true,
        'the nearer button, "Модели", was pressed');

      // The first lesson's price field, shown once its demand line is drawn; beside a tap it
      // takes the focus, as the keyboard that comes up with it.
      for (const name of ['N1', 'I1', 'Button11', 'Button4']) {
        await finger.tap(controlNamed(page, 'Form2', name), name);
        await settle(page);
      }
      await told();
      const field = controlNamed(page, 'Form2', 'Edit1');
      await tapAt(await beside(field, 10, 'the price field'));
      assert.equal(await focused(), 'Edit1');
      assert.deepEqual(await told(), ['quorvel_focused']);

      // Out of every control's reach a tap does what it always did: nothing for the program.
      const far = await formNamed(page, 'Form2').locator('canvas.surface').evaluate((c) => {
        const r = c.getBoundingClientRect();
        const all = [...document.querySelectorAll('button, input')].map((e) => e.getBoundingClientRect());
        const away = (q, x, y) => Math.hypot(x - Math.min(Math.max(x, q.left), q.right), y - Math.min(Math.max(y, q.top), q.bottom));
        for (let y = r.top + 2; y < Math.min(r.bottom, innerHeight - 40); y += 4)
          for (let x = r.left + 2; x < r.right; x += 4)
            if (document.elementFromPoint(x, y) === c && all.every((q) => away(q, x, y) > 20)) return [x, y];
        return null;
      });
      assert.ok(far, 'a point of the models window 20 pixels from every control');
      await tapAt(far);
      assert.deepEqual(await told(), [], 'a tap out of reach');

      // The mouse lands where it points: beside a control it does nothing.
      const other = controlNamed(page, 'Form2', 'Edit2');
      const [x, y] = await beside(other, 6, 'the quantity field');
      await page.mouse.click(x, y);
      await settle(page);
      assert.deepEqual(await told(), []);
      assert.notEqual(await focused(), 'Edit2', 'a mouse click beside a field');
      assert.deepEqual(program.errors, []);
    } finally {
      await program.close();
    }
  });
});
