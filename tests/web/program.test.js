// The program's main paths on the page, as a student takes them: the main window's commands and
// help, each lesson's buttons in order with what they enable, the calculators in both decimal
// separators, the shifts and their refusals, the equilibrium outcomes, the tasks sheets, and the
// start without a network after a first visit.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  answerBox,
  BUILD_QUERY,
  button,
  controlNamed,
  formNamed,
  launchBrowser,
  menuItem,
  messageBox,
  settle,
  startProgram,
  waitReady,
  windowCaptioned,
} from './lib/harness.js';
import { choose, click, demandLineFromStart, openDemandLine } from './lib/lesson.js';

// Opens a box by `open`, checks what it says and answers it.
async function expectBox(page, open, { caption, text, icon, buttons, press }) {
  await open();
  const box = messageBox(page);
  await box.waitFor({ state: 'visible' });
  assert.equal(await box.getAttribute('aria-label'), caption);
  assert.equal(await box.locator('.text').textContent(), text);
  const img = box.locator('[role=img]');
  assert.equal(await img.count() ? await img.getAttribute('aria-label') : '', icon ?? '');
  assert.deepEqual(await box.locator('.buttons button').allTextContents(), buttons);
  await answerBox(page, press);
}

const enabled = async (page, form, names) => {
  const out = {};
  for (const name of names) out[name] = await controlNamed(page, form, name).isEnabled();
  return out;
};
const caption = (page, form, name) => controlNamed(page, form, name).getAttribute('aria-label');

describe('main window', () => {
  let program;
  before(async () => {
    program = await startProgram();
  });
  after(async () => program?.close());

  test('the help hint, F1 and the exit confirmation behave as on the desktop', async () => {
    const { page } = program;
    const main = windowCaptioned(page, 'Quorvel');
    await expectBox(page, () => button(main, 'Справка').click(), {
      caption: 'Quorvel',
      text: 'Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1',
      buttons: ['OK'],
      press: 'OK',
    });
    await button(main, 'Модели').focus();
    await page.keyboard.press('F1');
    const help = page.locator('#help-viewer');
    await help.waitFor({ state: 'visible' });
    assert.match(await help.locator('pre').textContent(), /Главное окно/);
    await page.keyboard.press('Escape');
    await help.waitFor({ state: 'hidden' });

    // F1 in the open About drop-down: the help's contents, and the drop-down closes under it;
    // after the viewer the main window has the keyboard again.
    const about = controlNamed(page, 'Form1', 'N13');
    await about.click();
    const dropDown = main.getByRole('menu');
    await dropDown.waitFor({ state: 'visible' });
    await page.keyboard.press('F1');
    await help.waitFor({ state: 'visible' });
    assert.equal(await dropDown.isVisible(), false, 'the drop-down closed when the help opened');
    await page.keyboard.press('Escape');
    await help.waitFor({ state: 'hidden' });
    await settle(page);
    assert.equal(await page.evaluate(() => document.activeElement.closest('[data-form]')?.dataset.form),
      'Form1');

    const exit = {
      caption: 'Confirm',
      text: 'Вы действительно хотите закончить работу?',
      icon: 'question',
      buttons: ['Yes', 'No'],
    };
    await expectBox(page, () => button(main, 'Выход').click(), { ...exit, press: 'No' });
    assert.equal(await main.isVisible(), true);
    await expectBox(page, () => button(main, 'Выход').click(), { ...exit, press: 'Yes' });
    await page.waitForFunction(() => window.quorvel.ended === true);
    assert.equal(await main.isVisible(), false);
    assert.match(await page.locator('#ended').textContent(), /Начать снова/);
    assert.deepEqual(program.errors, []);
  });
});

