// Keys the layer handles itself: F1, Tab within a window, Alt into the menu bar. None while a
// box is open (the box has its own) or after the end.
import { inHelp } from './help.js';
import { enterMenuBar } from './menus.js';
import { send } from './queue.js';
import { controlOf, controls, formOf, state, windows } from './state.js';
import { focusable } from './windows.js';

let altAlone = false;  // Alt went down with no other key since

function helpKey(e) {
  e.preventDefault();
  const el = document.activeElement;
  if (inHelp(el))
    return;
  const form = formOf(el) || state.activeForm;
  const fromMenu = !!(el && el.closest && el.closest('[role=menubar],[role=menu]'));
  send('quorvel_help', [form, fromMenu ? 1 : 0, fromMenu ? 0 : controlOf(el)]);
}

function tabKey(e) {
  const el = document.activeElement;
  if (inHelp(el))
    return;
  const w = windows.get(formOf(el) || state.activeForm);
  if (!w)
    return;
  e.preventDefault();
  const list = focusable(w);
  if (!list.length)
    return;
  let from = list.findIndex((c) => c.el === el);
  if (from < 0 && state.tabFrom) {
    // From the disabled button's place in the full tab order.
    const order = w.tabOrder.map((cid) => controls.get(cid));
    const pos = order.indexOf(state.tabFrom);
    const n = order.length;
    for (let k = 1; k <= n; ++k) {
      const c = order[((pos + (e.shiftKey ? -k : k)) % n + n) % n];
      if (list.includes(c)) {
        c.el.focus();
        break;
      }
    }
    state.tabFrom = null;
    return;
  }
  const next = from < 0 ? (e.shiftKey ? list.length - 1 : 0)
                        : (from + (e.shiftKey ? -1 : 1) + list.length) % list.length;
  list[next].el.focus();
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
