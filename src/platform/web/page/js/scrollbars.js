// A window's scroll bars, drawn as the classic desktop's: an arrow at each end, the track
// between, a thumb as long against the track as the page is against the whole. The program
// decides whether a bar shows and its range; a move is reported to it, and it shifts the surface
// and the controls itself.
import { fitScale } from './fit.js';
import { followPointer } from './titlebar.js';

const LINE = 1;               // an arrow's step, as the desktop's bar steps
const MIN_THUMB = 8;
const DELAY = 400, REPEAT = 50;  // a held arrow or track repeats after DELAY, every REPEAT ms

function part(className) {
  const el = document.createElement('div');
  el.className = className;
  return el;
}

// `onMove` is called after the position changed by the user's doing.
export function scrollBar(vertical, onMove) {
  const el = part('scrollbar ' + (vertical ? 'v' : 'h'));
  el.setAttribute('role', 'scrollbar');
  el.setAttribute('aria-orientation', vertical ? 'vertical' : 'horizontal');
  el.setAttribute('aria-valuemin', '0');
  el.hidden = true;
  const dec = part('arrow dec'), track = part('track'), thumb = part('thumb'), inc = part('arrow inc');
  track.append(thumb);
  el.append(dec, track, inc);
  const bar = {el, vertical, track, thumb, max: 0, page: 1, pos: 0, length: 0, onMove};
  // The bars never take the keyboard focus from the control that has it.
  el.addEventListener('mousedown', (e) => e.preventDefault());
  held(dec, () => moveBy(bar, -LINE));
  held(inc, () => moveBy(bar, LINE));
  held(track, (e) => {
    // A page towards the pointer, until the thumb reaches it.
    const at = coordinate(bar, e) - track.getBoundingClientRect()[vertical ? 'top' : 'left'] / fitScale();
    const {offset, size} = thumbPlace(bar);
    if (at < offset)
      moveBy(bar, -bar.page);
    else if (at >= offset + size)
      moveBy(bar, bar.page);
  }, (e) => e.target === track);
  dragThumb(bar);
  return bar;
}

// The bar's place in the host, its length along its direction and its thickness across it.
export function placeBar(bar, left, top, length, thickness) {
  bar.length = length;
  bar.thickness = thickness;
  Object.assign(bar.el.style, {
    left: left + 'px', top: top + 'px',
    width: (bar.vertical ? thickness : length) + 'px',
    height: (bar.vertical ? length : thickness) + 'px',
  });
  draw(bar);
}

// The program's range; the position stays inside it, as the program's own does.
export function setRange(bar, max, page) {
  bar.max = Math.max(0, max);
  bar.page = Math.max(1, page);
  bar.pos = clamp(bar, bar.pos);
  bar.el.setAttribute('aria-valuemax', String(bar.max));
  draw(bar);
}

export function moveTo(bar, pos) {
  pos = clamp(bar, pos);
  if (pos === bar.pos)
    return;
  bar.pos = pos;
  draw(bar);
  bar.onMove();
}

const moveBy = (bar, delta) => moveTo(bar, bar.pos + delta);
const clamp = (bar, pos) => Math.min(bar.max, Math.max(0, Math.round(pos)));
// In the desktop's pixels, whatever the fit.
const coordinate = (bar, e) => (bar.vertical ? e.clientY : e.clientX) / fitScale();

// Where the thumb stands in the track, and its size; size 0: the track has no room for it.
function thumbPlace(bar) {
  const track = Math.max(0, bar.length - 2 * bar.thickness);
  if (bar.max === 0 || track < MIN_THUMB)
    return {offset: 0, size: 0, free: 0};
  const size = Math.max(MIN_THUMB, Math.round(track * bar.page / (bar.max + bar.page)));
  const free = track - size;
  return {offset: Math.round(bar.pos * free / bar.max), size, free};
}

function draw(bar) {
  const {offset, size} = thumbPlace(bar);
  bar.thumb.hidden = size === 0;
  bar.thumb.style[bar.vertical ? 'top' : 'left'] = offset + 'px';
  bar.thumb.style[bar.vertical ? 'height' : 'width'] = size + 'px';
  bar.el.setAttribute('aria-valuenow', String(bar.pos));
}

// `step` runs at the press and again while the button stays down over `el`.
function held(el, step, accepts = () => true) {
  el.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || !accepts(e))
      return;
    el.classList.add('pressed');
    let last = e;
    step(last);
    let timer = setTimeout(function again() {
      step(last);
      timer = setTimeout(again, REPEAT);
    }, DELAY);
    followPointer(el, e, (m) => { last = m; }, () => {
      clearTimeout(timer);
      el.classList.remove('pressed');
    });
  });
}

function dragThumb(bar) {
  const {thumb} = bar;
  thumb.addEventListener('pointerdown', (e) => {
    if (e.button !== 0)
      return;
    e.stopPropagation();
    const from = coordinate(bar, e), start = bar.pos;
    followPointer(thumb, e, (m) => {
      const {free} = thumbPlace(bar);
      if (free > 0)
        moveTo(bar, start + (coordinate(bar, m) - from) * bar.max / free);
    });
  });
}

// The wheel over the window's client scrolls it: the vertical bar first, the horizontal one
// with Shift or a sideways wheel. A wheel that scrolls nothing is left to the page.
export function wheel(host, hbar, vbar) {
  host.addEventListener('wheel', (e) => {
    const unit = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? vbar.page : 1;
    let dx = e.deltaX * unit, dy = e.deltaY * unit;
    if (e.shiftKey && !dx) {
      dx = dy;
      dy = 0;
    }
    const before = [hbar.pos, vbar.pos];
    if (dy && !vbar.el.hidden)
      moveBy(vbar, dy);
    if (dx && !hbar.el.hidden)
      moveBy(hbar, dx);
    if (hbar.pos !== before[0] || vbar.pos !== before[1])
      e.preventDefault();
  }, {passive: false});
}