describe('models window', () => {
  let program;
  before(async () => {
    program = await startProgram();
    await button(windowCaptioned(program.page, 'Quorvel'), 'Модели').click();
    await settle(program.page);
  });
  after(async () => program?.close());

  test('the demand lesson enables its controls step by step', async () => {
    const { page } = program;
    await choose(page, 'Form2', 'N1', 'I1');
    const names = ['Button3', 'Button4', 'Button5', 'Button9', 'Button10', 'Button12', 'Edit1'];
    await click(page, 'Form2', 'Button11');
    const afterGrid = await enabled(page, 'Form2', names);
    assert.equal(afterGrid.Button4, true);
    await click(page, 'Form2', 'Button4');
    assert.deepEqual(await enabled(page, 'Form2', names), {
      ...afterGrid,
      Button3: true, Button5: true, Button12: true, Edit1: true,
      Button9: false, Button10: false,
    });
  });

  test('the calculators read and write the Russian page\'s comma, and refuse a point', async () => {
    const { page } = program;
    await openDemandLine(page);
    const edit = controlNamed(page, 'Form2', 'Edit1');
    await edit.fill('12,5');
    await click(page, 'Form2', 'Button3');
    assert.equal(await caption(page, 'Form2', 'Panel2'), '85');
    await controlNamed(page, 'Form2', 'Edit2').fill('85');
    await click(page, 'Form2', 'Button12');
    assert.equal(await caption(page, 'Form2', 'Panel8'), '12,5');
    await edit.fill('12.5');
    await expectBox(page, () => controlNamed(page, 'Form2', 'Button3').click(), {
      caption: 'Quorvel',
      text: "'12.5' is not a valid floating point value.",
      icon: 'stop',
      buttons: ['OK'],
      press: 'OK',
    });
    assert.equal(await caption(page, 'Form2', 'Panel2'), '85', 'the result stays');
    await edit.fill('');
    await expectBox(page, () => controlNamed(page, 'Form2', 'Button3').click(), {
      caption: 'Quorvel', text: '     Введите цену!     ', buttons: ['OK'], press: 'OK',
    });
  });

  test('a megabyte in the price field ends in its answer or a box that quotes its start', async () => {
    const { page } = program;
    await openDemandLine(page);
    const edit = controlNamed(page, 'Form2', 'Edit1');
    await edit.fill('0'.repeat(1 << 20));
    await click(page, 'Form2', 'Button3');
    assert.equal(await caption(page, 'Form2', 'Panel2'), '110');
    await edit.fill('a'.repeat(1 << 20));
    await controlNamed(page, 'Form2', 'Button3').click();
    const box = messageBox(page);
    await box.waitFor({ state: 'visible' });
    assert.equal(await box.locator('.text').textContent(),
      `'${'a'.repeat(200)}\u2026' is not a valid floating point value.`);
    const shown = await box.boundingBox();
    const view = page.viewportSize();
    assert.ok(shown.x >= 0 && shown.y >= 0 && shown.x + shown.width <= view.width &&
      shown.y + shown.height <= view.height, `the box ${JSON.stringify(shown)} fits the page`);
    await answerBox(page, 'OK');
    assert.equal(await edit.inputValue().then((v) => v.length), 1 << 20, 'the entry stays whole');
    await edit.fill('');
  });

  test('a long bad entry gives a box no wider than half the viewport plus its frame', async () => {
    const { page } = program;
    await openDemandLine(page);
    const edit = controlNamed(page, 'Form2', 'Edit1');
    await edit.fill('x'.repeat(150));
    await controlNamed(page, 'Form2', 'Button3').click();
    const box = messageBox(page);
    await box.waitFor({ state: 'visible' });
    const text = await box.locator('.text').boundingBox();
    const shown = await box.boundingBox();
    const half = page.viewportSize().width / 2;
    assert.ok(text.width <= half, `the text is ${text.width} px wide, half the viewport ${half}`);
    // The frame: the icon, its gap and the margins, as on the desktop.
    assert.ok(shown.width <= half + 32 + 12 + 2 * 12 + 8, `the box is ${shown.width} px wide`);
    assert.ok((await box.locator('.text').textContent()).startsWith(`'${'x'.repeat(150)}'`));
    await answerBox(page, 'OK');
    await edit.fill('');
  });

  test('the supply lesson enables its controls and its calculators answer', async () => {
    const { page } = program;
    await choose(page, 'Form2', 'N1', 'N21');
    await click(page, 'Form2', 'Button22');
    await click(page, 'Form2', 'Button13');
    assert.deepEqual(await enabled(page, 'Form2', ['Button14', 'Button15', 'Button16', 'Button17',
                                                   'Button18', 'Button19', 'Button20', 'Button21']),
                     {Button14: true, Button15: true, Button16: false, Button17: false,
                      Button18: true, Button19: true, Button20: true, Button21: true});
    await controlNamed(page, 'Form2', 'Edit1').fill('20');
    await click(page, 'Form2', 'Button20');
    assert.equal(await caption(page, 'Form2', 'Panel2'), '30');
    await controlNamed(page, 'Form2', 'Edit2').fill('35');
    await click(page, 'Form2', 'Button21');
    assert.equal(await caption(page, 'Form2', 'Panel8'), '22,5');
    await controlNamed(page, 'Form2', 'Edit2').fill('');
    await expectBox(page, () => controlNamed(page, 'Form2', 'Button21').click(), {
      caption: 'Quorvel', text: '  Введите величину предложения!     ', buttons: ['OK'], press: 'OK',
    });
  });

  test('the keyboard reaches the menu with Alt and moves along the tab order with Tab', async () => {
    const { page } = program;
    const models = formNamed(page, 'Form2');
    await controlNamed(page, 'Form2', 'Button1').focus();
    await page.keyboard.press('Alt');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'N1');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'N5');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'Button1');
    // Tab goes on to the next focusable control that shows and wraps around within the window.
    const seen = [];
    for (let i = 0; i < 40; ++i) {
      await page.keyboard.press('Tab');
      const name = await page.evaluate(() => document.activeElement.dataset.name);
      if (name === 'Button1')
        break;
      seen.push(name);
    }
    assert.ok(seen.length > 0 && seen.every((n) => n), seen.join(' '));
    assert.equal(await models.locator(':focus').count(), 1);
  });

  test('the equilibrium lesson names each outcome and refuses a second shift of a curve', async () => {
    const { page } = program;
    await choose(page, 'Form2', 'N1', 'N31');
    for (const b of ['Button23', 'Button24', 'Button25'])
      await click(page, 'Form2', b);
    await click(page, 'Form2', 'Button7');
    assert.equal(await caption(page, 'Form2', 'Panel10'),
                 'Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)');
    await expectBox(page, () => controlNamed(page, 'Form2', 'Button8').click(), {
      caption: 'Quorvel',
      text: 'Выберите ПРЕДЛОЖЕНИЕ ВЫРОСЛО или ПРЕДЛОЖЕНИЕ УМЕНЬШИЛОСЬ!',
      buttons: ['OK'],
      press: 'OK',
    });
    await click(page, 'Form2', 'Button14');
    assert.equal(await caption(page, 'Form2', 'Panel10'),
                 'Равновесная цена не изменилась, кол-во товара увеличилось (до 70 шт.)');
  });
});

