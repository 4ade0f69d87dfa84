// For the same steps, each form's surface on the page equals, pixel for pixel, the one the
// desktop build draws offscreen in the same run: at a ratio of 1 the surfaces themselves, at
// other ratios and at a phone's fitted scale the device pixels the desktop shows them as.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { describe, test } from 'node:test';
import { assertLikeDesktop, dumpDesktopSurfaces, followSteps } from './lib/desktop.js';
import { launchBrowser, readSurface, settle, startProgram } from './lib/harness.js';
import { runStep } from './lib/steps.js';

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
        desktop = await dumpDesktopSurfaces(screen.scales);
        await followSteps((step, answer) => runStep(page, step, answer), (name, form) =>
          t.test(`${name} (${form})`, async () => {
            await settle(page);
            const scale = await page.locator(`[data-form="${form}"] canvas.surface`).evaluate((c) => c.scale);
            assert.ok(screen.scales.includes(scale), `the canvas stands at ${scale}`);
            assertLikeDesktop(desktop, scale === 1 ? name : `${name}@${scale}`, await readSurface(page, form));
          }));
        assert.deepEqual(program.errors, []);
      } finally {
        await program.close();
        if (desktop) rmSync(desktop, { recursive: true, force: true });
      }
    });
});
