// For the same steps, each form's surface on the page equals, pixel for pixel, the one the
// desktop build draws offscreen in the same run.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { FAILURES, STEPS, difference, dumpDesktopSurfaces } from './lib/desktop.js';
import { readSurface, settle, startProgram } from './lib/harness.js';
import { decodePng, encodePng } from './lib/png.js';
import { readSteps, runStep } from './lib/steps.js';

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
  let answer;
  for (const step of readSteps(STEPS)) {
    if (step.verb === 'answer') {
      answer = step.words[1];
      continue;
    }
    if (step.verb !== 'dump') {
      await runStep(page, step, answer);
      answer = undefined;
      continue;
    }
    const [, name, form] = step.words;
    await t.test(`${name} (${form})`, async () => {
      await settle(page);
      const want = decodePng(readFileSync(join(desktop, `${name}.png`)));
      const got = await readSurface(page, form);
      const diff = difference(want, got);
      if (diff) {
        mkdirSync(FAILURES, { recursive: true });
        writeFileSync(join(FAILURES, `${name}.page.png`), encodePng(got));
        writeFileSync(join(FAILURES, `${name}.desktop.png`), encodePng(want));
      }
      assert.equal(diff, '', `${name}: ${diff} (both saved in ${FAILURES})`);
    });
  }
  assert.deepEqual(program.errors, []);
});
