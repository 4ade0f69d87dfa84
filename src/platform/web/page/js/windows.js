// The forms' windows: each a frame with its title bar, its menu bar once it has one, and the
// host area that holds the client with the surface's canvas and the scroll bars; their
// stacking, their sizing by the user, and the activation, focus and layout the program decides.
import { context2d } from './blit.js';
import { placeBar, scrollBar, setRange, wheel } from './scrollbars.js';
import { send, sendLatest } from './queue.js';
import { fitActive, refit } from './fit.js';
import { FRAME, sizingBorder } from './sizing.js';
import { controlOf, controls, css, desktop, state, windows } from './state.js';
import { showActive, showTask } from './taskbar.js';
import { windowActive } from './title.js';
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
  showActive(id);
  fitActive(id);
  windowActive(w.caption);
}

export function createWindow({id, name, caption, outerWidth, outerHeight, clientWidth,
                              clientHeight, border, colour}) {
  const el = document.createElement('div');
  el.className = 'window';
  el.setAttribute('role', 'dialog');
  el.setAttribute('aria-label', caption);
  el.dataset.id = String(id);
  el.dataset.form = name;
  el.hidden = true;
  el.style.width = outerWidth + 'px';
  el.style.height = outerHeight + 'px';
  // The help button does what F1 does in the window.
  const bar = titleBar(caption, () => send('quorvel_close', [id]), () => send('quorvel_help', [id, 0]));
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
  canvas.setAttribute('aria-hidden', 'true');
  client.append(canvas);
  // The position of both bars goes with each move: the program scrolls to the pair.
  const scrolled = () => sendLatest('scroll ' + id, 'quorvel_scrolled', [id, hbar.pos, vbar.pos]);
  const hbar = scrollBar(false, scrolled), vbar = scrollBar(true, scrolled);
  client.id = 'client-' + id;
  for (const b of [hbar, vbar])
    b.el.setAttribute('aria-controls', client.id);
  const corner = document.createElement('div');
  corner.className = 'scrollcorner';
  corner.hidden = true;
  host.append(client, hbar.el, vbar.el, corner);
  wheel(host, hbar, vbar);
  el.append(bar, host);
  el.tabIndex = -1;  // holds the keyboard while no control of it has the focus
  // The page is the window manager: a click or the user's focus into a window raises it, and
  // the program hears of it.
  const raisedByUser = () => {
    if (state.activeForm !== id) {
      activate(id);
      send('quorvel_activated', [id]);
    }
  };
  el.addEventListener('pointerdown', raisedByUser, true);
  el.addEventListener('focusin', (e) => {
    if (state.coreFocus)
      return;
    raisedByUser();
    const c = controlOf(e.target);
    if (c)
      send('quorvel_focused', [c]);
  });
  dragByTitle(el, bar);
  sizingBorder(el, (left, top, width, height) => resizeFrame(id, left, top, width, height));
  desktop().append(el);
  windows.set(id, {el, bar, host, client, canvas, ctx: context2d(canvas), menubar: null,
                   tabOrder: [], caption, hbar, vbar, corner,
                   designSize: [outerWidth, outerHeight], placedAt: null});
  refit();
}

// The user sized the frame: the host area takes what the frame, the caption and the menu bar
// leave, and the program hears of its size.
function resizeFrame(id, left, top, width, height) {
  const w = windows.get(id);
  if (!w)
    return;
  Object.assign(w.el.style, {left: left + 'px', top: top + 'px', width: width + 'px',
                             height: height + 'px'});
  const hostWidth = Math.max(0, width - 2 * FRAME);
  const hostHeight = Math.max(0, height - 2 * FRAME - w.bar.offsetHeight -
                                 (w.menubar ? w.menubar.offsetHeight : 0));
  w.host.style.width = hostWidth + 'px';
  w.host.style.height = hostHeight + 'px';
  sendLatest('size ' + id, 'quorvel_resized', [id, hostWidth, hostHeight]);
}

// The client and the scroll bars where the program's layout puts them in the host area.
export function applyLayout(id, {left, top, width, height, hbar, vbar, hmax, vmax, hpage, vpage,
                                 thickness}) {
  const w = windows.get(id);
  if (!w)
    return;
  Object.assign(w.client.style, {left: left + 'px', top: top + 'px', width: width + 'px',
                                 height: height + 'px'});
  w.hbar.el.hidden = !hbar;
  w.vbar.el.hidden = !vbar;
  placeBar(w.hbar, left, top + height, width, thickness);
  placeBar(w.vbar, left + width, top, height, thickness);
  setRange(w.hbar, hbar ? hmax : 0, hpage);
  setRange(w.vbar, vbar ? vmax : 0, vpage);
  w.corner.hidden = !(hbar && vbar);
  Object.assign(w.corner.style, {left: (left + width) + 'px', top: (top + height) + 'px',
                                 width: thickness + 'px', height: thickness + 'px'});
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

// Where the program places the window at its first showing.
export function placeWindow(id, left, top) {
  const w = windows.get(id);
  if (!w)
    return;
  w.el.style.left = left + 'px';
  w.el.style.top = top + 'px';
  w.placedAt = [left, top];
  refit();
}

export function showWindow(id, visible) {
  const w = windows.get(id);
  if (!w)
    return;
  w.el.hidden = !visible;
  showTask(id, visible ? w.caption : null);
  if (visible && !shown) {
    shown = true;
    performance.mark('quorvel-shown');
    setTimeout(() => readyResolve(), 0);
  }
}

// The program makes the window the active one, with the focus on control `focus` (0: none).
export function activateWindow(id, focus) {
  activate(id);
  showFocus(id, focus);
}

// The focus where the program puts it; with no control to hold it, the window itself does, so
// that the keys still reach the program.
export function showFocus(id, focus) {
  const w = windows.get(id);
  if (!w || w.el.hidden)
    return;
  const c = controls.get(focus);
  state.coreFocus = true;
  try {
    (c ? c.el : w.el).focus({preventScroll: true});
  } finally {
    state.coreFocus = false;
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

// Told once the form's controls are all made and placed.
export function setTabOrder(form, ids) {
  const w = windows.get(form);
  if (!w)
    return;
  w.tabOrder = ids;
}

// The surface as the program describes it: with a name, a graphic whose description is what is
// drawn now; without, no graphic of its own (its painted controls stand for it).
export function describeSurface(id, name, description) {
  const w = windows.get(id);
  if (!w)
    return;
  const c = w.canvas;
  if (!name) {
    c.removeAttribute('role');
    c.removeAttribute('aria-label');
    c.removeAttribute('aria-describedby');
    c.setAttribute('aria-hidden', 'true');
    return;
  }
  let told = document.getElementById('surface-text-' + id);
  if (!told) {
    told = document.createElement('div');
    told.id = 'surface-text-' + id;
    told.hidden = true;
    w.el.append(told);
  }
  told.replaceChildren(...description.split('\n').filter((l) => l).map((line) => {
    const p = document.createElement('p');
    p.textContent = line;
    return p;
  }));
  c.removeAttribute('aria-hidden');
  c.setAttribute('role', 'img');
  c.setAttribute('aria-label', name);
  c.setAttribute('aria-describedby', told.id);
}
