// Keys the page passes to the program (F1, Tab within a window) or handles itself (Alt into the
// menu bar; Ctrl+F6 or Alt+F6 to the next shown window, with Shift the previous; F6 into the
// task bar and back). None while a box is open (the box has its own) or after the end.
import { closeHelp, helpOpen, inHelp } from './help.js';
import { enterMenuBar } from './menus.js';
import { send } from './queue.js';
import { formOf, state, windows } from './state.js';
import { enterTaskBar, inTaskBar, leaveTaskBar } from './taskbar.js';

let altAlone = false;  // Alt went down with no other key since

function helpKey(e) {
  e.preventDefault();
  const el = document.activeElement;
  if (inHelp(el))
    return;
  const form = formOf(el) || state.activeForm;
  const inMenu = !!(el && el.closest && el.closest('[role=menubar],[role=menu]'));
  send('quorvel_help', [form, inMenu ? 1 : 0]);
}

// The shown windows in the order the program made them, from the active one on.
function nextWindow(backwards) {
  const shown = Array.from(windows.entries()).filter(([, w]) => !w.el.hidden).map(([id]) => id);
  if (!shown.length)
    return 0;
  const at = shown.indexOf(state.activeForm);
  return shown[(at + (backwards ? shown.length - 1 : 1) + shown.length) % shown.length];
}

function windowKey(e) {
  e.preventDefault();
  if (!e.ctrlKey && !e.altKey) {
    if (inTaskBar(e.target))
      leaveTaskBar();
    else
      enterTaskBar();
    return;
  }
  const next = nextWindow(e.shiftKey);
  if (next)
    send('quorvel_raise', [next]);
}

function tabKey(e) {
  const el = document.activeElement;
  if (inHelp(el))
    return;
  const form = formOf(el) || state.activeForm;
  if (!windows.has(form))
    return;
  e.preventDefault();
  // The program moves the focus.
  send('quorvel_tab', [form, e.shiftKey ? 0 : 1]);
}

export function listen() {
  document.addEventListener('keydown', (e) => {
    if (state.modal || state.ended)
      return;
    altAlone = e.key === 'Alt';
    if (helpOpen() && !inHelp(e.target)) {
      // The viewer holds the keyboard: a key that reached the page beside it closes it on
      // Escape and does nothing else.
      e.preventDefault();
      if (e.key === 'Escape')
        closeHelp();
    } else if (e.key === 'F1') {
      helpKey(e);
    } else if (e.key === 'F6' && !helpOpen()) {
      windowKey(e);
    } else if (e.key === 'Tab') {
      tabKey(e);
    }
  }, true);
  document.addEventListener('keyup', (e) => {
    if (state.modal || state.ended || e.key !== 'Alt' || !altAlone)
      return;
    altAlone = false;
    const w = windows.get(formOf(document.activeElement) || state.activeForm);
    if (!w || !w.menubar)
      return;
    e.preventDefault();
    enterMenuBar(w);
  }, true);
}
