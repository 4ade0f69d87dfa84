// The desktop fitted to the screen. Where the viewport is smaller than the windows, the whole
// desktop is scaled down, proportions and layout kept; on a phone held upright the active
// window fills the width (the scale follows it) and the task bar switches between the windows.
// Pinch zoom stays the browser's: it scales what is fitted here. The program places its windows
// on the desktop as if it were the screen, in the desktop's own pixels.
import { desktop, windows } from './state.js';

const PHONE_WIDTH = 600;  // narrower and upright: a phone in portrait
const TASKBAR = 28;       // the task bar's height (style.css), never scaled: it stays tappable
const TASKBAR_ROOM = 32;  // the room each window keeps below it (.window::after)

let scale = 1;  // viewport pixels a desktop pixel
let upright = false;
let active = 0;
const rescaled = [];

export const fitScale = () => scale;
// Device pixels a surface pixel: the screen's ratio times the fit.
export const deviceScale = () => window.devicePixelRatio * scale;
// `f` runs whenever deviceScale may have changed.
export const onRescale = (f) => rescaled.push(f);
// Viewport pixels a pixel of `el`'s place: the desktop's windows stand in scaled pixels, the
// boxes and the help viewer in the viewport's own.
export const placeScale = (el) => (el.closest('#desktop') ? scale : 1);

// The windows' design sizes and the program's places for them: a user's drag or sizing never
// makes the desktop smaller.
function extent() {
  let width = 0, height = 0;
  for (const w of windows.values()) {
    const [left, top] = w.placedAt ?? [0, 0];
    width = Math.max(width, left + w.designSize[0]);
    height = Math.max(height, top + w.designSize[1]);
  }
  return [width, height];
}

// The program's screen: the viewport less the task bar, in desktop pixels. Upright, where each
// window is shown alone, a screen just large enough for the largest: turned across, the
// windows then stand as on a small screen, not scattered down a tall one.
export function desktopSize() {
  if (upright && windows.size) {
    const sizes = [...windows.values()].map((w) => w.designSize);
    return [Math.max(...sizes.map((s) => s[0])), Math.max(...sizes.map((s) => s[1]))];
  }
  const [vw, vh] = screenSize();
  return [Math.floor(vw / scale), Math.floor(Math.max(0, vh - TASKBAR) / scale)];
}

// The screen in CSS pixels. Content wider than the screen makes a mobile browser widen its
// layout viewport and zoom out below 1 to show it all, as a tablet turned upright does to the
// windows placed for it across; the visual viewport at its scale is then the screen.
function screenSize() {
  const v = window.visualViewport;
  if (v && v.scale < 1)
    return [Math.round(v.width * v.scale), Math.round(v.height * v.scale)];
  return [window.innerWidth, window.innerHeight];
}

export function refit() {
  const [width, height] = extent();
  const [vw, vh] = screenSize();
  const wasScale = scale;
  upright = vw < vh && vw < PHONE_WIDTH && width > vw;
  if (!width || !height)
    scale = 1;
  else if (upright)
    scale = vw / (windows.get(active) ?? [...windows.values()][0]).designSize[0];
  else
    scale = Math.min(1, vw / width, (vh - TASKBAR) / height, vh / (height + TASKBAR_ROOM));
  document.documentElement.classList.toggle('upright', upright);
  place();
  if (scale !== wasScale)
    for (const f of rescaled)
      f();
}

// Upright, the active window's frame stands at the viewport's top-left corner.
function place() {
  const el = desktop();
  if (!el)
    return;
  const w = upright ? windows.get(active) : null;
  if (scale === 1 && !w) {
    el.style.transform = '';
    return;
  }
  const dx = w ? -w.el.offsetLeft * scale : 0, dy = w ? -w.el.offsetTop * scale : 0;
  el.style.transform = `translate(${dx}px, ${dy}px) scale(${scale})`;
}

export function fitActive(id) {
  active = id;
  if (upright)
    refit();
}

// `el` (a box or the help viewer, position: fixed) wholly in the visible part of the screen,
// scaled as the desktop and further down where it would not fit; `left` and `top` where it
// would stand, in viewport pixels (null: centred).
export function showInView(el, left = null, top = null) {
  const v = window.visualViewport ?? {offsetLeft: 0, offsetTop: 0, width: window.innerWidth,
                                      height: window.innerHeight};
  // Its own room is the desktop's, in the desktop's pixels.
  el.style.maxWidth = scale < 1 ? 100 / scale + 'vw' : '';
  el.style.maxHeight = scale < 1 ? 100 / scale + 'vh' : '';
  const k = Math.min(scale, v.width / el.offsetWidth, v.height / el.offsetHeight);
  el.style.transformOrigin = '0 0';
  el.style.transform = k === 1 ? '' : `scale(${k})`;
  const w = el.offsetWidth * k, h = el.offsetHeight * k;
  const x = left ?? v.offsetLeft + (v.width - w) / 2, y = top ?? v.offsetTop + (v.height - h) / 2;
  el.style.left = within(x, v.offsetLeft, v.width - w) + 'px';
  el.style.top = within(y, v.offsetTop, v.height - h) + 'px';
}

// `at` as a whole pixel from `start` to `start + room`, both included. A pinch leaves the
// visible part at fractional pixels: rounded down, an edge would stand outside it.
function within(at, start, room) {
  const first = Math.ceil(start), last = Math.floor(start + room);
  return first <= last ? Math.min(Math.max(Math.floor(at), first), last) : start;
}

export function listen() {
  window.addEventListener('resize', refit);
  // A change of zoom changes the ratio; a media query on it fires once each time.
  const watchRatio = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      for (const f of rescaled)
        f();
      watchRatio();
    }, {once: true});
  };
  watchRatio();
}
