// For the same steps, each form's surface on the page equals, pixel for pixel, the one the
// desktop build draws offscreen in the same run: at a ratio of 1 the surfaces themselves, at
// other ratios and at a phone's fitted scale the device pixels the desktop shows them as.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { describe, test } from 'node:test';
import { ROOT, launchBrowser, readSurface, settle, startProgram } from './lib/harness.js';
import { decodePng, encodePng } from './lib/png.js';
import { readSteps, runStep } from './lib/steps.js';

const HERE = dirname(fileURLToPath(import.meta.url));
const STEPS = process.env.QUORVEL_STEPS ?? join(HERE, 'steps.txt');
const DUMPER =
  process.env.QUORVEL_DUMP_SURFACES ?? join(ROOT, 'build', 'default', 'tests', 'web', 'dump_surfaces');
// Where a differing pair is left for looking at.
const FAILURES = process.env.QUORVEL_SURFACE_FAILURES ?? join(ROOT, 'build', 'web-surface-failures');

// The desktop's surfaces of the steps, into a new folder: NAME.png, and NAME@SCALE.png for each
// of `scales` above 1.
async function dumpDesktop(scales) {
  if (!existsSync(DUMPER)) throw new Error(`${DUMPER} is missing: build the desktop build first (make build)`);
  const dir = mkdtempSync(join(tmpdir(), 'quorvel-surfaces-'));
  try {
    await promisify(execFile)(DUMPER, [STEPS, dir, ...scales.filter((s) => s !== 1).map(String)], {
      env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'C.UTF-8' },
    });
  } catch (e) {
    rmSync(dir, { recursive: true, force: true });
    // Qt's own lines about the offscreen platform are left out.
    const said = String(e.stderr ?? '').split('\n').filter((l) => l.startsWith(STEPS));
    throw new Error(`the desktop dumper failed: ${said.join('; ') || e.message}`);
  }
  return dir;
}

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

// The screens the page is shown on, with the scales its canvases may stand at there. A phone's
// is its fit (the active window across the width) times its ratio: the three windows' widths
// give three scales, none of them whole.
const SCREENS = [
  { name: 'a ratio of 1', ratio: 1, scales: [1] },
  { name: 'a ratio of 1.25', ratio: 1.25, scales: [1.25] },
  { name: 'a ratio of 1.5', ratio: 1.5, scales: [1.5] },
  { name: 'a ratio of 2', ratio: 2, scales: [2] },
  { name: 'a phone upright', ratio: 3, viewport: { width: 390, height: 844 }, mobile: true,
    scales: [796, 814, 816].map((width) => 3 * (390 / width)) },
];

describe('every dumped surface of the steps equals the page canvas', { concurrency: 2 }, () => {
  for (const screen of SCREENS)
    test(`at ${screen.name}`, async (t) => {
      const browser = await launchBrowser({
        deviceScaleFactor: screen.ratio,
        ...(screen.viewport ? { viewport: screen.viewport } : {}),
        ...(screen.mobile ? { isMobile: true, hasTouch: true } : {}),
      });
      const program = await startProgram({ browser });
      let desktop;
      try {
        const { page } = program;
        desktop = await dumpDesktop(screen.scales);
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
            const scale = await page.locator(`[data-form="${form}"] canvas.surface`).evaluate((c) => c.scale);
            assert.ok(screen.scales.includes(scale), `the canvas stands at ${scale}`);
            const suffix = scale === 1 ? '' : `@${scale}`;
            const want = decodePng(readFileSync(join(desktop, `${name}${suffix}.png`)));
            const got = await readSurface(page, form);
            const diff = difference(want, got);
            if (diff) {
              mkdirSync(FAILURES, { recursive: true });
              writeFileSync(join(FAILURES, `${name}${suffix}.page.png`), encodePng(got));
              writeFileSync(join(FAILURES, `${name}${suffix}.desktop.png`), encodePng(want));
            }
            assert.equal(diff, '', `${name}${suffix}: ${diff} (both saved in ${FAILURES})`);
          });
        }
        assert.deepEqual(program.errors, []);
      } finally {
        await program.close();
        if (desktop) rmSync(desktop, { recursive: true, force: true });
      }
    });
});
