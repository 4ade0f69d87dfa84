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

// The core's own texts in English (a box's caption and buttons, the number errors) among the
// program's Russian: a text whose letters outside its quotes are all Latin. The quoted part is
// what the user typed, in whatever language, quotes of its own included; it does not decide.
export function isEnglish(text) {
  const own = text.replace(/'.*'/s, '');
  return /[A-Za-z]/.test(own) && !/[^\P{L}A-Za-z]/u.test(own);
}

// Marks `el` with the language of `text`, so that a voice reads it in its own.
export function markLanguage(el, text) {
  el.lang = isEnglish(text) ? 'en' : 'ru';
}

// `text` into `el` in its language; in an English text, a quoted part in Cyrillic (what the user
// typed) is read as Russian.
export function showInLanguage(el, text) {
  markLanguage(el, text);
  const quote = el.lang === 'en' ? /'.*'/s.exec(text) : null;
  if (!quote || !/\p{Script=Cyrillic}/u.test(quote[0])) {
    el.textContent = text;
    return;
  }
  const typed = document.createElement('span');
  typed.lang = 'ru';
  typed.textContent = quote[0];
  el.replaceChildren(text.slice(0, quote.index), typed, text.slice(quote.index + quote[0].length));
}
