// The forms' windows: each a frame with its title bar, its menu bar once it has one, and the
// client with the surface's canvas; their stacking, first placing and first focus.
import { send } from './queue.js';
import { controls, css, desktop, state, windows } from './state.js';
import { dragByTitle, titleBar } from './titlebar.js';

// Windows bottom first. Their z-indexes are their places here, so they stay below the help
// viewer (50), the boxes' shade (100) and the boxes (101) however often they are raised.
const stack = [];
let shown = false;
let readyResolve;
// Resolves after the first window's first showing.
export const ready = new Promise((resolve) => { readyResolve = resolve; });

export function activate(id) {
  const w = windows.get(id);
  if (!w)
    return;
  state.activeForm = id;
  const at = stack.indexOf(w.el);
  if (at >= 0)
    stack.splice(at, 1);
  stack.push(w.el);
  stack.forEach((el, i) => { el.style.zIndex = String(i + 1); });
  for (const other of windows.values())
    other.el.classList.toggle('active', other === w);
}

// The window's controls that take the focus now, in tab order.
export function focusable(w) {
  return w.tabOrder.map((cid) => controls.get(cid)).filter((c) =>
    c && c.el.offsetParent !== null && !c.el.disabled);
}

export function createWindow({id, name, caption, left, top, outerWidth, outerHeight, clientWidth,
                              clientHeight, border, colour, centred}) {
  const el = document.createElement('div');
  el.className = 'window';
  el.setAttribute('role', 'dialog');
  el.setAttribute('aria-label', caption);
  el.dataset.id = String(id);
  el.dataset.form = name;
  el.hidden = true;
  el.style.width = outerWidth + 'px';
  el.style.height = outerHeight + 'px';
  const bar = titleBar(caption, () => send('quorvel_close', [id]));
  const host = document.createElement('div');
  host.className = 'host';
  host.style.width = (clientWidth + 2 * border) + 'px';
  host.style.height = (clientHeight + 2 * border) + 'px';
  host.style.background = css(colour);
  const client = document.createElement('div');
  client.className = 'client';
  client.style.left = client.style.top = border + 'px';
  client.style.width = clientWidth + 'px';
  client.style.height = clientHeight + 'px';
  const canvas = document.createElement('canvas');
  canvas.className = 'surface';
  canvas.width = clientWidth;
  canvas.height = clientHeight;
  canvas.style.width = clientWidth + 'px';
  canvas.style.height = clientHeight + 'px';
  canvas.setAttribute('aria-hidden', 'true');
  client.append(canvas);
  host.append(client);
  el.append(bar, host);
  el.addEventListener('pointerdown', () => activate(id), true);
  el.addEventListener('focusin', () => activate(id));
  dragByTitle(el, bar);
  desktop().append(el);
  windows.set(id, {el, bar, host, client, canvas, ctx: canvas.getContext('2d'), menubar: null,
                   tabOrder: [], placed: false, focusedOnce: false, left, top, outerWidth,
                   outerHeight, centred});
}

export function destroyWindow(id) {
  const w = windows.get(id);
  if (w) {
    w.el.remove();
    const at = stack.indexOf(w.el);
    if (at >= 0)
      stack.splice(at, 1);
  }
  windows.delete(id);
}

export function showWindow(id, visible) {
  const w = windows.get(id);
  if (!w)
    return;
  if (!visible) {
    w.el.hidden = true;
    return;
  }
  if (!w.placed) {
    w.placed = true;
    let {left, top} = w;
    if (w.centred) {
      left = Math.max(0, Math.floor((window.innerWidth - w.outerWidth) / 2));
      top = Math.max(0, Math.floor((window.innerHeight - w.outerHeight) / 2));
    }
    w.el.style.left = left + 'px';
    w.el.style.top = top + 'px';
  }
  w.el.hidden = false;
  activate(id);
  if (!w.focusedOnce) {
    w.focusedOnce = true;
    const first = focusable(w)[0];
    if (first)
      first.el.focus();
  }
  if (!shown) {
    shown = true;
    performance.mark('quorvel-shown');
    setTimeout(() => readyResolve(), 0);
  }
}

export function hideWindows() {
  for (const w of windows.values())
    w.el.hidden = true;
}

export function framePos(id) {
  const w = windows.get(id);
  return w ? [w.el.offsetLeft, w.el.offsetTop] : [0, 0];
}

export function setTabOrder(form, ids) {
  const w = windows.get(form);
  if (w)
    w.tabOrder = ids;
}
