// The tests that run in every engine (firefox.test.js, webkit.test.js): the steps' surfaces and
// faces against the desktop's, what the screen shows against what the canvases hold, and a student's
// walk through the windows, the boxes and the lessons.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import {
  FAILURES, assertLikeDesktop, difference, dumpDesktopSurfaces, facesOf, followSteps,
} from './desktop.js';
import {
  BOX, activeName, answerBox, attribute, buttonOf, choose, clickControl, clickOn, control,
  fill, readCanvas, readFaces, settle, startOn, textOf, until, waitShown,
} from './drive.js';
import { runStepOn, shownAndHeld } from './engine-steps.js';
import { encodePng } from './png.js';

// '' when the screen shows what the form's canvases hold, else where it does not. Both images
// are saved for looking at.
async function screenDifference(engine, form, name) {
  const seen = await shownAndHeld(engine, form);
  assert.ok(seen, `${form}'s client is not shown`);
  const want = { width: seen.width, height: seen.height, rgba: seen.want };
  const got = { width: seen.width, height: seen.height, rgba: seen.got };
  const diff = difference(want, got, { want: 'canvases', got: 'screen' });
  if (diff) {
    mkdirSync(FAILURES, { recursive: true });
    writeFileSync(join(FAILURES, `${name}.${engine.name}.screen.png`), encodePng(got));
    writeFileSync(join(FAILURES, `${name}.${engine.name}.canvases.png`), encodePng(want));
  }
  return diff && `${diff} (the screen and the canvases saved in ${FAILURES})`;
}

