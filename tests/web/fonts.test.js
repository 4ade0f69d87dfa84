// The page's own fonts cover every character the program shows, and the page uses them.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { ROOT, button, startProgram, windowCaptioned } from './lib/harness.js';

test('the committed web fonts hold every character of the texts and the help file', () => {
  const r = spawnSync('/usr/bin/python3', [join(ROOT, 'tools', 'make_webfonts.py'), '--check'], {
    encoding: 'utf8',
  });
  assert.equal(r.status, 0, r.stderr);
});

let program;
before(async () => {
  program = await startProgram();
});
after(async () => {
  await program?.close();
});

test('the main window draws its buttons in the page font, loaded from the page', async () => {
  const { page } = program;
  const exit = button(windowCaptioned(page, 'Quorvel'), 'Выход');
  const family = await exit.evaluate((el) => getComputedStyle(el).fontFamily);
  assert.match(family, /^"?Quorvel Sans"?(,|$)/);
  const loaded = await page.evaluate(async () => {
    await document.fonts.ready;
    return [...document.fonts].filter((f) => f.status === 'loaded').map((f) => `${f.family} ${f.weight}`);
  });
  assert.ok(loaded.some((f) => /^"?Quorvel Sans"? 400$/.test(f)), loaded.join(', '));
  assert.ok(program.server.requests.some((p) => p.endsWith('/QuorvelSans-Regular.woff2')));
});