describe('tasks window', () => {
  let program;
  before(async () => {
    program = await startProgram();
    await button(windowCaptioned(program.page, 'Quorvel'), 'Задания').click();
    await settle(program.page);
  });
  after(async () => program?.close());

  test('each section shows its sheet as text a screen reader can read', async () => {
    const { page } = program;
    const tasks = formNamed(page, 'Form3');
    for (const [item, first] of [['I1', 'Раздел I'], ['II1', 'Раздел II'], ['III1', 'Раздел III']]) {
      await choose(page, 'Form3', 'N1', item);
      const texts = await tasks.locator('.painted:not([hidden])').evaluateAll(
        (els) => els.map((e) => e.getAttribute('aria-label') ?? ''));
      // A sheet's text may open with its own line break.
      assert.ok(texts.some((t) => t.trimStart().startsWith(first)), `${item}: ${texts.join(' | ')}`);
    }
    assert.equal(await menuItem(tasks, 'Выход').isVisible(), true);
  });
});

describe('offline', () => {
  test('after one visit the page opens with the network gone, its worker keeping only the build it runs', async () => {
    const program = await startProgram();
    try {
      const { page, server } = program;
      await page.evaluate(() => navigator.serviceWorker.ready);
      // The worker keeps its files once it is active; wait until it controls a fresh load.
      await page.reload();
      await waitReady(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const build = BUILD_QUERY ? 'quorvel-asyncify' : 'quorvel';
      assert.equal(await page.evaluate(() => window.quorvelBuild), build);
      const kept = await page.evaluate(async () => {
        const names = [];
        for (const name of await caches.keys())
          for (const request of await (await caches.open(name)).keys())
            names.push(new URL(request.url).pathname.slice(1));
        return names.filter((n) => /^quorvel.*\.(js|wasm)$/.test(n)).sort();
      });
      assert.deepEqual(kept, [build + '.js', build + '.wasm']);
      server.offline = true;
      await program.context.setOffline(true);
      await page.reload();
      await waitReady(page);
      assert.equal(await windowCaptioned(page, 'Quorvel').isVisible(), true);
    } finally {
      await program.close();
    }
  });
});

describe('an English page', () => {
  test('reads and writes the point', async () => {
    const browser = await launchBrowser({ locale: 'en-US' });
    const program = await startProgram({ browser });
    try {
      const { page } = program;
      await demandLineFromStart(page);
      await controlNamed(page, 'Form2', 'Edit2').fill('85');
      await click(page, 'Form2', 'Button12');
      assert.equal(await caption(page, 'Form2', 'Panel8'), '12.5');
    } finally {
      await program.close();
    }
  });
});
