// The page side of the browser backend: windows, controls, menus, boxes and the help viewer as DOM
// elements, each form's surface one canvas showing the core's pixels. The program's C++ side
// calls the functions of Module.quorvelPage; the page's events go back through the quorvel_*
// exports, one at a time, and none while a box is open.
'use strict';

var Module = (function () {
  const desktop = () => document.getElementById('desktop');
  const decoder = new TextDecoder();
  const encoder = new TextEncoder();
  const windows = new Map();   // form id -> {el, client, canvas, ctx, menubar, tabOrder, ...}
  const controls = new Map();  // control id -> {el, form, kind, face}
  const menuItems = new Map(); // item id -> {el, form, parent, menu}
  const Kind = {Button: 0, Label: 1, Panel: 2, GroupBox: 3, Edit: 4, Image: 5};
  // Windows bottom first. Their z-indexes are their places here, so they stay below the help
  // viewer (50), the boxes' shade (100) and the boxes (101) however often they are raised.
  const stack = [];
  let blitFrame = 0;      // the frame that copies the windows' changed pixels, once asked for
  let modal = 0;          // boxes open
  let running = null;     // the event being handled, a promise
  const queue = [];
  let activeForm = 0;
  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });

  const css = (c) => '#' + (c & 0xFFFFFF).toString(16).padStart(6, '0');

  // One event at a time, in order; a handler that opens a box finishes before the next starts.
  function call(name, args) {
    return Module.ccall(name, null, args.map(() => 'number'), args, {async: true});
  }
  function enqueue(run) {
    if (modal || page.ended_)
      return;
    queue.push(run);
    if (!running)
      pump();
  }
  function pump() {
    const next = queue.shift();
    if (!next) {
      running = null;
      return;
    }
    let result;
    try {
      result = next();
    } catch (e) {
      console.error(e);
    }
    running = Promise.resolve(result).catch((e) => console.error(e)).then(pump);
  }
  function send(name, args) {
    enqueue(() => call(name, args));
  }
  // The text goes over as bytes with their length: a NUL in it is kept.
  function sendText(id, value) {
    enqueue(() => {
      const bytes = encoder.encode(value);
      const at = Module._malloc(bytes.length + 1);
      HEAPU8.set(bytes, at);
      return Promise.resolve(call('quorvel_text', [id, at, bytes.length]))
        .finally(() => Module._free(at));
    });
  }

  function formOf(el) {
    const w = el && el.closest ? el.closest('.window') : null;
    return w ? Number(w.dataset.id) : 0;
  }
  function controlOf(el) {
    while (el && el !== document.body) {
      if (el.dataset && el.dataset.control)
        return Number(el.dataset.control);
      el = el.parentElement;
    }
    return 0;
  }

  function activate(id) {
    const w = windows.get(id);
    if (!w)
      return;
    activeForm = id;
    const at = stack.indexOf(w.el);
    if (at >= 0)
      stack.splice(at, 1);
    stack.push(w.el);
    stack.forEach((el, i) => { el.style.zIndex = String(i + 1); });
    for (const other of windows.values())
      other.el.classList.toggle('active', other === w);
  }

  const page = {
    ended_: false,
    text(ptr, length) {
      return decoder.decode(HEAPU8.subarray(ptr, ptr + length));
    },
    setTitle(title) {
      document.title = title;
    },
    // The locale's number format takes ICU tens of milliseconds to load the first time: the
    // program starts with the point and learns the page's own separator right after its first
    // paint, before any event of the user's, which the queue keeps in order behind it.
    decimalSeparator() {
      setTimeout(() => send('quorvel_separator', [separatorOf(navigator.language)]), 0);
      return 46;
    },

    createWindow(id, name, caption, left, top, outerWidth, outerHeight, clientWidth, clientHeight,
                 border, colour, centred) {
      const el = document.createElement('div');
      el.className = 'window';
      el.setAttribute('role', 'dialog');
      el.setAttribute('aria-label', caption);
      el.dataset.id = String(id);
      el.dataset.form = name;
      el.hidden = true;
      el.style.width = outerWidth + 'px';
      el.style.height = outerHeight + 'px';
      const bar = titleBar(caption, () => send('quorvel_close', [id]));
      const host = document.createElement('div');
      host.className = 'host';
      host.style.width = (clientWidth + 2 * border) + 'px';
      host.style.height = (clientHeight + 2 * border) + 'px';
      host.style.background = css(colour);
      const client = document.createElement('div');
      client.className = 'client';
      client.style.left = client.style.top = border + 'px';
      client.style.width = clientWidth + 'px';
      client.style.height = clientHeight + 'px';
      const canvas = document.createElement('canvas');
      canvas.className = 'surface';
      canvas.width = clientWidth;
      canvas.height = clientHeight;
      canvas.style.width = clientWidth + 'px';
      canvas.style.height = clientHeight + 'px';
      canvas.setAttribute('aria-hidden', 'true');
      client.append(canvas);
      host.append(client);
      el.append(bar, host);
      el.tabIndex = -1;  // holds the keyboard while no control of it has the focus
      // A click on a window raises it, as a window manager does; the core hears of it.
      el.addEventListener('pointerdown', () => {
        if (activeForm !== id) {
          activate(id);
          send('quorvel_activated', [id]);
        }
      }, true);
      el.addEventListener('focusin', (e) => {
        if (page.coreFocus_)
          return;
        // The user's focus into a window raises it too, as a click does.
        if (activeForm !== id) {
          activate(id);
          send('quorvel_activated', [id]);
        }
        const c = controlOf(e.target);
        if (c)
          send('quorvel_focused', [c]);
      });
      dragByTitle(el, bar);
      desktop().append(el);
      windows.set(id, {el, bar, host, client, canvas, ctx: canvas.getContext('2d'), menubar: null,
                       tabOrder: []});
    },
    destroyWindow(id) {
      const w = windows.get(id);
      if (w) {
        w.el.remove();
        const at = stack.indexOf(w.el);
        if (at >= 0)
          stack.splice(at, 1);
      }
      windows.delete(id);
    },
    placeWindow(id, left, top) {
      const w = windows.get(id);
      if (!w)
        return;
      w.el.style.left = left + 'px';
      w.el.style.top = top + 'px';
    },
    showWindow(id, visible) {
      const w = windows.get(id);
      if (!w)
        return;
      w.el.hidden = !visible;
      if (visible && !page.shown_) {
        page.shown_ = true;
        performance.mark('quorvel-shown');
        setTimeout(() => readyResolve(), 0);
      }
    },
    activateWindow(id, focus) {
      activate(id);
      page.showFocus(id, focus);
    },
    // The focus where the core puts it; with no control to hold it, the window itself does.
    showFocus(id, focus) {
      const w = windows.get(id);
      const c = controls.get(focus);
      if (!w || w.el.hidden)
        return;
      page.coreFocus_ = true;
      try {
        (c ? c.el : w.el).focus({preventScroll: true});
      } finally {
        page.coreFocus_ = false;
      }
    },
    closeMenus(id) {
      closeMenus(id);
    },
    framePos(id) {
      const w = windows.get(id);
      return w ? [w.el.offsetLeft, w.el.offsetTop] : [0, 0];
    },
    // What changed is gathered per window and copied once a frame: a handler that draws many
    // lines would otherwise copy the same pixels for each of them.
    blit(id, bits, width, height, stride, x, y, w, h) {
      const win = windows.get(id);
      if (!win)
        return;
      if (win.canvas.width !== width || win.canvas.height !== height) {
        win.canvas.width = width;
        win.canvas.height = height;
        win.dirty = { left: 0, top: 0, right: width, bottom: height };  // resizing cleared it
      }
      win.bits = bits;
      win.stride = stride;
      const d = win.dirty;
      win.dirty = d ? {
        left: Math.min(d.left, x), top: Math.min(d.top, y),
        right: Math.max(d.right, x + w), bottom: Math.max(d.bottom, y + h),
      } : { left: x, top: y, right: x + w, bottom: y + h };
      if (!blitFrame)
        blitFrame = requestAnimationFrame(copyChanged);
    },

    addMenuItem(form, id, parent, caption, name, hasItems) {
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
    },
    setTabOrder(form, ids) {
      const w = windows.get(form);
      if (w)
        w.tabOrder = ids;
    },

    createControl(form, id, parent, kind, name, face, size, bold, ink, hand) {
      const w = windows.get(form);
      if (!w)
        return;
      let el;
      const fontOf = (e) => {
        e.style.font = (bold ? 'bold ' : '') + size + 'px "' + face + '", "Liberation Sans", sans-serif';
        e.style.color = css(ink);
      };
      switch (kind) {
        case Kind.Button:
          el = document.createElement('button');
          el.type = 'button';
          fontOf(el);
          el.addEventListener('click', () => send('quorvel_click', [id]));
          break;
        case Kind.Edit:
          el = document.createElement('input');
          el.type = 'text';
          el.spellcheck = false;
          el.autocomplete = 'off';
          fontOf(el);
          el.addEventListener('input', () => {
            // Named after its text, as when the program sets it; the program is not asked back.
            el.setAttribute('aria-label', el.value);
            sendText(id, el.value);
          });
          // The whole text is selected when the field gets the focus from the keyboard.
          el.addEventListener('focus', () => { if (!page.pointerFocus_) el.select(); });
          break;
        case Kind.Panel:
        case Kind.GroupBox: {
          el = document.createElement('div');
          el.className = 'face';
          if (kind === Kind.GroupBox)
            el.setAttribute('role', 'group');
          const c = document.createElement('canvas');
          c.setAttribute('aria-hidden', 'true');
          const t = document.createElement('span');
          t.className = 'text';
          el.append(c, t);
          break;
        }
        default:
          // Painted on the surface: the element only carries the text and the cursor.
          el = document.createElement('div');
          el.className = 'painted';
          if (kind === Kind.Image)
            el.setAttribute('role', 'img');
          break;
      }
      el.classList.add('control');
      el.dataset.name = name;
      el.dataset.control = String(id);
      if (hand)
        el.style.cursor = 'pointer';
      const up = parent ? controls.get(parent) : null;
      (up ? up.el : w.client).append(el);
      controls.set(id, {el, form, kind});
    },
    destroyControl(id) {
      const c = controls.get(id);
      if (c)
        c.el.remove();
      controls.delete(id);
    },
    place(id, left, top, width, height) {
      const c = controls.get(id);
      if (!c)
        return;
      Object.assign(c.el.style, {left: left + 'px', top: top + 'px', width: width + 'px',
                                 height: height + 'px'});
    },
    setVisible(id, visible) {
      const c = controls.get(id);
      if (c)
        c.el.hidden = !visible;
    },
    setEnabled(id, enabled, clicking) {
      const c = controls.get(id);
      if (!c)
        return;
      if ('disabled' in c.el)
        c.el.disabled = !enabled;
      else
        c.el.setAttribute('aria-disabled', String(!enabled));
    },
    setCaption(id, text) {
      const c = controls.get(id);
      if (!c)
        return;
      switch (c.kind) {
        case Kind.Button:
          c.el.textContent = text;
          break;
        case Kind.Edit:
          if (c.el.value !== text)
            c.el.value = text;
          c.el.setAttribute('aria-label', text);
          break;
        case Kind.Panel:
        case Kind.GroupBox:
          c.el.querySelector('.text').textContent = text;
          c.el.setAttribute('aria-label', text);
          break;
        default:
          c.el.textContent = text.replace(/\r/g, '\n');
          c.el.setAttribute('aria-label', text);
          break;
      }
    },
    setFace(id, bits, width, height) {
      const c = controls.get(id);
      if (!c)
        return;
      const canvas = c.el.querySelector('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      putPixels(canvas.getContext('2d'), bits, width, 0, 0, width, height);
    },

    runBox(caption, text, icon, buttons, defaultButton, cancelButton, cancelResult) {
      return new Promise((resolve) => {
        ++modal;
        const shade = document.createElement('div');
        shade.className = 'modal-shade';
        const box = document.createElement('div');
        box.className = 'box';
        box.setAttribute('role', 'alertdialog');
        box.setAttribute('aria-modal', 'true');
        box.setAttribute('aria-label', caption);
        const bar = titleBar(caption, () => finish(cancelResult));
        const body = document.createElement('div');
        body.className = 'body';
        const icons = ['', 'warning', 'stop', 'information', 'question'];
        if (icon > 0) {
          const img = document.createElement('div');
          img.className = 'icon';
          img.setAttribute('role', 'img');
          img.setAttribute('aria-label', icons[icon]);
          img.innerHTML = iconSvg(icon);
          body.append(img);
        }
        const p = document.createElement('div');
        p.className = 'text';
        p.id = 'box-text-' + modal;
        p.textContent = text;
        box.setAttribute('aria-describedby', p.id);
        body.append(p);
        const row = document.createElement('div');
        row.className = 'buttons';
        const made = buttons.map((b, i) => {
          const button = document.createElement('button');
          button.type = 'button';
          button.textContent = b.caption;
          if (i === defaultButton)
            button.classList.add('default');
          button.addEventListener('click', () => finish(b.result));
          row.append(button);
          return button;
        });
        box.append(bar, body, row);
        document.body.append(shade, box);
        dragByTitle(box, bar);
        // Centred in the viewport, which stands for the screen.
        box.style.left = Math.max(0, Math.floor((window.innerWidth - box.offsetWidth) / 2)) + 'px';
        box.style.top = Math.max(0, Math.floor((window.innerHeight - box.offsetHeight) / 2)) + 'px';
        const cancel = () => cancelButton >= 0 ? made[cancelButton].click() : finish(cancelResult);
        box.addEventListener('keydown', (e) => {
          if (e.key === 'Escape') {
            e.preventDefault();
            cancel();
          } else if (e.key === 'Tab') {
            e.preventDefault();
            const at = made.indexOf(document.activeElement);
            made[(at + (e.shiftKey ? made.length - 1 : 1) + made.length) % made.length].focus();
          } else if (e.key === 'F1') {
            e.preventDefault();
          } else if (!e.ctrlKey && !e.metaKey && e.key.length === 1) {
            const letter = e.key.toUpperCase();
            const i = buttons.findIndex((b) => b.letter && b.letter.toUpperCase() === letter);
            if (i >= 0) {
              e.preventDefault();
              made[i].click();
            }
          }
          e.stopPropagation();
        });
        if (made[defaultButton])
          made[defaultButton].focus();
        let done = false;
        function finish(result) {
          if (done)
            return;
          done = true;
          shade.remove();
          box.remove();
          --modal;
          resolve(result);
        }
      });
    },

    showHelp(owner, caption, shut, title, text) {
      let viewer = document.getElementById('help-viewer');
      if (!viewer) {
        viewer = document.createElement('div');
        viewer.id = 'help-viewer';
        viewer.className = 'box help';
        viewer.setAttribute('role', 'dialog');
        const hide = () => {
          if (viewer.hidden)
            return;
          viewer.hidden = true;
          send('quorvel_help_closed', []);
        };
        viewer.append(titleBar('', hide));
        viewer.insertAdjacentHTML('beforeend', '<div class="body"><h2></h2><pre tabindex="0"></pre></div>' +
          '<div class="buttons"><button type="button" class="shut"></button></div>');
        viewer.querySelector('.shut').addEventListener('click', hide);
        viewer.addEventListener('keydown', (e) => {
          if (e.key === 'Escape') {
            e.preventDefault();
            hide();
          }
          e.stopPropagation();
        });
        document.body.append(viewer);
        dragByTitle(viewer, viewer.querySelector('.titlebar'));
      }
      viewer.querySelector('.shut').textContent = shut;
      viewer.setAttribute('aria-label', caption);
      viewer.querySelector('.caption').textContent = caption;
      const h = viewer.querySelector('h2');
      h.textContent = title;
      h.hidden = !title;
      viewer.querySelector('pre').textContent = text;
      viewer.hidden = false;
      // Over its owner window.
      const w = windows.get(owner);
      if (w) {
        viewer.style.left = (w.el.offsetLeft + 40) + 'px';
        viewer.style.top = (w.el.offsetTop + 40) + 'px';
      }
      viewer.style.zIndex = '50';
      viewer.querySelector('.shut').focus();
    },

    ended() {
      page.ended_ = true;
      for (const w of windows.values())
        w.el.hidden = true;
      const viewer = document.getElementById('help-viewer');
      if (viewer)
        viewer.hidden = true;
      document.getElementById('ended').hidden = false;
      window.quorvel.ended = true;
    },
  };

  // Core pixels are 0xFFRRGGBB words; a canvas wants R, G, B, A bytes.
  function copyChanged() {
    blitFrame = 0;
    for (const win of windows.values()) {
      const d = win.dirty;
      if (!d)
        continue;
      win.dirty = null;
      putPixels(win.ctx, win.bits, win.stride, d.left, d.top, d.right - d.left, d.bottom - d.top);
    }
  }

  function putPixels(ctx, bits, stride, x, y, w, h) {
    if (w <= 0 || h <= 0)
      return;
    const image = ctx.createImageData(w, h);
    const out = new Uint32Array(image.data.buffer);
    const words = HEAPU32;
    let o = 0;
    for (let j = 0; j < h; ++j) {
      let at = (bits >> 2) + (y + j) * stride + x;
      for (let i = 0; i < w; ++i) {
        const p = words[at++];
        out[o++] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
      }
    }
    ctx.putImageData(image, x, y);
  }

  function separatorOf(language) {
    try {
      const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
      const c = part ? part.value : '.';
      return c.length === 1 && c.charCodeAt(0) < 0x80 ? c.charCodeAt(0) : 46;
    } catch (e) {
      return 46;
    }
  }

  // A caption and a close box, as the windows and boxes of the classic desktop have.
  function titleBar(caption, onClose) {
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

  function dragByTitle(el, bar) {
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

  function iconSvg(kind) {
    const shapes = {
      1: '<path d="M16 2 L31 29 H1 Z" fill="#fc0" stroke="#000"/><text x="16" y="26" font-size="18" text-anchor="middle" font-weight="bold">!</text>',
      2: '<circle cx="16" cy="16" r="14" fill="#d00" stroke="#600"/><path d="M10 10 L22 22 M22 10 L10 22" stroke="#fff" stroke-width="3"/>',
      3: '<circle cx="16" cy="16" r="14" fill="#fff" stroke="#008"/><text x="16" y="24" font-size="18" text-anchor="middle" fill="#008" font-weight="bold">i</text>',
      4: '<circle cx="16" cy="16" r="14" fill="#fff" stroke="#008"/><text x="16" y="24" font-size="18" text-anchor="middle" fill="#008" font-weight="bold">?</text>',
    };
    return '<svg width="32" height="32" viewBox="0 0 32 32" aria-hidden="true">' + shapes[kind] + '</svg>';
  }

  // Menus: the bar's items open their drop-downs (which is the item's click, as a drop-down
  // opening is on the desktop); a leaf chooses.
  function closeMenus(form) {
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
  let beforeMenu = null;
  function leaveMenuBar(form) {
    if (beforeMenu && document.contains(beforeMenu))
      beforeMenu.focus();
    else if (windows.has(form))
      windows.get(form).el.focus();
    beforeMenu = null;
  }

  // Keys the layer handles itself: F1, Tab within a window, Alt into the menu bar.
  let altAlone = false;
  document.addEventListener('keydown', (e) => {
    if (modal || page.ended_)
      return;
    altAlone = e.key === 'Alt';
    if (e.key === 'F1') {
      e.preventDefault();
      const el = document.activeElement;
      if (el && el.closest && el.closest('#help-viewer'))
        return;
      const form = formOf(el) || activeForm;
      const inMenu = !!(el && el.closest && el.closest('[role=menubar],[role=menu]'));
      send('quorvel_help', [form, inMenu ? 1 : 0]);
    } else if (e.key === 'Tab') {
      const el = document.activeElement;
      if (el && el.closest && el.closest('#help-viewer'))
        return;
      const form = formOf(el) || activeForm;
      if (!windows.has(form))
        return;
      e.preventDefault();
      send('quorvel_tab', [form, e.shiftKey ? 0 : 1]);
    }
  }, true);
  document.addEventListener('keyup', (e) => {
    if (modal || page.ended_ || e.key !== 'Alt' || !altAlone)
      return;
    altAlone = false;
    const w = windows.get(formOf(document.activeElement) || activeForm);
    if (!w || !w.menubar)
      return;
    e.preventDefault();
    beforeMenu = document.activeElement;
    const first = w.menubar.querySelector('[role=menuitem]');
    if (first)
      first.focus();
  }, true);
  document.addEventListener('pointerdown', (e) => {
    page.pointerFocus_ = true;
    setTimeout(() => { page.pointerFocus_ = false; }, 0);
    if (!e.target.closest('[role=menu],[role=menubar]'))
      for (const id of windows.keys())
        closeMenus(id);
  }, true);
  window.addEventListener('languagechange', () => {
    send('quorvel_separator', [separatorOf(navigator.language)]);
  });

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))
    navigator.serviceWorker.register('sw.js').catch(() => {});

  // Resolves once every event sent so far has been handled.
  async function idle() {
    while (running)
      await running;
  }

  window.quorvel = {ready, idle, ended: false};
  return {quorvelPage: page, noExitRuntime: true,
          onRuntimeInitialized: () => performance.mark('quorvel-runtime'), print: (t) => console.log(t),
          printErr: (t) => console.warn(t)};
})();
