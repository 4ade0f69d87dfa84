// The desktop build's side of the pixel comparisons: the steps' surfaces as dump_surfaces draws
// them offscreen, and what differs between two images.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { ROOT } from './harness.js';
import { decodePng, encodePng } from './png.js';
import { readSteps } from './steps.js';

export const STEPS = process.env.QUORVEL_STEPS ?? join(dirname(fileURLToPath(import.meta.url)), '..', 'steps.txt');
const DUMPER =
  process.env.QUORVEL_DUMP_SURFACES ?? join(ROOT, 'build', 'default', 'tests', 'web', 'dump_surfaces');
// Where a differing pair is left for looking at.
export const FAILURES = process.env.QUORVEL_SURFACE_FAILURES ?? join(ROOT, 'build', 'web-surface-failures');

// Runs the steps on the desktop build; resolves to the folder that holds NAME.png for each dump,
// and NAME@SCALE.png for each of `scales` other than 1 (the device pixels the desktop shows at it).
export async function dumpDesktopSurfaces(scales = []) {
  if (!existsSync(DUMPER)) throw new Error(`${DUMPER} is missing: build the desktop build first (make build)`);
  const desktop = mkdtempSync(join(tmpdir(), 'quorvel-surfaces-'));
  try {
    await promisify(execFile)(DUMPER, [STEPS, desktop, ...scales.filter((s) => s !== 1).map(String)], {
      env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'C.UTF-8' },
    });
  } catch (e) {
    rmSync(desktop, { recursive: true, force: true });
    // Qt's own lines about the offscreen platform are left out.
    const said = String(e.stderr ?? '').split('\n').filter((l) => l.startsWith(STEPS));
    throw new Error(`the desktop dumper failed: ${said.join('; ') || e.message}`);
  }
  return desktop;
}

// '' when equal, else what differs: the sizes, or how many pixels, where, and the first one.
// `names` says what the two images are.
export function difference(want, got, names = { want: 'desktop', got: 'page' }) {
  if (want.width !== got.width || want.height !== got.height)
    return `size ${got.width} x ${got.height}, the ${names.want}'s ${want.width} x ${want.height}`;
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
    `first at (${first.x}, ${first.y}): ${names.got} ${first.got}, ${names.want} ${first.want}`
  );
}

// The names of the panels and group boxes whose faces the dump `name` holds, sorted.
export function facesOf(desktop, name) {
  return readdirSync(desktop)
    .filter((f) => f.startsWith(`${name}.`) && f.endsWith('.png') && f.split('.').length === 3)
    .map((f) => f.split('.')[1])
    .sort();
}

// Carries out STEPS: `run(step, answer)` for each step but the dumps, with the answer for the
// boxes it opens (undefined: none may open), and `dump(name, form)` for each dump.
export async function followSteps(run, dump) {
  let answer;
  for (const step of readSteps(STEPS)) {
    if (step.verb === 'answer') {
      answer = step.words[1];
    } else if (step.verb === 'dump') {
      await dump(step.words[1], step.words[2]);
    } else {
      await run(step, answer);
      answer = undefined;
    }
  }
}

// Fails unless `got` equals the dump `name` in the folder `desktop`; a differing pair is saved
// in FAILURES, the page's as NAME.PAGE.png.
export function assertLikeDesktop(desktop, name, got, page = 'page') {
  const want = decodePng(readFileSync(join(desktop, `${name}.png`)));
  const diff = difference(want, got);
  if (diff) {
    mkdirSync(FAILURES, { recursive: true });
    writeFileSync(join(FAILURES, `${name}.${page}.png`), encodePng(got));
    writeFileSync(join(FAILURES, `${name}.desktop.png`), encodePng(want));
  }
  assert.equal(diff, '', `${name}: ${diff} (both saved in ${FAILURES})`);
}
