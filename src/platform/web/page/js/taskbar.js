// The task bar along the viewport's bottom: one entry a shown window, in the order they were
// shown, the active window's pressed. An entry asks the program to raise and activate its
// window; the program answers by activating it as it would any other way. F6 brings the
// keyboard here (keyboard.js): the arrows move along the entries, Enter or Space raises one, and
// Escape or F6 again goes back to the active window.
import { send } from './queue.js';
import { state, windows } from './state.js';

const taskBar = () => document.getElementById('taskbar');
const entryOf = (id) => taskBar().querySelector(`[data-task-id="${id}"]`);
let active = 0;

// `caption` null: the window is hidden and its entry goes.
export function showTask(id, caption) {
  let entry = entryOf(id);
  if (caption === null) {
    entry?.remove();
    return;
  }
  if (entry)
    return;
  entry = document.createElement('button');
  entry.type = 'button';
  entry.className = 'task';
  entry.tabIndex = -1;
  entry.dataset.taskId = String(id);
  entry.dataset.task = windows.get(id).el.dataset.form;
  const icon = document.createElement('img');
  icon.src = 'icon.svg';
  icon.alt = '';
  const label = document.createElement('span');
  label.textContent = caption;
  entry.append(icon, label);
  entry.setAttribute('aria-pressed', String(id === active));
  // The keyboard stays where it is until the program moves it.
  entry.addEventListener('mousedown', (e) => e.preventDefault());
  entry.addEventListener('click', () => send('quorvel_raise', [id]));
  taskBar().append(entry);
}

export function showActive(id) {
  active = id;
  for (const entry of taskBar().children)
    entry.setAttribute('aria-pressed', String(entry.dataset.taskId === String(id)));
}

export function hideTaskBar() {
  taskBar().hidden = true;
}

export const inTaskBar = (el) => !!(el && el.closest && el.closest('#taskbar'));

// The keyboard onto the active window's entry, or the first.
export function enterTaskBar() {
  const bar = taskBar();
  (bar.querySelector('[aria-pressed=true]') ?? bar.querySelector('.task'))?.focus();
}

export function leaveTaskBar() {
  if (windows.has(state.activeForm))
    send('quorvel_raise', [state.activeForm]);
}

export function listen() {
  taskBar().addEventListener('keydown', (e) => {
    const entries = Array.from(taskBar().querySelectorAll('.task'));
    const at = entries.indexOf(document.activeElement);
    const to = {ArrowRight: at + 1, ArrowDown: at + 1, ArrowLeft: at - 1, ArrowUp: at - 1,
                Home: 0, End: entries.length - 1}[e.key];
    if (to !== undefined && entries.length) {
      e.preventDefault();
      entries[(to + entries.length) % entries.length].focus();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      leaveTaskBar();
    }
  });
}
