// For the same steps, each form's surface on the page equals, pixel for pixel, the one the
// desktop build draws offscreen in the same run.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { ROOT, readSurface, settle, startProgram } from './lib/harness.js';
import { decodePng, encodePng } from './lib/png.js';
import { readSteps, runStep } from './lib/steps.js';

const HERE = dirname(fileURLToPath(import.meta.url));
const STEPS = process.env.QUORVEL_STEPS ?? join(HERE, 'steps.txt');
const DUMPER =
  process.env.QUORVEL_DUMP_SURFACES ?? join(ROOT, 'build', 'default', 'tests', 'web', 'dump_surfaces');
// Where a differing pair is left for looking at.
const FAILURES = process.env.QUORVEL_SURFACE_FAILURES ?? join(ROOT, 'build', 'web-surface-failures');

let desktop;
let program;
before(async () => {
  if (!existsSync(DUMPER)) throw new Error(`${DUMPER} is missing: build the desktop build first (make build)`);
  desktop = mkdtempSync(join(tmpdir(), 'quorvel-surfaces-'));
  try {
    execFileSync(DUMPER, [STEPS, desktop], {
      env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'C.UTF-8' },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
  } catch (e) {
    // Qt's own lines about the offscreen platform are left out.
    const said = String(e.stderr ?? '').split('\n').filter((l) => l.startsWith(STEPS));
    throw new Error(`the desktop dumper failed: ${said.join('; ') || e.message}`);
  }
  program = await startProgram();
});
after(async () => {
  await program?.close();
  if (desktop) rmSync(desktop, { recursive: true, force: true });
});

// '' when equal, else what differs: the sizes, or how many pixels, where, and the first one.
function difference(want, got) {
  if (want.width !== got.width || want.height !== got.height)
    return `size ${got.width} x ${got.height}, the desktop's ${want.width} x ${want.height}`;
  let count = 0;
  let first = null;
  const box = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
  for (let i = 0; i < want.rgba.length; i += 4) {
    // The canvas is opaque: its alpha must be 255 like the desktop's.
    if (want.rgba.compare(got.rgba, i, i + 4, i, i + 4) === 0) continue;
    const x = (i / 4) % want.width;
    const y = Math.floor(i / 4 / want.width);
    count += 1;
    first ??= { x, y, want: [...want.rgba.subarray(i, i + 4)], got: [...got.rgba.subarray(i, i + 4)] };
    box.left = Math.min(box.left, x);
    box.top = Math.min(box.top, y);
    box.right = Math.max(box.right, x + 1);
    box.bottom = Math.max(box.bottom, y + 1);
  }
  if (count === 0) return '';
  return (
    `differing pixels: ${count}, within (${box.left}, ${box.top})-(${box.right}, ${box.bottom}); ` +
    `first at (${first.x}, ${first.y}): page ${first.got}, desktop ${first.want}`
  );
}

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
