// The page opens on the main window, as the desktop program does.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { button, startProgram, windowCaptioned } from './lib/harness.js';

let program;
before(async () => {
  program = await startProgram();
});
after(async () => {
  await program?.close();
});

test('the main window opens with its four buttons and nothing else', async () => {
  const { page } = program;
  const main = windowCaptioned(page, 'Quorvel');
  await main.waitFor({ state: 'visible' });
  for (const caption of ['Выход', 'Модели', 'Задания', 'Справка'])
    assert.equal(await button(main, caption).isVisible(), true, caption);
  assert.equal(await page.getByRole('dialog', { name: 'Модели', exact: true }).isVisible(), false);
  assert.equal(await page.getByRole('alertdialog').count(), 0);
  assert.deepEqual(program.errors, []);
});
