// The decimal separator of the browser's language, for the program's numbers.
import { call, enqueue, send } from './queue.js';

function separatorOf(language) {
  try {
    const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
    const c = part ? part.value : '.';
    return c.length === 1 && c.charCodeAt(0) < 0x80 ? c.charCodeAt(0) : 46;
  } catch (e) {
    return 46;
  }
}

// Resolves once the first frame is on the screen: rendering runs before timers queued from a
// frame's own callback. A hidden page paints no frame, so a timer stands in for it there.
const FRAME_DUE_MS = 250;
export function afterFirstFrame() {
  return new Promise((resolve) => {
    setTimeout(resolve, FRAME_DUE_MS);
    requestAnimationFrame(() => setTimeout(resolve, 0));
  });
}

// The locale's number format takes ICU tens of milliseconds to load the first time: the
// program starts with the point and learns the page's own separator once its first frame is
// painted. The queue holds that as its first job, so no event of the user's overtakes it.
export function decimalSeparator() {
  enqueue(async () => {
    await afterFirstFrame();
    return call('quorvel_separator', [separatorOf(navigator.language)]);
  });
  return 46;
}

export function listen() {
  window.addEventListener('languagechange', () => {
    send('quorvel_separator', [separatorOf(navigator.language)]);
  });
}
