// The frame's parts that windows, boxes and the help viewer share: a caption with a close box,
// and moving by it; and a drag by the pointer, which the frames' other parts use too.
import { placeScale } from './fit.js';

// A caption and a close box, as the windows and boxes of the classic desktop have; with
// `onHelp`, a help button before the close box where the pointer is a finger, which has no F1
// key to press.
export function titleBar(caption, onClose, onHelp = null) {
  const bar = document.createElement('div');
  bar.className = 'titlebar';
  const title = document.createElement('span');
  title.className = 'caption';
  title.textContent = caption;
  bar.append(title);
  if (onHelp)
    bar.append(barButton('helpkey', '?', 'Справка', onHelp));
  bar.append(barButton('close', '×', 'Закрыть', onClose));
  return bar;
}

// Out of the tab order, as the classic frame's buttons are.
function barButton(className, face, name, onClick) {
  const b = document.createElement('button');
  b.className = className;
  b.textContent = face;
  b.tabIndex = -1;
  b.setAttribute('aria-label', name);
  b.addEventListener('click', onClick);
  return b;
}

export function dragByTitle(el, bar) {
  bar.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || e.target.closest('button'))
      return;
    const k = placeScale(el);
    const dx = e.clientX / k - el.offsetLeft, dy = e.clientY / k - el.offsetTop;
    followPointer(bar, e, (m) => {
      el.style.left = Math.max(0, Math.round(m.clientX / k - dx)) + 'px';
      el.style.top = Math.max(0, Math.round(m.clientY / k - dy)) + 'px';
    });
  });
}

// From the press `e` on `el`, each move of the pointer goes to `move` until the drag is over.
export function followPointer(el, e, move, end = () => {}) {
  el.setPointerCapture(e.pointerId);
  // The capture ends with the button's release and also when the browser cancels the pointer:
  // either way the drag is over.
  const up = () => {
    el.removeEventListener('pointermove', move);
    el.removeEventListener('lostpointercapture', up);
    end();
  };
  el.addEventListener('pointermove', move);
  el.addEventListener('lostpointercapture', up);
}
