// The forms' controls: buttons and edit fields as the browser's own, panels and group boxes
// showing the core's drawing of their face, painted controls as transparent elements over the
// surface that carry their text and cursor.
import { showFace } from './blit.js';
import { send, sendText } from './queue.js';
import { controls, css, state, windows } from './state.js';

// `kind` is the kind's name as the C++ side gives it (KindName in backend.cpp).
export function createControl({form, id, parent, kind, name, face, size, bold, ink, hand, live,
                               decorative}) {
  const w = windows.get(form);
  if (!w)
    return;
  let el;
  const fontOf = (e) => {
    e.style.font = (bold ? 'bold ' : '') + size + 'px "' + face + '", "Liberation Sans", sans-serif';
    e.style.color = css(ink);
  };
  switch (kind) {
    case 'Button':
      el = document.createElement('button');
      el.type = 'button';
      fontOf(el);
      el.addEventListener('click', () => send('quorvel_click', [id]));
      break;
    case 'Edit':
      el = document.createElement('input');
      el.type = 'text';
      el.spellcheck = false;
      el.autocomplete = 'off';
      // A touch keyboard of digits, with the locale's decimal separator.
      el.inputMode = 'decimal';
      fontOf(el);
      // Named by its caption panel (setLabelledBy); its text is its value, never its name.
      el.addEventListener('input', () => sendText(id, el.value));
      // The whole text is selected when the field gets the focus from the keyboard.
      el.addEventListener('focus', () => { if (!state.pointerFocus) el.select(); });
      break;
    case 'Panel':
    case 'GroupBox': {
      el = document.createElement('div');
      el.className = 'face';
      if (kind === 'GroupBox')
        el.setAttribute('role', 'group');
      const c = document.createElement('canvas');
      c.setAttribute('aria-hidden', 'true');
      const t = document.createElement('span');
      t.className = 'text';
      el.append(c, t);
      break;
    }
    default:
      // Painted on the surface: the element only carries the text and the cursor.
      el = document.createElement('div');
      el.className = 'painted';
      if (kind === 'Image')
        el.setAttribute('role', 'img');
      break;
  }
  if (decorative) {
    el.removeAttribute('role');
    el.setAttribute('aria-hidden', 'true');
  }
  // Its caption answers the user: a change is read out without moving the focus.
  if (live) {
    el.setAttribute('aria-live', 'polite');
    el.setAttribute('aria-atomic', 'true');
  }
  el.id = 'control-' + id;
  el.classList.add('control');
  el.dataset.name = name;
  el.dataset.control = String(id);
  if (hand)
    el.style.cursor = 'pointer';
  const up = parent ? controls.get(parent) : null;
  (up ? up.el : w.client).append(el);
  controls.set(id, {el, form, kind});
}

export function destroyControl(id) {
  const c = controls.get(id);
  if (c)
    c.el.remove();
  controls.delete(id);
}

export function place(id, left, top, width, height) {
  const c = controls.get(id);
  if (!c)
    return;
  Object.assign(c.el.style, {left: left + 'px', top: top + 'px', width: width + 'px',
                             height: height + 'px'});
}

export function setVisible(id, visible) {
  const c = controls.get(id);
  if (c)
    c.el.hidden = !visible;
}

export function setEnabled(id, enabled) {
  const c = controls.get(id);
  if (!c)
    return;
  if ('disabled' in c.el)
    c.el.disabled = !enabled;
  else
    c.el.setAttribute('aria-disabled', String(!enabled));
}

export function setCaption(id, text) {
  const c = controls.get(id);
  if (!c)
    return;
  switch (c.kind) {
    case 'Button':
      c.el.textContent = text;
      break;
    case 'Edit':
      if (c.el.value !== text)
        c.el.value = text;
      break;
    case 'Panel':
    case 'GroupBox':
      c.el.querySelector('.text').textContent = text;
      c.el.setAttribute('aria-label', text);
      break;
    default:
      c.el.textContent = text.replace(/\r/g, '\n');
      c.el.setAttribute('aria-label', text);
      break;
  }
}

// The control whose caption names control `id`.
export function setLabelledBy(id, label) {
  const c = controls.get(id), l = controls.get(label);
  if (c && l)
    c.el.setAttribute('aria-labelledby', l.el.id);
}

// The controls of form `form` in the order the program reads them (its ReadingOrder): each group
// is a container's id (0: the client), the number of its controls, and their ids, first to last.
// Nothing moves in the page, so the stacking stays: each container owns its controls in that
// order (aria-owns).
export function setReadingOrder(form, groups) {
  const w = windows.get(form);
  if (!w)
    return;
  for (let i = 0; i < groups.length; i += 2 + groups[i + 1]) {
    const holder = groups[i] ? controls.get(groups[i])?.el : w.client;
    const ids = groups.slice(i + 2, i + 2 + groups[i + 1]).map((id) => controls.get(id)?.el.id);
    holder?.setAttribute('aria-owns', ids.filter((id) => id).join(' '));
  }
}

export function setFace(id, bits, width, height) {
  const c = controls.get(id);
  if (c)
    showFace(c.el.querySelector('canvas'), bits, width, height);
}

// A press of the pointer gives the focus it brings as the pointer's.
export function listen() {
  document.addEventListener('pointerdown', () => {
    state.pointerFocus = true;
    setTimeout(() => { state.pointerFocus = false; }, 0);
  }, true);
}
