// The frame's parts that windows, boxes and the help viewer share: a caption with a close box,
// and moving by it.

// A caption and a close box, as the windows and boxes of the classic desktop have.
export function titleBar(caption, onClose) {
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
  bar.append(title, close);
  return bar;
}

export function dragByTitle(el, bar) {
  bar.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || e.target.closest('button'))
      return;
    const dx = e.clientX - el.offsetLeft, dy = e.clientY - el.offsetTop;
    bar.setPointerCapture(e.pointerId);
    const move = (m) => {
      el.style.left = Math.max(0, m.clientX - dx) + 'px';
      el.style.top = Math.max(0, m.clientY - dy) + 'px';
    };
    // The capture ends with the button's release and also when the browser cancels the
    // pointer: either way the drag is over.
    const up = () => {
      bar.removeEventListener('pointermove', move);
      bar.removeEventListener('lostpointercapture', up);
    };
    bar.addEventListener('pointermove', move);
    bar.addEventListener('lostpointercapture', up);
  });
}
