// Keys the page passes to the program (F1, Tab within a window) or handles itself (Alt into the
// menu bar). None while a
// box is open (the box has its own) or after the end.
import { inHelp } from './help.js';
import { enterMenuBar } from './menus.js';
import { send } from './queue.js';
import { formOf, state, windows } from './state.js';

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
    if (e.key === 'F1')
      helpKey(e);
    else if (e.key === 'Tab')
      tabKey(e);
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
