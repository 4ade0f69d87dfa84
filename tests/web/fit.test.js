// The page on the screens students have: phones, tablets, small laptops. Every window the
// student works in, every box and the help viewer stand wholly in the visible part of the
// screen, and a lesson is done by taps alone, the page never panned.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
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

// Whether `locator` lies wholly in the visible part of the viewport; a window also above the
// task bar.
const wholyInView = (locator) => locator.evaluate((el) => {
  const r = el.getBoundingClientRect(), v = window.visualViewport;
  const bar = el.closest('#desktop') ? document.getElementById('taskbar').offsetHeight : 0;
  const slack = 0.5;
  return r.width > 0 && r.left >= v.offsetLeft - slack && r.top >= v.offsetTop - slack &&
    r.right <= v.offsetLeft + v.width + slack && r.bottom <= v.offsetTop + v.height - bar + slack;
});

describe('on every screen the windows, boxes and help fit and a lesson is done by taps',
  { concurrency: 2 }, () => {
    for (const screen of SCREENS)
      test(screen.name, { timeout: 90_000 }, async () => {
        const browser = await launchBrowser({
          viewport: screen.viewport,
          deviceScaleFactor: screen.ratio,
          ...(screen.touch ? { isMobile: true, hasTouch: true } : {}),
        });
        const program = await startProgram({ browser });
        try {
          const { page } = program;
          const notPanned = async (what) => {
            assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0], what);
          };
          // A control is pressed only where the student can see it: nothing scrolls to it first.
          // One that opens a box leaves its handler waiting for the answer: nothing to settle.
          const press = async (locator, what, { opensBox = false } = {}) => {
            assert.equal(await wholyInView(locator), true, `${what} is in view`);
            await (screen.touch ? locator.tap() : locator.click());
            if (opensBox) await messageBox(page).waitFor({ state: 'visible' });
            else await settle(page);
            await notPanned(what);
          };
          const inView = async (locator, what) => assert.equal(await wholyInView(locator), true, what);
          const main = windowCaptioned(page, 'Quorvel');
          const helpControl = main.locator('button.control', { hasText: 'Справка' });
          await inView(main, 'the main window');

          await press(helpControl, 'the main window\'s "Справка"', { opensBox: true });
          await inView(messageBox(page), 'the help hint');
          await press(button(messageBox(page), 'OK'), 'the hint\'s OK');

          // The help viewer, by the title bar's button where the pointer is a finger, else F1.
          const helpKey = main.locator('.titlebar .helpkey');
          assert.equal(await helpKey.isVisible(), !!screen.touch, 'a help button only for a finger');
          if (screen.touch) {
            assert.equal(await helpKey.getAttribute('aria-label'), 'Справка');
            await press(helpKey, 'the title bar\'s help button');
          } else {
            await main.focus();
            await page.keyboard.press('F1');
            await settle(page);
          }
          const viewer = page.locator('#help-viewer');
          await viewer.waitFor({ state: 'visible' });
          await inView(viewer, 'the help viewer');
          await press(viewer.locator('.shut'), 'the help viewer\'s "Закрыть"');
          assert.equal(await viewer.isVisible(), false);

          // The demand lesson up to a computed price, by taps alone.
          await press(button(main, 'Модели'), '"Модели"');
          const models = formNamed(page, 'Form2');
          await inView(models, 'the models window');
          if (screen.touch) {
            // As F1 there, the models window's help button opens nothing.
            await press(models.locator('.titlebar .helpkey'), 'the models window\'s help button');
            assert.equal(await viewer.isVisible(), false, 'no help for the models window');
          }
          const tap = (name) => press(controlNamed(page, 'Form2', name), name);
          await tap('N1');
          await tap('I1');
          await tap('Button11');
          await tap('Button4');
          await press(controlNamed(page, 'Form2', 'Button12'), 'Button12 with an empty field',
            { opensBox: true });
          await inView(messageBox(page), 'the box for an empty field');
          await press(button(messageBox(page), 'OK'), 'its OK');
          const field = controlNamed(page, 'Form2', 'Edit2');
          assert.equal(await field.getAttribute('inputmode'), 'decimal', 'a keyboard of digits');
          await press(field, 'the quantity field');
          await field.fill('85');
          await tap('Button12');
          assert.equal(await controlNamed(page, 'Form2', 'Panel8').getAttribute('aria-label'), '12,5');

          // The task bar brings the main window back; the tasks window opens in view too.
          await press(page.locator('#taskbar [data-task="Form1"]'), 'the main window\'s task');
          await inView(main, 'the main window again');
          await press(button(main, 'Задания'), '"Задания"');
          await inView(formNamed(page, 'Form3'), 'the tasks window');

          // Every surface drawn at the screen's own pixels, whatever the fit.
          const surfaces = await page.locator('canvas.surface').evaluateAll((all) => all
            .filter((c) => c.offsetWidth > 0)
            .map((c) => [c.width, c.getBoundingClientRect().width * window.devicePixelRatio]));
          for (const [pixels, onScreen] of surfaces)
            assert.ok(Math.abs(pixels - onScreen) < 1, `a canvas of ${pixels} pixels across ${onScreen}`);

          if (screen.touch && screen.viewport.width < screen.viewport.height) {
            // Turned across, the page fits again: every window shown is in view.
            await page.setViewportSize({ width: screen.viewport.height, height: screen.viewport.width });
            await settle(page);
            for (const form of ['Form1', 'Form2', 'Form3'])
              if (await formNamed(page, form).isVisible())
                await inView(formNamed(page, form), `${form} turned across`);
          }
          assert.deepEqual(program.errors, []);
        } finally {
          await program.close();
        }
      });
  });
