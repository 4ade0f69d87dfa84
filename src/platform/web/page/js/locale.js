// The decimal separator of the browser's language, for the program's numbers.
import { send } from './queue.js';

function separatorOf(language) {
  try {
    const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
    const c = part ? part.value : '.';
    return c.length === 1 && c.charCodeAt(0) < 0x80 ? c.charCodeAt(0) : 46;
  } catch (e) {
    return 46;
  }
}

// The locale's number format takes ICU tens of milliseconds to load the first time: the
// program starts with the point and learns the page's own separator right after its first
// paint, before any event of the user's, which the queue keeps in order behind it.
export function decimalSeparator() {
  setTimeout(() => send('quorvel_separator', [separatorOf(navigator.language)]), 0);
  return 46;
}

export function listen() {
  window.addEventListener('languagechange', () => {
    send('quorvel_separator', [separatorOf(navigator.language)]);
  });
}
