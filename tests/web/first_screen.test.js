// The main window's first screen, which index.html shows before the program's module has arrived:
// the same pixels as the program's own, and what the user does to it meanwhile happens once.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import {
  answerBox, button, messageBox, ROOT, settle, startProgram, waitReady, windowCaptioned,
} from './lib/harness.js';
import { decodePng, encodePng } from './lib/png.js';

const FAILURES = resolve(process.env.QUORVEL_SURFACE_FAILURES ?? join(ROOT, 'build', 'web-surface-failures'));

// The page with its .wasm held back until release() is called.
async function startHeld() {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const program = await startProgram({
    ready: false,
    answer: (path) => (path.endsWith('.wasm') ? held.then(() => undefined) : undefined),
  });
  return { ...program, release };
}

// What the viewport shows once the fonts are in and two frames have passed.
async function shown(page) {
  await page.evaluate(async () => {
    await document.fonts.ready;
    for (let i = 0; i < 2; ++i) await new Promise((r) => requestAnimationFrame(r));
  });
  return decodePng(await page.screenshot());
}

test('the first screen is pixel for pixel what the program shows when it takes over', async () => {
  const program = await startHeld();
  try {
    const { page } = program;
    const main = windowCaptioned(page, 'Quorvel');
    await main.waitFor({ state: 'visible' });
    assert.equal(await page.evaluate(() => !!window.quorvelTakenOver), false, 'the program is not running yet');
    const before = await shown(page);
    program.release();
    await waitReady(page);
    await settle(page);
    assert.equal(await page.locator('[data-first-screen]').count(), 0);
    const after = await shown(page);
    assert.deepEqual([after.width, after.height], [before.width, before.height]);
    let differing = 0;
    const box = [Infinity, Infinity, -1, -1];
    for (let i = 0; i < before.rgba.length; i += 4) {
      if (before.rgba.readUInt32BE(i) === after.rgba.readUInt32BE(i)) continue;
      ++differing;
      const x = (i / 4) % before.width, y = Math.floor(i / 4 / before.width);
      box.splice(0, 4, Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y));
    }
    if (differing) {
      mkdirSync(FAILURES, { recursive: true });
      writeFileSync(join(FAILURES, 'first-screen-before.png'), encodePng(before));
      writeFileSync(join(FAILURES, 'first-screen-after.png'), encodePng(after));
    }
    assert.equal(differing, 0, `pixels that differ between the first screen and the program's, within ` +
      `${box.join(', ')} (both in ${FAILURES})`);
    assert.deepEqual(program.errors, []);
  } finally {
    await program.close();
  }
});

// What the user does before the program runs, and what shows once it has, once.
const EARLY = [
  ['a click on a main-window button', (page) => button(windowCaptioned(page, 'Quorvel'), 'Справка').click(),
   async (page) => {
     await answerBox(page, 'OK');
     await settle(page);
     assert.equal(await messageBox(page).count(), 0, 'one box for one click');
   }],
  ['F1', (page) => page.keyboard.press('F1'),
   async (page) => {
     await page.locator('#help-viewer').waitFor({ state: 'visible' });
     await settle(page);
     assert.equal(await page.locator('#help-viewer').count(), 1);
   }],
];

for (const [what, act, check] of EARLY) {
  test(`${what} before the program runs acts once, when it does`, async () => {
    const program = await startHeld();
    try {
      const { page } = program;
      await windowCaptioned(page, 'Quorvel').waitFor({ state: 'visible' });
      await act(page);
      await page.evaluate(() => new Promise((r) => setTimeout(r, 200)));
      assert.equal(await page.evaluate(() => !!window.quorvelTakenOver), false, 'the program is not running yet');
      assert.equal(await messageBox(page).count(), 0);
      program.release();
      await waitReady(page);
      await check(page);
      assert.deepEqual(program.errors, []);
    } finally {
      await program.close();
    }
  });
}
