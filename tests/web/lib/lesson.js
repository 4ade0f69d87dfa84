// Steps a student takes in the models window, shared by the tests that start from them.
import { button, controlNamed, settle, windowCaptioned } from './harness.js';

// Clicks a control of `form` and waits until the program has handled it.
export async function click(page, form, name) {
  await controlNamed(page, form, name).click();
  await settle(page);
}

// Opens `menu` of `form` and chooses `item` in it.
export async function choose(page, form, menu, item) {
  await controlNamed(page, form, menu).click();
  await controlNamed(page, form, item).click();
  await settle(page);
}

// The demand lesson with its grid and line drawn: the calculators are ready.
export async function openDemandLine(page) {
  await choose(page, 'Form2', 'N1', 'I1');
  await click(page, 'Form2', 'Button11');
  await click(page, 'Form2', 'Button4');
}

// From the main window: the models window, then the demand lesson's line.
export async function demandLineFromStart(page) {
  await button(windowCaptioned(page, 'Quorvel'), 'Модели').click();
  await openDemandLine(page);
}
