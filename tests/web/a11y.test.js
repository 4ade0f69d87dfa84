// The page for a screen reader and the keyboard alone: axe-core finds nothing at the main states
// but the Parts' own colours; the chart is a graphic described by what is drawn; the answers are
// polite live regions read after their field and button; the fields are named by their caption
// panels; the title names what is active; the boxes' English is marked; and every lesson and
// sheet can be done with keys alone.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { controlNamed, formNamed, messageBox, settle, startProgram } from './lib/harness.js';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The Parts' own colours, which stay as they are: "Спрос вырос" in clRed on the button face. (The
// main window's prompt in black on clTeal is painted on the canvas under transparent text, which
// axe cannot measure.)
const PART_COLOURS = new Set(['Form2 Button7']);

// What axe finds at this state, as "rule: form control" or "rule: selector", less the Parts'
// own colours.
async function violations(page) {
  await page.evaluate(AXE);
  const found = await page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
    return violations.flatMap((v) => v.nodes.map((n) => {
      const el = document.querySelector(n.target[0]);
      const form = el?.closest('[data-form]')?.dataset.form;
      return { rule: v.id, where: form && el.dataset.name ? `${form} ${el.dataset.name}` : n.target.join(' ') };
    }));
  });
  return found.filter((v) => !(v.rule === 'color-contrast' && PART_COLOURS.has(v.where)))
    .map((v) => `${v.rule}: ${v.where}`);
}

async function expectClean(page, state) {
  assert.deepEqual(await violations(page), [], `axe at ${state}`);
}

const focused = (page) => page.evaluate(() => {
  const el = document.activeElement;
  return `${el.closest('[data-form]')?.dataset.form ?? ''} ${el.dataset.name ?? el.className}`;
});

// Tab until control `name` of `form` has the keyboard.
async function tabTo(page, form, name) {
  const seen = [];
  for (let i = 0; i < 40; ++i) {
    const now = await focused(page);
    if (now === `${form} ${name}`) return;
    seen.push(now);
    await page.keyboard.press('Tab');
    await settle(page);
  }
  assert.fail(`Tab never reached ${form} ${name}: ${seen.join(', ')}`);
}

// `opensBox`: the handler waits on a box, so the program is not idle until it is answered.
async function press(page, form, name, { opensBox = false } = {}) {
  await tabTo(page, form, name);
  await page.keyboard.press('Space');
  if (!opensBox) await settle(page);
}

// The field's text is selected when Tab brings the keyboard to it: typing replaces it.
async function type(page, form, name, text) {
  await tabTo(page, form, name);
  await page.keyboard.type(text);
  await settle(page);
}

// Alt into the menu bar, the arrows to `menu` and along its drop-down to `item`, Enter.
async function choose(page, form, menu, item) {
  await page.keyboard.press('Alt');
  for (let i = 0; i < 5 && (await focused(page)) !== `${form} ${menu}`; ++i)
    await page.keyboard.press('ArrowRight');
  assert.equal(await focused(page), `${form} ${menu}`);
  await page.keyboard.press('Enter');
  await settle(page);
  for (let i = 0; i < 6 && (await focused(page)) !== `${form} ${item}`; ++i)
    await page.keyboard.press('ArrowDown');
  assert.equal(await focused(page), `${form} ${item}`);
  await page.keyboard.press('Enter');
  await settle(page);
}

// What the models window's chart says it shows now.
const chartText = (page) => formNamed(page, 'Form2').locator('canvas.surface').evaluate((c) => {
  const id = c.getAttribute('aria-describedby');
  return `${c.getAttribute('role')} ${c.getAttribute('aria-label')}: ${id ? document.getElementById(id).textContent : ''}`;
});

// The names and roles of the window's accessible tree in reading order, as Chromium gives it.
async function readingOrder(page, caption) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const out = [];
  const walk = (n) => {
    if (!n) return;
    const role = n.role?.value, name = n.name?.value ?? '';
    if (!n.ignored && name && role !== 'StaticText' && role !== 'InlineTextBox')
      out.push({ role, name, live: n.properties?.find((p) => p.name === 'live')?.value.value ?? '' });
    for (const c of n.childIds ?? []) walk(byId.get(c));
  };
  walk(nodes.find((n) => n.role?.value === 'dialog' && n.name?.value === caption));
  return out;
}

// Opens the box that `open` brings, checks it and the page's title, runs axe on it, and answers.
async function checkBox(page, open, { title, lang, answer }) {
  await open();
  const box = messageBox(page);
  await box.waitFor({ state: 'visible' });
  assert.equal(await page.title(), title);
  assert.deepEqual(await box.evaluate((b) => ({
    box: b.lang || 'ru',
    text: b.querySelector('.text').lang,
    buttons: [...b.querySelectorAll('.buttons button')].map((x) => x.lang),
    icon: b.querySelector('[role=img]')?.lang ?? '',
    ...(b.querySelector('.text [lang]') && {
      typed: `${b.querySelector('.text [lang]').lang} ${b.querySelector('.text [lang]').textContent}`,
    }),
  })), lang);
  await expectClean(page, `the box "${title}"`);
  await page.keyboard.press(answer);
  await box.waitFor({ state: 'hidden' });
  await settle(page);
}

