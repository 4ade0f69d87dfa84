// A window's sizing border: the classic 4-pixel frame, dragged by its edges and corners.
import { placeScale } from './fit.js';
import { followPointer } from './titlebar.js';

export const FRAME = 4;
export const MIN_WIDTH = 120, MIN_HEIGHT = 60;  // the outer size, frame included
const CORNER = 16;  // how far a corner's grip reaches along each of its edges

const CURSORS = {n: 'ns-resize', s: 'ns-resize', e: 'ew-resize', w: 'ew-resize',
                 nw: 'nwse-resize', se: 'nwse-resize', ne: 'nesw-resize', sw: 'nesw-resize'};

// Each grip lies in the frame, outside the window's padding box: its sides against that box.
function grips() {
  const out = -FRAME, inner = CORNER - FRAME;
  const along = (side) => ({[side]: inner, [side === 'left' ? 'right' : 'bottom']: inner});
  const list = [
    ['n', {top: out, height: FRAME, ...along('left')}],
    ['s', {bottom: out, height: FRAME, ...along('left')}],
    ['w', {left: out, width: FRAME, ...along('top')}],
    ['e', {right: out, width: FRAME, ...along('top')}],
  ];
  // A corner is two strips, one in each of its edges.
  for (const [v, h] of [['top', 'left'], ['top', 'right'], ['bottom', 'left'], ['bottom', 'right']]) {
    const edges = (v === 'top' ? 'n' : 's') + (h === 'left' ? 'w' : 'e');
    list.push([edges, {[v]: out, [h]: out, width: CORNER, height: FRAME}]);
    list.push([edges, {[v]: out, [h]: out, width: FRAME, height: CORNER}]);
  }
  return list;
}

// `resize(left, top, width, height)` takes the frame's new outer rectangle as the user drags.
export function sizingBorder(el, resize) {
  for (const [edges, place] of grips()) {
    const grip = document.createElement('div');
    grip.className = 'grip';
    grip.dataset.edges = edges;
    for (const [side, px] of Object.entries(place))
      grip.style[side] = px + 'px';
    grip.style.cursor = CURSORS[edges];
    grip.addEventListener('mousedown', (e) => e.preventDefault());
    grip.addEventListener('pointerdown', (e) => drag(e, grip, el, edges, resize));
    el.append(grip);
  }
}

function drag(e, grip, el, edges, resize) {
  if (e.button !== 0)
    return;
  const x0 = e.clientX, y0 = e.clientY, k = placeScale(el);
  const start = {left: el.offsetLeft, top: el.offsetTop, width: el.offsetWidth,
                 height: el.offsetHeight};
  followPointer(grip, e, (m) => {
    const dx = Math.round((m.clientX - x0) / k), dy = Math.round((m.clientY - y0) / k);
    let {left, top, width, height} = start;
    if (edges.includes('e'))
      width = Math.max(MIN_WIDTH, start.width + dx);
    if (edges.includes('s'))
      height = Math.max(MIN_HEIGHT, start.height + dy);
    // The opposite edge stays; the page's top-left corner bounds the moving one.
    if (edges.includes('w')) {
      const right = start.left + start.width;
      left = Math.min(Math.max(0, start.left + dx), right - MIN_WIDTH);
      width = right - left;
    }
    if (edges.includes('n')) {
      const bottom = start.top + start.height;
      top = Math.min(Math.max(0, start.top + dy), bottom - MIN_HEIGHT);
      height = bottom - top;
    }
    resize(left, top, width, height);
  });
}
