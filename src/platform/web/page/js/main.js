// The page side of the browser backend: windows, controls, menus, boxes and the help viewer as
// DOM elements, each form's surface one canvas showing the core's pixels. The program's C++ side
// calls the functions of Module.quorvelPage; the page's events go back through the quorvel_*
// exports, one at a time, and none while a box is open. This entry makes the `Module` that
// emscripten's loader takes up, then runs the loader of the build that loading.js chose.
import { blit } from './blit.js';
import { runBox } from './boxes.js';
import * as controls from './controls.js';
import { hideHelp, showHelp } from './help.js';
import * as keyboard from './keyboard.js';
import * as locale from './locale.js';
import * as menus from './menus.js';
import { idle } from './queue.js';
import { record, state, text, windows } from './state.js';
import * as fit from './fit.js';
import { hideTaskBar, listen as listenTaskBar } from './taskbar.js';
import { setProgramTitle } from './title.js';
import './touch.js';
import {
  activateWindow, applyLayout, createWindow, describeSurface, destroyWindow, framePos, hideWindows,
  placeWindow, ready, setTabOrder, showFocus, showWindow,
} from './windows.js';

let timed = false;

// The first screen that index.html shows until the program runs (first_screen.mjs made it) goes
// in the task that shows the program's own, so that no frame shows both or neither; what the
// user did to it meanwhile (loading.js kept it) then happens to the program's, in order, after
// the events already queued.
function takeOver() {
  window.quorvelTakenOver = true;
  for (const el of document.querySelectorAll('[data-first-screen]'))
    el.remove();
  const early = window.quorvelEarly ?? [];
  setTimeout(() => {
    for (const e of early.splice(0)) {
      if (e.type) {
        (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent(e.type, e.init));
        continue;
      }
      let el = document.querySelector(e.click);
      for (const i of e.path)
        el = el?.children[i];
      el?.click();
    }
  }, 0);
}

const page = {
  text,
  record,
  setTitle: setProgramTitle,
  decimalSeparator: locale.decimalSeparator,
  desktopSize: fit.desktopSize,
  createWindow,
  destroyWindow,
  placeWindow,
  showWindow(id, visible) {
    if (visible && !timed) {
      timed = true;
      takeOver();
      // What a student waits for at the start, for the browser's Element Timing (read by
      // bench/web_load.mjs): the first window's title, menu items and buttons, each under a
      // name of its own, which the first screen's (index.html) share.
      const w = windows.get(id);
      const parts = w ? [w.bar.querySelector('.caption'), ...(w.menubar ? w.menubar.children : []),
                         ...w.client.querySelectorAll('button')] : [];
      parts.forEach((part, i) => part?.setAttribute('elementtiming', 'main-window ' + i));
    }
    showWindow(id, visible);
  },
  activateWindow,
  showFocus,
  closeMenus: menus.closeMenus,
  describeSurface,
  setLabelledBy: controls.setLabelledBy,
  framePos,
  applyLayout,
  blit,
  addMenuItem: menus.addMenuItem,
  setTabOrder,
  setReadingOrder: controls.setReadingOrder,
  createControl: controls.createControl,
  destroyControl: controls.destroyControl,
  place: controls.place,
  setVisible: controls.setVisible,
  setEnabled: controls.setEnabled,
  setCaption: controls.setCaption,
  setFace: controls.setFace,
  // A box's arguments as the C++ side passes them (page_run_box in backend.cpp); `texts` holds
  // each button's caption as shown, then its access letter.
  runBoxAt(caption, captionLength, boxText, textLength, icon, iconLength, results, texts,
           textLengths, count, defaultButton, cancelButton, cancelResult, wrapWidth, buttonWidth,
           buttonHeight) {
    const words = Module.HEAP32, pointers = Module.HEAPU32;
    const at = (k) => text(pointers[(texts >> 2) + k], words[(textLengths >> 2) + k]);
    const buttons = [];
    for (let i = 0; i < count; ++i)
      buttons.push({caption: at(2 * i), letter: at(2 * i + 1), result: words[(results >> 2) + i]});
    return runBox(text(caption, captionLength), text(boxText, textLength), text(icon, iconLength),
                  buttons, defaultButton, cancelButton, cancelResult,
                  {wrapWidth, buttonWidth, buttonHeight});
  },
  showHelp,
  ended() {
    state.ended = true;
    hideWindows();
    hideTaskBar();
    hideHelp();
    document.getElementById('ended').hidden = false;
    window.quorvel.ended = true;
  },
};

keyboard.listen();
controls.listen();
menus.listen();
listenTaskBar();
locale.listen();
fit.listen();

// The worker and its list are always asked of the server itself, so that a release is found
// whatever the HTTP cache holds.
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))
  navigator.serviceWorker.register(window.quorvelBuild === 'quorvel-asyncify' ? 'sw.js?asyncify' : 'sw.js',
                                   {updateViaCache: 'none'}).catch(() => {});
else if (!window.isSecureContext)
  console.info('Quorvel: страница открыта не по HTTPS, поэтому без сети и как приложение она не откроется.');
// The build gives this module's address the page's version; the program's files are asked for
// with it too.
const version = new URL(import.meta.url).search;

window.quorvel = {ready, idle, ended: false};
globalThis.Module = {
  quorvelPage: page,
  noExitRuntime: true,
  locateFile: (path, dir) => dir + path + version,
  onRuntimeInitialized: () => performance.mark('quorvel-runtime'),
  // A .wasm that is missing or broken ends here; the page says so (loading.js).
  onAbort: () => window.quorvelLoadFailed?.(),
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
};
// The first screen (index.html) is painted before the loader runs and the module compiles,
// which would otherwise hold the frame; its files are on their way already (loading.js).
locale.afterFirstFrame().then(() => {
  const glue = document.createElement('script');
  glue.src = (window.quorvelBuild ?? 'quorvel') + '.js' + version;
  document.head.append(glue);
});
