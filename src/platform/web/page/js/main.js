// The page side of the browser backend: windows, controls, menus, boxes and the help viewer as
// DOM elements, each form's surface one canvas showing the core's pixels. The program's C++ side
// calls the functions of Module.quorvelPage; the page's events go back through the quorvel_*
// exports, one at a time, and none while a box is open. This entry makes the `Module` that
// emscripten's loader (quorvel.js, run after it) takes up.
import { blit } from './blit.js';
import { runBox } from './boxes.js';
import * as controls from './controls.js';
import { hideHelp, showHelp } from './help.js';
import * as keyboard from './keyboard.js';
import * as locale from './locale.js';
import * as menus from './menus.js';
import { idle } from './queue.js';
import { record, state, text } from './state.js';
import * as fit from './fit.js';
import { hideTaskBar } from './taskbar.js';
import {
  activateWindow, applyLayout, createWindow, destroyWindow, framePos, hideWindows, placeWindow,
  ready, setTabOrder, showFocus, showWindow,
} from './windows.js';

const page = {
  text,
  record,
  setTitle(title) {
    document.title = title;
  },
  decimalSeparator: locale.decimalSeparator,
  desktopSize: fit.desktopSize,
  createWindow,
  destroyWindow,
  placeWindow,
  showWindow,
  activateWindow,
  showFocus,
  closeMenus: menus.closeMenus,
  framePos,
  applyLayout,
  blit,
  addMenuItem: menus.addMenuItem,
  setTabOrder,
  createControl: controls.createControl,
  destroyControl: controls.destroyControl,
  place: controls.place,
  setVisible: controls.setVisible,
  setEnabled: controls.setEnabled,
  setCaption: controls.setCaption,
  setFace: controls.setFace,
  runBox,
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
locale.listen();
fit.listen();

// The worker and its list are always asked of the server itself, so that a release is found
// whatever the HTTP cache holds.
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))
  navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(() => {});
else if (!window.isSecureContext)
  console.info('Quorvel: страница открыта не по HTTPS, поэтому без сети и как приложение она не откроется.');
// The build gives this module's address the page's version; the .wasm is asked for with it too.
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
