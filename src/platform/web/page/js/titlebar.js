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
  const close = document.createElement('button');
  close.className = 'close';
  close.textContent = '×';
  close.tabIndex = -1;
  close.setAttribute('aria-label', 'Закрыть');
  close.addEventListener('click', onClose);
  bar.append(title);
  if (onHelp) {
    const help = document.createElement('button');
    help.className = 'helpkey';
    help.textContent = '?';
    help.tabIndex = -1;
    help.setAttribute('aria-label', 'Справка');
    help.addEventListener('click', onHelp);
    bar.append(help);
  }
  bar.append(close);
  return bar;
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
