// The help viewer: one window over its owner, made at its first showing and kept. While it is
// open it holds the keyboard, as a box does: Tab goes round its own parts, a press beside it (on
// its shade) takes no focus, and Escape closes it wherever the focus is.
import { fitScale, showInView } from './fit.js';
import { send } from './queue.js';
import { windows } from './state.js';
import { helpShown } from './title.js';
import { dragByTitle, titleBar } from './titlebar.js';

const viewer = () => document.getElementById('help-viewer');
const shade = () => document.getElementById('help-shade');

export function showHelp(owner, caption, shut, title, text) {
  let v = viewer();
  if (!v) {
    v = document.createElement('div');
    v.id = 'help-viewer';
    v.className = 'box help';
    v.setAttribute('role', 'dialog');
    v.setAttribute('aria-modal', 'true');
    const s = document.createElement('div');
    s.id = 'help-shade';
    s.className = 'modal-shade help-shade';
    s.hidden = true;
    s.addEventListener('mousedown', (e) => e.preventDefault());
    v.append(titleBar('', closeHelp));
    v.insertAdjacentHTML('beforeend', '<div class="body"><h2></h2><pre tabindex="0"></pre></div>' +
      '<div class="buttons"><button type="button" class="shut"></button></div>');
    v.querySelector('.shut').addEventListener('click', closeHelp);
    const stops = () => [v.querySelector('pre'), v.querySelector('.shut')];
    v.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        closeHelp();
      } else if (e.key === 'Tab') {
        e.preventDefault();
        const all = stops(), at = all.indexOf(document.activeElement);
        all[(at + (e.shiftKey ? all.length - 1 : 1) + all.length) % all.length].focus();
      }
      e.stopPropagation();
    });
    // The keyboard stays inside: a press on the viewer's text or caption, or anything that takes
    // the focus away, gives it back to the close button.
    v.addEventListener('focusout', (e) => {
      if (!v.hidden && !v.contains(e.relatedTarget))
        setTimeout(() => {
          if (!v.hidden && !v.contains(document.activeElement))
            v.querySelector('.shut').focus();
        }, 0);
    });
    document.body.append(s, v);
    dragByTitle(v, v.querySelector('.titlebar'));
  }
  v.querySelector('.shut').textContent = shut;
  v.setAttribute('aria-label', caption);
  v.querySelector('.caption').textContent = caption;
  const h = v.querySelector('h2');
  h.textContent = title;
  h.hidden = !title;
  v.querySelector('pre').textContent = text;
  v.hidden = false;
  shade().hidden = false;
  helpShown(caption);
  // Over its owner window, as far into the screen as it must.
  const r = windows.get(owner)?.el.getBoundingClientRect();
  showInView(v, r ? r.left + 40 * fitScale() : null, r ? r.top + 40 * fitScale() : null);
  v.style.zIndex = '50';
  v.querySelector('.shut').focus();
}

// Closed by the user: the program gives the keyboard back to the viewer's owner.
export function closeHelp() {
  const v = viewer();
  if (!v || v.hidden)
    return;
  hideHelp();
  send('quorvel_help_closed', []);
}

export function hideHelp() {
  const v = viewer();
  if (!v || v.hidden)
    return;
  v.hidden = true;
  shade().hidden = true;
  helpShown('');
}

// Whether `el` lies in the help viewer, which keeps its keys to itself.
export const helpOpen = () => !!viewer() && !viewer().hidden;

export const inHelp = (el) => !!(el && el.closest && el.closest('#help-viewer'));
