// Menus: the bar's items open their drop-downs (which is the item's click, as a drop-down
// opening is on the desktop); a leaf chooses.
import { send } from './queue.js';
import { menuItems, windows } from './state.js';

let beforeMenu = null;  // what had the focus before the keyboard went into the menu bar

export function addMenuItem(form, id, parent, caption, name, hasItems) {
  const w = windows.get(form);
  if (!w)
    return;
  if (!w.menubar) {
    w.menubar = document.createElement('div');
    w.menubar.className = 'menubar';
    w.menubar.setAttribute('role', 'menubar');
    w.bar.after(w.menubar);
  }
  const item = document.createElement('button');
  item.setAttribute('role', 'menuitem');
  item.dataset.name = name;
  item.textContent = caption;
  item.tabIndex = -1;
  const entry = {el: item, form, parent, menu: null, id};
  if (hasItems) {
    item.setAttribute('aria-haspopup', 'menu');
    item.setAttribute('aria-expanded', 'false');
    const menu = document.createElement('div');
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', caption);
    menu.hidden = true;
    entry.menu = menu;
    w.el.append(menu);
  }
  if (parent === 0) {
    w.menubar.append(item);
  } else {
    const up = menuItems.get(parent);
    if (up && up.menu)
      up.menu.append(item);
  }
  menuItems.set(id, entry);
  item.addEventListener('click', () => chooseMenuItem(entry));
  item.addEventListener('keydown', (e) => menuKey(e, entry));
}

export function closeMenus(form) {
  for (const m of menuItems.values()) {
    if (m.form === form && m.menu && !m.menu.hidden) {
      m.menu.hidden = true;
      m.el.classList.remove('open');
      m.el.setAttribute('aria-expanded', 'false');
    }
  }
}

function openMenu(entry) {
  const w = windows.get(entry.form);
  closeMenus(entry.form);
  entry.menu.hidden = false;
  entry.el.classList.add('open');
  entry.el.setAttribute('aria-expanded', 'true');
  const r = entry.el.getBoundingClientRect(), wr = w.el.getBoundingClientRect();
  entry.menu.style.left = (r.left - wr.left - 4) + 'px';
  entry.menu.style.top = (r.bottom - wr.top - 4) + 'px';
  const first = entry.menu.querySelector('[role=menuitem]');
  if (first)
    first.focus();
  send('quorvel_menu', [entry.id]);
}

function chooseMenuItem(entry) {
  if (entry.menu) {
    if (entry.menu.hidden)
      openMenu(entry);
    else
      closeMenus(entry.form);
    return;
  }
  closeMenus(entry.form);
  send('quorvel_menu', [entry.id]);
}

function menuKey(e, entry) {
  const bar = windows.get(entry.form).menubar;
  const top = Array.from(bar.children);
  const inBar = entry.parent === 0;
  const siblings = inBar ? top : Array.from(menuItems.get(entry.parent).menu.children);
  const at = siblings.indexOf(entry.el);
  const step = (d) => siblings[(at + d + siblings.length) % siblings.length].focus();
  if (e.key === 'F1')
    return;
  e.preventDefault();
  if (e.key === 'Escape') {
    closeMenus(entry.form);
    if (!inBar)
      menuItems.get(entry.parent).el.focus();
    else
      leaveMenuBar(entry.form);
  } else if (inBar && (e.key === 'ArrowRight' || e.key === 'ArrowLeft')) {
    step(e.key === 'ArrowRight' ? 1 : -1);
  } else if (!inBar && (e.key === 'ArrowDown' || e.key === 'ArrowUp')) {
    step(e.key === 'ArrowDown' ? 1 : -1);
  } else if (e.key === 'Enter' || e.key === ' ' || (inBar && e.key === 'ArrowDown')) {
    chooseMenuItem(entry);
  }
}

// The keyboard goes into the window's menu bar, and back to where it was on Escape.
export function enterMenuBar(w) {
  beforeMenu = document.activeElement;
  const first = w.menubar.querySelector('[role=menuitem]');
  if (first)
    first.focus();
}

function leaveMenuBar(form) {
  if (beforeMenu && document.contains(beforeMenu))
    beforeMenu.focus();
  else if (windows.has(form))
    windows.get(form).el.focus();
  beforeMenu = null;
}

// A press of the pointer outside every menu closes the open ones.
export function listen() {
  document.addEventListener('pointerdown', (e) => {
    if (!e.target.closest('[role=menu],[role=menubar]'))
      for (const id of windows.keys())
        closeMenus(id);
  }, true);
}