describe('the page by keys alone, read by a screen reader', () => {
  let program;
  before(async () => {
    program = await startProgram();
  });
  after(async () => program?.close());

  test('the main window, its boxes and the help viewer', async () => {
    const { page } = program;
    assert.equal(await page.title(), 'Quorvel');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ru');
    await expectClean(page, 'the main window');
    await checkBox(page, () => press(page, 'Form1', 'Button4', { opensBox: true }), {
      title: 'Quorvel', lang: { box: 'ru', text: 'ru', buttons: ['en'], icon: '' }, answer: 'Enter',
    });
    await checkBox(page, () => press(page, 'Form1', 'Button1', { opensBox: true }), {
      title: 'Confirm — Quorvel',
      lang: { box: 'en', text: 'ru', buttons: ['en', 'en'], icon: 'en' },
      answer: 'Escape',
    });
    assert.equal(await focused(page), 'Form1 Button1', 'the keyboard is back on the button');

    // The viewer holds the keyboard: Tab goes round its own parts, Escape closes it from either.
    await page.keyboard.press('F1');
    const help = page.locator('#help-viewer');
    await help.waitFor({ state: 'visible' });
    assert.match(await page.title(), / — Quorvel$/);
    assert.notEqual(await page.title(), 'Quorvel');
    await expectClean(page, 'the help viewer');
    const inHelp = () => page.evaluate(() => !!document.activeElement.closest('#help-viewer'));
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Tab');
      assert.equal(await inHelp(), true, `Tab ${i + 1} stays in the viewer`);
    }
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Escape');
    await help.waitFor({ state: 'hidden' });
    await settle(page);
    assert.equal(await page.title(), 'Quorvel');
    assert.equal(await focused(page), 'Form1 Button1');
  });

  test('the demand lesson: the chart in words, labelled fields, answers announced after them', async () => {
    const { page } = program;
    await press(page, 'Form1', 'Button2');
    assert.equal(await page.title(), 'Модели — Quorvel');
    assert.equal(await formNamed(page, 'Form2').locator('[data-name=Image1]').getAttribute('aria-hidden'), 'true');
    await expectClean(page, 'the models window');
    await choose(page, 'Form2', 'N1', 'I1');
    await press(page, 'Form2', 'Button11');
    assert.match(await chartText(page), /^img График: Сетка: /);
    await press(page, 'Form2', 'Button4');
    await type(page, 'Form2', 'Edit1', '20');
    await press(page, 'Form2', 'Button3');
    await type(page, 'Form2', 'Edit2', '85');
    await press(page, 'Form2', 'Button12');

    const tree = await readingOrder(page, 'Модели');
    const at = (role, name) => tree.findIndex((n) => n.role === role && n.name === name);
    // Named by the caption panel; the typed number is the field's value, not its name.
    const price = at('textbox', 'Величина спроса при цене');
    assert.ok(price >= 0, JSON.stringify(tree));
    assert.equal(await page.getByRole('textbox', { name: 'Величина спроса при цене' }).inputValue(), '20');
    assert.equal(at('textbox', '20'), -1);
    // Each answer a polite live region, read after its field and its button.
    for (const [field, answer] of [['Величина спроса при цене', '70'], ['Цена при величине спроса', '12,5']]) {
      const f = at('textbox', field);
      const a = tree.findIndex((n) => n.name === answer);
      const b = tree.slice(f, a).findIndex((n) => n.role === 'button' && n.name === 'составляет');
      assert.ok(f >= 0 && a > f && b > 0, `${field} … составляет … ${answer}: ${JSON.stringify(tree)}`);
      assert.equal(tree[a].live, 'polite');
    }
    assert.equal(await controlNamed(page, 'Form2', 'Label2').getAttribute('aria-live'), 'polite');

    // A number the program cannot read: the error box, its English marked, the quote included.
    await type(page, 'Form2', 'Edit1', 'абв');
    await checkBox(page, () => press(page, 'Form2', 'Button3', { opensBox: true }), {
      title: 'Quorvel', lang: { box: 'ru', text: 'en', buttons: ['en'], icon: 'en', typed: "ru 'абв'" },
      answer: 'Enter',
    });

    // The chart's words follow each handler: a shift adds its line, a reset takes them all.
    await press(page, 'Form2', 'Button5');
    await press(page, 'Form2', 'Button6');
    const before = await chartText(page);
    await press(page, 'Form2', 'Button7');
    const shifted = await chartText(page);
    assert.notEqual(shifted, before);
    assert.match(shifted, /Спрос вырос, сдвинутый спрос: красная пунктирная линия от 50 руб\. и 28,75 шт\./);
    await press(page, 'Form2', 'Button8');
    await expectClean(page, 'the demand lesson with its answers and shifts');
    await press(page, 'Form2', 'Button2');
    assert.equal(await chartText(page), 'img График: ');
    for (const b of ['Button11', 'Button9', 'Button10'])
      await press(page, 'Form2', b);
    assert.match(await chartText(page), /Неэластичный спрос: /);
    await expectClean(page, 'the demand lesson after its last button');
  });

  test('the supply and equilibrium lessons by keys, an outcome announced', async () => {
    const { page } = program;
    await choose(page, 'Form2', 'N1', 'N21');
    for (const b of ['Button22', 'Button13'])
      await press(page, 'Form2', b);
    await type(page, 'Form2', 'Edit1', '20');
    await press(page, 'Form2', 'Button20');
    assert.equal(await controlNamed(page, 'Form2', 'Panel2').textContent(), '30');
    await type(page, 'Form2', 'Edit2', '30');
    await press(page, 'Form2', 'Button21');
    for (const b of ['Button18', 'Button19', 'Button14', 'Button15'])
      await press(page, 'Form2', b);
    await expectClean(page, 'the supply lesson with its answers and shifts');
    for (const b of ['Button2', 'Button22', 'Button16', 'Button17'])
      await press(page, 'Form2', b);
    assert.match(await chartText(page), /Неэластичное предложение: /);
    await expectClean(page, 'the supply lesson after its last button');

    await choose(page, 'Form2', 'N1', 'N31');
    for (const b of ['Button23', 'Button24', 'Button25', 'Button7'])
      await press(page, 'Form2', b);
    const outcome = controlNamed(page, 'Form2', 'Panel10');
    assert.equal(await outcome.getAttribute('aria-live'), 'polite');
    assert.match(await outcome.textContent(), /^Равновесная цена увеличилась/);
    await checkBox(page, () => press(page, 'Form2', 'Button8', { opensBox: true }), {
      title: 'Quorvel', lang: { box: 'ru', text: 'ru', buttons: ['en'], icon: '' }, answer: 'Escape',
    });
    const before = await chartText(page);
    await press(page, 'Form2', 'Button15');
    assert.notEqual(await chartText(page), before);
    await expectClean(page, 'the equilibrium lesson after its last button');
  });

  test('keys move between the windows and through the task bar; the three sheets by keys', async () => {
    const { page } = program;
    const title = () => page.title();
    await page.keyboard.press('Control+F6');
    await settle(page);
    assert.equal(await title(), 'Quorvel');
    assert.match(await focused(page), /^Form1 /);
    await press(page, 'Form1', 'Button3');
    assert.equal(await title(), 'Задания — Quorvel');
    await expectClean(page, 'the tasks window');

    // F6 into the task bar, the arrows along it, Enter raises; Escape goes back.
    await page.keyboard.press('F6');
    const task = () => page.evaluate(() => document.activeElement.closest('#taskbar') &&
      document.activeElement.dataset.task);
    assert.equal(await task(), 'Form3');
    await page.keyboard.press('Home');
    assert.equal(await task(), 'Form1');
    await page.keyboard.press('Enter');
    await settle(page);
    assert.equal(await title(), 'Quorvel');
    await page.keyboard.press('F6');
    await page.keyboard.press('Escape');
    await settle(page);
    assert.match(await focused(page), /^Form1 /);
    await page.keyboard.press('Alt+F6');
    await settle(page);
    assert.equal(await title(), 'Задания — Quorvel');
    await page.keyboard.press('Control+Shift+F6');
    await settle(page);
    assert.equal(await title(), 'Quorvel');
    await page.keyboard.press('Control+Shift+F6');
    await settle(page);
    assert.equal(await title(), 'Задания — Quorvel');

    // A sheet may open with its own line break.
    const sheet = async (first) => {
      const texts = await formNamed(page, 'Form3').locator('.painted:not([hidden])').allTextContents();
      assert.ok(texts.some((t) => t.trimStart().startsWith(first)), `${first}: ${texts.join(' | ')}`);
    };
    await choose(page, 'Form3', 'N1', 'I1');
    await sheet('Раздел I');
    await expectClean(page, 'a sheet');
    await choose(page, 'Form3', 'N1', 'II1');
    await sheet('Раздел II');
    await choose(page, 'Form3', 'N1', 'III1');
    await sheet('Раздел III');
    assert.deepEqual(program.errors, []);
  });

  test('under forced colours the text over painted surfaces stays transparent', async () => {
    const { page } = program;
    await page.emulateMedia({ forcedColors: 'active' });
    try {
      const colours = await page.evaluate(() => ({
        painted: getComputedStyle(document.querySelector('[data-form=Form1] .painted')).color,
        panel: getComputedStyle(document.querySelector('.face .text')).color,
        active: getComputedStyle(document.querySelector('.window.active .titlebar')).backgroundColor,
        button: getComputedStyle(document.querySelector('[data-form=Form2] [data-name=Button7]')).color,
      }));
      assert.equal(colours.painted, 'rgba(0, 0, 0, 0)');
      assert.equal(colours.panel, 'rgba(0, 0, 0, 0)');
      // The active caption and the buttons take the system's colours, not the page's.
      assert.notEqual(colours.active, 'rgb(10, 36, 106)');
      assert.notEqual(colours.button, 'rgb(255, 0, 0)');
    } finally {
      await page.emulateMedia({ forcedColors: 'none' });
    }
  });
});
