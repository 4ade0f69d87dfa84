// The steps file that dump_surfaces carries out on the desktop, read the same way here.
import { readFileSync } from 'node:fs';
import { dragFrameTo, scrollTo } from './frames.js';
import { answerBox, controlNamed, messageBox, settle } from './harness.js';

// [{ line, verb, words, text }]; `text` is what follows the third word (for `type`).
export const readSteps = (path) => parseSteps(readFileSync(path, 'utf8'));

export function parseSteps(lines) {
  const steps = [];
  lines
    .split('\n')
    .forEach((raw, i) => {
      if (raw === '' || raw.startsWith('#')) return;
      const words = raw.split(' ').filter((w) => w !== '');
      const third = raw.match(/^\s*\S+\s+\S+\s+\S+ ?/);
      steps.push({ line: i + 1, verb: words[0], words, text: third ? raw.slice(third[0].length) : '' });
    });
  return steps;
}

// Carries out one step that is not a dump on the page. `answer` is the pending answer for the
// boxes of this step, or undefined when none may open.
export async function runStep(page, step, answer) {
  try {
    await carryOut(page, step, answer);
  } catch (e) {
    e.message = `steps line ${step.line} (${step.words.join(' ')}): ${e.message}`;
    throw e;
  }
}

async function carryOut(page, step, answer) {
  const [verb, form, ...rest] = step.words;
  if (verb === 'click') {
    // Another window may cover the control: focus first brings its window to the front, as
    // tabbing to it would.
    const control = controlNamed(page, form, rest[0]);
    await control.focus();
    await control.click();
  } else if (verb === 'menu') {
    for (const name of rest) await controlNamed(page, form, name).click();
  } else if (verb === 'resize') {
    // The frame around the host: the classic border, caption and menu bar.
    const [w, h] = rest.map(Number);
    await dragFrameTo(page, form, w + 8, h + 8 + 17 + 19);
  } else if (verb === 'scroll') {
    const [x, y] = rest.map(Number);
    await scrollTo(page, form, 'h', x);
    await scrollTo(page, form, 'v', y);
  } else if (verb === 'type') {
    await controlNamed(page, form, rest[0]).fill(step.text);
  } else {
    throw new Error(`unknown step ${verb}`);
  }
  if (answer !== undefined) await answerBox(page, answer);
  await settle(page);
  const open = await messageBox(page).count();
  if (open !== 0) throw new Error('a box is open that the steps do not answer');
}
