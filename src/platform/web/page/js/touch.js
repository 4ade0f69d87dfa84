// Taps as a finger makes them. On a phone the fitted desktop's smallest controls are a few
// pixels across, and a finger lands within about a dozen pixels of where it aims: a touch that
// lands on nothing the user can act on goes to the nearest control within reach, as the events
// of a touch that landed on it, so that its window rises, the focus moves and it is clicked as
// by a direct tap, once. What is covered (under a box, under the help viewer, hidden) is never
// reached. The mouse and the pen land where they point.

const REACH = 12;  // CSS pixels from where the finger lands to a control's visible edge
const TARGETS = 'button:not(:disabled), input:not(:disabled)';
// What a touch acts on where it lands: the controls, the bars it scrolls, the help's text.
const DIRECT = 'button, input, [role=scrollbar], pre';
// What a touch drags from where it lands, and a tap there leaves alone.
const DRAGGED = '.titlebar, .grip';

// The touch being redirected: its pointer, the control it goes to and the point there.
let tap = null;

const clamp = (v, low, high) => Math.min(Math.max(v, low), high);

// Where on `el` a finger at (x, y) would touch it, if it can be touched there at all: the point
// of its visible rect nearest to (x, y), else its middle; with the distance to that rect.
function reach(el, x, y) {
  const r = el.getBoundingClientRect();
  if (!r.width || !r.height)
    return null;
  const distance = Math.hypot(x - clamp(x, r.left, r.right), y - clamp(y, r.top, r.bottom));
  if (distance > REACH)
    return null;
  const inside = Math.min(1, r.width / 2, r.height / 2);
  for (const [px, py] of [[clamp(x, r.left + inside, r.right - inside),
                           clamp(y, r.top + inside, r.bottom - inside)],
                          [r.x + r.width / 2, r.y + r.height / 2]]) {
    const under = document.elementFromPoint(px, py);
    if (under && el.contains(under))
      return {el, x: px, y: py, distance};
  }
  return null;
}

function nearest(x, y) {
  let best = null;
  for (const el of document.querySelectorAll(TARGETS)) {
    const at = reach(el, x, y);
    if (at && (!best || at.distance < best.distance))
      best = at;
  }
  return best;
}

// The events a touch at `tap`'s point gives its control, from the finger's own `e`.
function fire(type, e, kind = PointerEvent) {
  const init = {bubbles: true, cancelable: true, composed: true, view: window, clientX: tap.x,
                clientY: tap.y, screenX: e.screenX + tap.x - e.clientX,
                screenY: e.screenY + tap.y - e.clientY,
                button: type === 'pointermove' ? -1 : 0,
                buttons: type.endsWith('down') || type === 'pointermove' ? 1 : 0,
                detail: type.startsWith('pointer') ? 0 : 1};
  if (kind === PointerEvent)
    Object.assign(init, {pointerId: e.pointerId, pointerType: 'touch', isPrimary: e.isPrimary,
                         width: e.width, height: e.height, pressure: e.pressure});
  return tap.el.dispatchEvent(new kind(type, init));
}

// The finger's own event is not seen by the page; the control's stands for it.
function swallow(e) {
  e.stopImmediatePropagation();
  e.preventDefault();
}

function pressed(e) {
  if (!e.isTrusted)
    return;
  tap = null;
  if (e.pointerType !== 'touch' || e.target.closest?.(DIRECT))
    return;
  const to = nearest(e.clientX, e.clientY);
  if (!to)
    return;
  // On a part that drags, the press stays its own in case it becomes a drag; only a tap, once
  // it is one, goes to the control.
  tap = {...to, pointerId: e.pointerId, dragged: Boolean(e.target.closest?.(DRAGGED)), up: false};
  if (!tap.dragged) {
    // Cancelled, the finger's press gives no mouse events of its own, nor the focus.
    swallow(e);
    fire('pointerdown', e);
  }
}

// A tap's lift, then the mouse's press and release that a tap gives, the press moving the
// focus; at the lift the page may bring up the keyboard for a field.
function lift(e) {
  fire('pointerup', e);
  if (fire('mousedown', e, MouseEvent) && document.activeElement !== tap.el)
    tap.el.focus({preventScroll: true});
  fire('mouseup', e, MouseEvent);
}

function followed(e) {
  if (!e.isTrusted || !tap || e.pointerId !== tap.pointerId || tap.up)
    return;
  if (e.type === 'pointercancel') {
    if (!tap.dragged)
      fire(e.type, e);
    tap = null;
    return;
  }
  if (e.type === 'pointerup')
    tap.up = true;
  if (tap.dragged)
    return;
  swallow(e);
  if (e.type === 'pointerup')
    lift(e);
  else
    fire(e.type, e);
}

// The mouse events a tap gives where it landed: the control's stand for them.
function mouse(e) {
  if (e.isTrusted && tap?.up)
    swallow(e);
}

// The click that follows the lift, on the control; a touch that became a pan, a drag or a long
// press gives none, as it would on the control.
function clicked(e) {
  if (!e.isTrusted || !tap?.up)
    return;
  swallow(e);
  if (tap.dragged) {
    fire('pointerdown', e);
    lift(e);
  }
  fire('click', e);
  tap = null;
}

window.addEventListener('pointerdown', pressed, true);
for (const type of ['pointermove', 'pointerup', 'pointercancel'])
  window.addEventListener(type, followed, true);
for (const type of ['mousedown', 'mouseup'])
  window.addEventListener(type, mouse, true);
window.addEventListener('click', clicked, true);
window.addEventListener('keydown', (e) => { if (e.isTrusted) tap = null; }, true);
