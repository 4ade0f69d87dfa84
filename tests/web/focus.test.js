// The focus and activation table that the desktop and the recording backend walk too
// (tests/scenarios/focus.txt), on the page: after each step the active window and the element
// with the focus are the table's.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { ROOT, answerBox, controlNamed, formNamed, messageBox, settle, startProgram } from './lib/harness.js';

const TABLE = join(ROOT, 'tests', 'scenarios', 'focus.txt');

function readTable() {
  return readFileSync(TABLE, 'utf8').split('\n').flatMap((raw, i) => {
    const words = raw.trim().split(/\s+/).filter((w) => w !== '');
    return words.length && !words[0].startsWith('#') ? [{ line: i + 1, words }] : [];
  });
}

// The active window's form and the name of the control holding the focus in it ("-": none).
async function keyboardAt(page) {
  return page.evaluate(() => {
    const active = document.querySelector('.window.active');
    const el = document.activeElement;
    const control = el && el.closest ? el.closest('[data-control]') : null;
    return {
      form: active ? active.dataset.form : '',
      control: control && active && active.contains(control) ? control.dataset.name : '-',
      onPage: !el || el === document.body,
    };
  });
}

let program;
before(async () => { program = await startProgram(); });
after(async () => { await program?.close(); });

test('every step of the focus table leaves the keyboard where the table says', async () => {
  const { page } = program;
  let answer;
  for (const { line, words } of readTable()) {
    const [verb, form, ...rest] = words;
    const at = `focus table line ${line} (${words.join(' ')})`;
    if (verb === 'answer') {
      answer = form;
      continue;
    }
    if (verb === 'expect') {
      const now = await keyboardAt(page);
      assert.equal(now.form, form, `${at}: active window`);
      assert.equal(now.control, rest[0], `${at}: focused control`);
      assert.equal(now.onPage, false, `${at}: the focus is on the page itself`);
      continue;
    }
    if (verb === 'helpshown') {
      assert.equal(await page.locator('#help-viewer').isVisible(), true, `${at}: the help viewer`);
      assert.equal(await page.evaluate(() => !!document.activeElement.closest('#help-viewer')), true,
        `${at}: the help viewer has the keyboard`);
      continue;
    }
    if (verb === 'click') await controlNamed(page, form, rest[0]).click();
    else if (verb === 'press') await page.keyboard.press('Space');
    else if (verb === 'tab') await page.keyboard.press('Tab');
    else if (verb === 'backtab') await page.keyboard.press('Shift+Tab');
    else if (verb === 'menu') for (const name of rest) await controlNamed(page, form, name).click();
    else if (verb === 'close') await formNamed(page, form).locator('.titlebar .close').first().click();
    else if (verb === 'help') await page.keyboard.press('F1');
    else if (verb === 'closehelp') await page.locator('#help-viewer .shut').click();
    else assert.fail(`${at}: no such step`);
    if (answer !== undefined) await answerBox(page, answer);
    answer = undefined;
    await settle(page);
    assert.equal(await messageBox(page).count(), 0, `${at}: a box is open that the table does not answer`);
    assert.equal((await keyboardAt(page)).onPage, false, `${at}: the focus fell to the page itself`);
  }
});