export function engineSuite(engineName) {
  describe(`in ${engineName}`, () => {
    test('a student\'s walk: the hint, the help, the lessons, the tasks and back, the exit, offline', async () => {
      const program = await startOn(engineName);
      try {
        const { engine } = program;
        const box = async (open, { text, press }) => {
          await open();
          await waitShown(engine, BOX);
          assert.equal(await textOf(engine, `${BOX} .text`), text);
          await answerBox(engine, press);
        };
        const caption = (name) => attribute(engine, control('Form2', name), 'aria-label');
        const taskEntry = (form) => clickOn(engine, `#taskbar [data-task="${form}"]`);
        const onScreen = async (name) => assert.equal(await screenDifference(engine, 'Form2', name), '',
          `${name}: the screen shows the canvases`);

        await box(() => clickOn(engine, buttonOf('Form1', 'Справка')), {
          text: 'Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1', press: 'OK',
        });
        await settle(engine);
        const keyboardIn = () => engine.evaluate(() => document.activeElement.closest('[data-form]')?.dataset.form);
        assert.equal(await keyboardIn(), 'Form1', 'the main window has the keyboard after the box');
        await engine.press('F1');
        await waitShown(engine, '#help-viewer');
        assert.match(await textOf(engine, '#help-viewer pre'), /Главное окно/);
        await engine.press('Escape');
        await waitShown(engine, '#help-viewer', false);

        // The demand lesson's calculators in the Russian page's comma, and a point refused.
        await clickOn(engine, buttonOf('Form1', 'Модели'));
        await choose(engine, 'Form2', 'N1', 'I1');
        await clickControl(engine, 'Form2', 'Button11');
        await clickControl(engine, 'Form2', 'Button4');
        await fill(engine, control('Form2', 'Edit1'), '12,5');
        await clickControl(engine, 'Form2', 'Button3');
        assert.equal(await caption('Panel2'), '85');
        await fill(engine, control('Form2', 'Edit2'), '85');
        await clickControl(engine, 'Form2', 'Button12');
        assert.equal(await caption('Panel8'), '12,5');
        await fill(engine, control('Form2', 'Edit1'), '12.5');
        await box(() => clickOn(engine, control('Form2', 'Button3')), {
          text: "'12.5' is not a valid floating point value.", press: 'OK',
        });
        assert.equal(await caption('Panel2'), '85', 'the result stays');
        await onScreen('walk-demand');
        // The browser's language changed to English: the point from then on.
        await engine.evaluate(() => {
          Object.defineProperty(navigator, 'language', { get: () => 'en-US', configurable: true });
          window.dispatchEvent(new Event('languagechange'));
        });
        await clickControl(engine, 'Form2', 'Button12');
        assert.equal(await caption('Panel8'), '12.5');

        // The keyboard: Alt reaches the menu bar, Escape goes back.
        await engine.evaluate((sel) => document.querySelector(sel).focus(), control('Form2', 'Button1'));
        await engine.press('Alt');
        assert.equal(await activeName(engine), 'N1');
        await engine.press('Escape');
        assert.equal(await activeName(engine), 'Button1');

        await choose(engine, 'Form2', 'N1', 'N31');
        for (const b of ['Button23', 'Button24', 'Button25', 'Button7'])
          await clickControl(engine, 'Form2', b);
        const outcome = 'Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)';
        assert.equal(await caption('Panel10'), outcome);
        await onScreen('walk-equilibrium');

        // The tasks window over it, then the models window again from the main one: the lesson
        // as it was left, its group boxes and panels on the screen.
        await taskEntry('Form1');
        await clickOn(engine, buttonOf('Form1', 'Задания'));
        await choose(engine, 'Form3', 'N1', 'II1');
        const sheet = await engine.evaluate(() => [...document.querySelectorAll('[data-form="Form3"] .painted')]
          .filter((e) => !e.hidden).map((e) => e.getAttribute('aria-label') ?? ''));
        assert.ok(sheet.some((t) => t.trimStart().startsWith('Раздел II')), sheet.join(' | '));
        await taskEntry('Form1');
        await clickOn(engine, buttonOf('Form1', 'Модели'));
        await settle(engine);
        assert.equal(await caption('Panel10'), outcome);
        await onScreen('walk-models-again');

        // "Выход" leaves the lesson for the main window; "Модели" and the same lesson again.
        await clickControl(engine, 'Form2', 'Button1');
        await clickOn(engine, buttonOf('Form1', 'Модели'));
        await choose(engine, 'Form2', 'N1', 'N31');
        for (const b of ['Button23', 'Button24', 'Button25']) await clickControl(engine, 'Form2', b);
        await onScreen('walk-lesson-again');

        await clickControl(engine, 'Form2', 'Button1');
        await box(() => clickOn(engine, buttonOf('Form1', 'Выход')), {
          text: 'Вы действительно хотите закончить работу?', press: 'No',
        });
        await box(() => clickOn(engine, buttonOf('Form1', 'Выход')), {
          text: 'Вы действительно хотите закончить работу?', press: 'Yes',
        });
        await until(engine, () => window.quorvel.ended === true);
        assert.match(await textOf(engine, '#ended'), /Начать снова/);
        assert.deepEqual(await program.errors(), []);

        // Once the worker controls a visit, the next one starts with the network gone.
        const visit = async () => {
          await engine.goto(program.server.url);
          await until(engine, () => Boolean(window.quorvel && window.quorvel.ready), 20_000);
          await engine.evaluate(() => window.quorvel.ready.then(() => true));
        };
        await engine.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await visit();
        await until(engine, () => navigator.serviceWorker.controller !== null);
        program.server.offline = true;
        await visit();
        await waitShown(engine, buttonOf('Form1', 'Модели'));
      } finally {
        await program.close();
      }
    });

    test('every dumped surface of the steps equals the desktop\'s, and the screen shows the canvases',
      async (t) => {
        const desktop = await dumpDesktopSurfaces();
        const program = await startOn(engineName);
        try {
          const { engine } = program;
          await followSteps((step, answer) => runStepOn(engine, step, answer), (name, form) =>
            t.test(`${name} (${form})`, async () => {
              await settle(engine);
              const surface = await readCanvas(engine, `[data-form="${form}"] canvas.surface`);
              assertLikeDesktop(desktop, name, surface, engineName);
              // The panels' and group boxes' faces: the same ones show, each as the desktop's.
              const faces = await readFaces(engine, form);
              assert.deepEqual(Object.keys(faces).sort(), facesOf(desktop, name));
              for (const [face, canvas] of Object.entries(faces))
                assertLikeDesktop(desktop, `${name}.${face}`, canvas, engineName);
              assert.equal(await screenDifference(engine, form, name), '', `${name} on the screen`);
            }));
          assert.deepEqual(await program.errors(), []);
        } finally {
          await program.close();
          rmSync(desktop, { recursive: true, force: true });
        }
      });
  });
}
