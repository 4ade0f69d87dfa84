// The help viewer: one window over its owner, made at its first showing and kept.
import { fitScale, showInView } from './fit.js';
import { send } from './queue.js';
import { windows } from './state.js';
import { dragByTitle, titleBar } from './titlebar.js';

const viewer = () => document.getElementById('help-viewer');

export function showHelp(owner, caption, shut, title, text) {
  let v = viewer();
  if (!v) {
    v = document.createElement('div');
    v.id = 'help-viewer';
    v.className = 'box help';
    v.setAttribute('role', 'dialog');
    // Closed by the user: the program gives the keyboard back to the viewer's owner.
    const hide = () => {
      if (v.hidden)
        return;
      v.hidden = true;
      send('quorvel_help_closed', []);
    };
    v.append(titleBar('', hide));
    v.insertAdjacentHTML('beforeend', '<div class="body"><h2></h2><pre tabindex="0"></pre></div>' +
      '<div class="buttons"><button type="button" class="shut"></button></div>');
    v.querySelector('.shut').addEventListener('click', hide);
    v.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.preventDefault();
        hide();
      }
      e.stopPropagation();
    });
    document.body.append(v);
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
  // Over its owner window, as far into the screen as it must.
  const r = windows.get(owner)?.el.getBoundingClientRect();
  showInView(v, r ? r.left + 40 * fitScale() : null, r ? r.top + 40 * fitScale() : null);
  v.style.zIndex = '50';
  v.querySelector('.shut').focus();
}

export function hideHelp() {
  const v = viewer();
  if (v)
    v.hidden = true;
}

// Whether `el` lies in the help viewer, which keeps its keys to itself.
export const inHelp = (el) => !!(el && el.closest && el.closest('#help-viewer'));
