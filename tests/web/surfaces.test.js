// For the same steps, each form's surface on the page equals, pixel for pixel, the one the
// desktop build draws offscreen in the same run.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { assertLikeDesktop, dumpDesktopSurfaces, followSteps } from './lib/desktop.js';
import { readSurface, settle, startProgram } from './lib/harness.js';
import { runStep } from './lib/steps.js';

let desktop;
let program;
before(async () => {
  desktop = dumpDesktopSurfaces();
  program = await startProgram();
});
after(async () => {
  await program?.close();
  if (desktop) rmSync(desktop, { recursive: true, force: true });
});

test('every dumped surface of the steps equals the page canvas', async (t) => {
  const { page } = program;
  await followSteps((step, answer) => runStep(page, step, answer), (name, form) =>
    t.test(`${name} (${form})`, async () => {
      await settle(page);
      assertLikeDesktop(desktop, name, await readSurface(page, form));
    }));
  assert.deepEqual(program.errors, []);
});
