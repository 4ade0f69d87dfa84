// The main window's first screen, made at build time so that the page shows it before the module
// has arrived: the page's own script and the program's Asyncify build run under node on a small
// stand-in for the DOM, up to the main window's first showing, and what they made (the window,
// its controls, its task bar entry and the surface's pixels) is written into index.html and
// first-screen.css. The page takes over when it starts (main.js), replacing it in one frame.
//
//   node first_screen.mjs PAGE_DIR SOURCE_INDEX_HTML
//
// PAGE_DIR holds the built page (its js/, style.css and quorvel-asyncify.js/.wasm); its
// index.html and first-screen.css are written. A page that the stand-in cannot run fails here.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { runInThisContext } from 'node:vm';
import { deflateSync } from 'node:zlib';

const [pageDir, sourceIndex] = process.argv.slice(2);
if (!pageDir || !sourceIndex)
  throw new Error('usage: node first_screen.mjs PAGE_DIR SOURCE_INDEX_HTML');

// The stand-in: what the page's script does to the DOM up to the first showing, nothing more.
const kebab = (name) => name.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
const VOID = new Set(['img', 'input', 'br']);

class Text {
  constructor(value) { this.value = String(value); this.parent = null; }
}

class Element {
  constructor(tag) {
    this.tagName = tag.toUpperCase();
    this.attributes = new Map();
    this.children = [];
    this.parent = null;
    this.pixels = null;  // a canvas's RGBA bytes once drawn into
    const styles = this.styles = new Map();
    this.style = new Proxy({}, {
      set: (_, key, value) => { styles.set(kebab(String(key)), String(value)); return true; },
      get: (_, key) => styles.get(kebab(String(key))) ?? '',
    });
    const attributes = this.attributes;
    this.dataset = new Proxy({}, {
      set: (_, key, value) => { attributes.set('data-' + kebab(String(key)), String(value)); return true; },
      get: (_, key) => attributes.get('data-' + kebab(String(key))),
    });
  }
  get parentElement() { return this.parent instanceof Element ? this.parent : null; }
  setAttribute(name, value) { this.attributes.set(name.toLowerCase(), String(value)); }
  getAttribute(name) { return this.attributes.get(name.toLowerCase()) ?? null; }
  removeAttribute(name) { this.attributes.delete(name.toLowerCase()); }
  hasAttribute(name) { return this.attributes.has(name.toLowerCase()); }
  get id() { return this.getAttribute('id') ?? ''; }
  set id(v) { this.setAttribute('id', v); }
  get className() { return this.getAttribute('class') ?? ''; }
  set className(v) { this.setAttribute('class', v); }
  get classList() {
    const names = () => this.className.split(/\s+/).filter(Boolean);
    const put = (list) => { this.className = list.join(' '); };
    return {
      add: (...n) => put([...new Set([...names(), ...n])]),
      remove: (...n) => put(names().filter((c) => !n.includes(c))),
      contains: (n) => names().includes(n),
      toggle: (n, on = !names().includes(n)) => {
        put(on ? [...new Set([...names(), n])] : names().filter((c) => c !== n));
        return on;
      },
    };
  }
  get hidden() { return this.hasAttribute('hidden'); }
  set hidden(v) { if (v) this.setAttribute('hidden', ''); else this.removeAttribute('hidden'); }
  get tabIndex() { return Number(this.getAttribute('tabindex') ?? 0); }
  set tabIndex(v) { this.setAttribute('tabindex', v); }
  get disabled() { return this.hasAttribute('disabled'); }
  set disabled(v) { if (v) this.setAttribute('disabled', ''); else this.removeAttribute('disabled'); }
  get textContent() {
    return this.children.map((c) => (c instanceof Text ? c.value : c.textContent)).join('');
  }
  set textContent(v) {
    for (const c of this.children) c.parent = null;
    this.children = v === '' ? [] : [new Text(v)];
  }
  append(...nodes) {
    for (const n of nodes) {
      const node = typeof n === 'string' ? new Text(n) : n;
      node.parent?.children.splice(node.parent.children.indexOf(node), 1);
      node.parent = this;
      this.children.push(node);
    }
  }
  after(node) {
    const list = this.parent.children;
    node.parent?.children.splice(node.parent.children.indexOf(node), 1);
    node.parent = this.parent;
    list.splice(list.indexOf(this) + 1, 0, node);
  }
  remove() {
    if (this.parent) this.parent.children.splice(this.parent.children.indexOf(this), 1);
    this.parent = null;
  }
  contains(node) {
    for (let n = node; n; n = n.parent) if (n === this) return true;
    return false;
  }
  *walk() {
    for (const c of this.children) {
      if (c instanceof Element) {
        yield c;
        yield* c.walk();
      }
    }
  }
  matches(selector) {
    // What the page's script asks for: a tag, a class, an attribute test, or [data-x="y"].
    return selector.split(',').some((one) => {
      const parts = one.trim().match(/^([a-z]+)?((?:\.[\w-]+)*)((?:\[[^\]]+\])*)$/i);
      if (!parts) throw new Error(`first_screen: selector ${one} is beyond the stand-in`);
      const [, tag, classes, attrs] = parts;
      if (tag && tag.toUpperCase() !== this.tagName) return false;
      for (const c of classes.split('.').filter(Boolean)) if (!this.classList.contains(c)) return false;
      for (const [, name, value] of attrs.matchAll(/\[([\w-]+)(?:="([^"]*)")?\]/g))
        if (value === undefined ? !this.hasAttribute(name) : this.getAttribute(name) !== value) return false;
      return true;
    });
  }
  querySelectorAll(selector) { return [...this.walk()].filter((e) => e.matches(selector)); }
  querySelector(selector) { return this.querySelectorAll(selector)[0] ?? null; }
  closest(selector) {
    for (let e = this; e instanceof Element; e = e.parent) if (e.matches(selector)) return e;
    return null;
  }
  addEventListener() {}
  removeEventListener() {}
  focus() { document.activeElement = this; }
  blur() {}
  get offsetLeft() { return Number.parseInt(this.style.left, 10) || 0; }
  get offsetTop() { return Number.parseInt(this.style.top, 10) || 0; }
  get offsetWidth() { return Number.parseInt(this.style.width, 10) || 0; }
  get offsetHeight() { return Number.parseInt(this.style.height, 10) || 0; }
  getBoundingClientRect() { return { left: 0, top: 0, right: 0, bottom: 0, x: 0, y: 0, width: 0, height: 0 }; }
  // Canvases.
  get width() { return Number(this.getAttribute('width') ?? 300); }
  set width(v) { this.setAttribute('width', v); this.pixels = null; }
  get height() { return Number(this.getAttribute('height') ?? 150); }
  set height(v) { this.setAttribute('height', v); this.pixels = null; }
  getContext() {
    const canvas = this;
    return {
      createImageData: (w, h) => ({ width: w, height: h, data: new Uint8ClampedArray(w * h * 4) }),
      putImageData(image, x, y) {
        const W = canvas.width, H = canvas.height;
        canvas.pixels ??= new Uint8Array(W * H * 4);
        for (let j = 0; j < image.height; ++j) {
          if (y + j < 0 || y + j >= H) continue;
          for (let i = 0; i < image.width; ++i) {
            if (x + i < 0 || x + i >= W) continue;
            canvas.pixels.set(image.data.subarray((j * image.width + i) * 4, (j * image.width + i) * 4 + 4),
                              ((y + j) * W + x + i) * 4);
          }
        }
      },
    };
  }
  // Reflected attributes the page's script sets.
  set type(v) { this.setAttribute('type', v); }
  set src(v) { this.setAttribute('src', v); }
  set alt(v) { this.setAttribute('alt', v); }
  set spellcheck(v) { this.setAttribute('spellcheck', String(v)); }
  set autocomplete(v) { this.setAttribute('autocomplete', v); }
  set value(v) { this.setAttribute('value', v); }
  get value() { return this.getAttribute('value') ?? ''; }
}

const body = new Element('body');
const head = new Element('head');
for (const id of ['desktop', 'taskbar']) {
  const el = new Element('div');
  el.id = id;
  body.append(el);
}
const VIEWPORT = [1280, 900];  // where the build places the window; the page's CSS re-places it
globalThis.window = globalThis;
globalThis.document = {
  documentElement: new Element('html'),
  body,
  head,
  title: '',
  activeElement: body,
  readyState: 'complete',
  createElement: (tag) => new Element(tag),
  getElementById: (id) => [...body.walk()].find((e) => e.id === id) ?? null,
  querySelector: (selector) => body.querySelector(selector),
  querySelectorAll: (selector) => body.querySelectorAll(selector),
  addEventListener() {},
  contains: (node) => body.contains(node),
};
Object.assign(globalThis, {
  innerWidth: VIEWPORT[0],
  innerHeight: VIEWPORT[1],
  addEventListener() {},
  location: new URL('http://first-screen.invalid/'),
  quorvelBuild: 'quorvel-asyncify',
  requestAnimationFrame: (f) => setTimeout(() => f(performance.now()), 16),
  cancelAnimationFrame: (t) => clearTimeout(t),
  PerformanceObserver: class { observe() {} },
  devicePixelRatio: 1,
  matchMedia: () => ({ matches: false, addEventListener() {}, removeEventListener() {} }),
});
Object.defineProperty(globalThis, 'navigator', { value: { language: 'ru-RU' }, configurable: true });
// The taskbar's height, which the page reads from its layout.
const taskbarHeight = Number(readFileSync(join(pageDir, 'style.css'), 'utf8')
  .match(/#taskbar\s*{[^}]*?[\s;]height:\s*(\d+)px/)?.[1]);
if (!taskbarHeight)
  throw new Error('first_screen: no height of #taskbar in style.css');
document.getElementById('taskbar').style.height = taskbarHeight + 'px';

await import(pathToFileURL(join(pageDir, 'js', 'main.js')).href);
const wasm = readFileSync(join(pageDir, 'quorvel-asyncify.wasm'));
Module.instantiateWasm = (imports, receive) => {
  WebAssembly.instantiate(wasm, imports).then(({ instance }) => receive(instance));
  return {};
};
runInThisContext(readFileSync(join(pageDir, 'quorvel-asyncify.js'), 'utf8'), { filename: 'quorvel-asyncify.js' });
// A program that never shows its main window fails the build, never holds it.
await Promise.race([window.quorvel.ready, new Promise((_, reject) => setTimeout(
  () => reject(new Error('first_screen: the main window was not shown within 30 s')), 30000).unref())]);
// The surface reaches its canvas in the frame after the showing.
await new Promise((r) => setTimeout(r, 100));

// What is shown: the shown windows (the main one) and their task bar entries.
const shown = [...document.getElementById('desktop').children].filter((e) => !e.hidden);
if (shown.length !== 1 || shown[0].dataset.form !== 'Form1')
  throw new Error(`first_screen: ${shown.length} windows shown at the start, the main one expected`);
const main = shown[0];
const tasks = [...document.getElementById('taskbar').children];

// A pixel as the canvas keeps it (RGBA, little-endian): its red, green and blue.
const rgb = (w) => [w & 0xFF, (w >>> 8) & 0xFF, (w >>> 16) & 0xFF];

function png(width, height, words) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  // The core draws without anti-aliasing, in few colours: a palette, each pixel one byte.
  const palette = [...new Set(words)];
  if (palette.length > 256)
    throw new Error('first_screen: a surface of more than 256 colours');
  const indexOf = new Map(palette.map((w, i) => [w, i]));
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 3, 0, 0, 0], 8);  // 8 bits, palette
  const plte = Buffer.alloc(palette.length * 3);
  palette.forEach((w, i) => plte.set(rgb(w), i * 3));
  const rows = Buffer.alloc((width + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      rows[y * (width + 1) + 1 + x] = indexOf.get(words[y * width + x]);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('PLTE', plte), chunk('IDAT', deflateSync(rows, { level: 9 })),
                        chunk('IEND', Buffer.alloc(0))]);
}

const hexColour = (w) => '#' + rgb(w).map((c) => c.toString(16).padStart(2, '0')).join('');

// A surface's picture as few pixels as the browser must decode before the first frame (a
// picture of the whole surface holds it back by some 10 ms): the commonest colour as the
// background, and over it a picture for each band of rows that holds any other colour, cut to
// the columns that do.
function surfaceStyles(width, height, rgba) {
  const words = new Uint32Array(rgba.buffer.slice(rgba.byteOffset, rgba.byteOffset + width * height * 4));
  if (words.some((w) => w >>> 24 !== 0xFF))
    throw new Error('first_screen: a surface with transparent pixels');
  const counts = new Map();
  for (const w of words)
    counts.set(w, (counts.get(w) ?? 0) + 1);
  const ground = [...counts].reduce((a, b) => (b[1] > a[1] ? b : a))[0];
  const bands = [];
  let band = null;
  for (let y = 0; y < height; ++y) {
    let left = width, right = -1;
    for (let x = 0; x < width; ++x) {
      if (words[y * width + x] !== ground) {
        left = Math.min(left, x);
        right = x;
      }
    }
    if (right < 0) {
      band = null;
    } else if (band) {
      band.bottom = y;
      band.left = Math.min(band.left, left);
      band.right = Math.max(band.right, right);
    } else {
      bands.push(band = { top: y, bottom: y, left, right });
    }
  }
  const styles = new Map([['background-color', hexColour(ground)]]);
  if (bands.length) {
    const url = ({ top, bottom, left, right }) => {
      const [w, h] = [right - left + 1, bottom - top + 1];
      const cut = new Uint32Array(w * h);
      for (let y = 0; y < h; ++y)
        cut.set(words.subarray((top + y) * width + left, (top + y) * width + left + w), y * w);
      return `url(data:image/png;base64,${png(w, h, cut).toString('base64')})`;
    };
    styles.set('background-image', bands.map(url).join(', '));
    styles.set('background-position', bands.map((b) => `${b.left}px ${b.top}px`).join(', '));
    styles.set('background-repeat', 'no-repeat');
  }
  return styles;
}

// The page's Content-Security-Policy takes no style attributes: each element's styles become a
// rule of first-screen.css under a class of its own.
const rules = [];
const escapeText = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttr = (s) => escapeText(s).replace(/"/g, '&quot;');
function html(node) {
  if (node instanceof Text)
    return escapeText(node.value);
  const styles = new Map(node.styles);
  if (node.pixels) {
    for (const [k, v] of surfaceStyles(node.width, node.height, node.pixels))
      styles.set(k, v);
    // A canvas is a layer of its own, and what lies over it is blended onto it there: the same
    // for the picture of it, or the edges of the buttons over it differ by a shade.
    styles.set('will-change', 'transform');
  }
  const attributes = new Map(node.attributes);
  // The surface's picture on an element that is no canvas: an empty canvas of the window's size
  // would still be made and composited for the first frame, which then comes later.
  let tag = node.tagName.toLowerCase();
  if (node.pixels && tag === 'canvas' && attributes.get('class')?.split(' ').includes('surface')) {
    tag = 'div';
    attributes.delete('width');
    attributes.delete('height');
  }
  if (styles.size) {
    const name = 'fs' + rules.length;
    // Important, as a style attribute would be over the page's rules.
    rules.push(`.${name} { ${[...styles].map(([k, v]) => `${k}: ${v} !important`).join('; ')}; }`);
    attributes.set('class', [attributes.get('class'), name].filter(Boolean).join(' '));
  }
  const open = `<${tag}${[...attributes].map(([k, v]) => (v === '' ? ` ${k}` : ` ${k}="${escapeAttr(v)}"`)).join('')}>`;
  return VOID.has(tag) ? open : open + node.children.map(html).join('') + `</${tag}>`;
}

// The window where the program will place it: centred on the viewport less the task bar, as
// the core places a form centred on the screen, in whole pixels.
const [outerWidth, outerHeight] = [main.offsetWidth, main.offsetHeight];
main.style.left = `max(0px, round(down, (100vw - ${outerWidth}px) / 2, 1px))`;
main.style.top = `max(0px, round(down, (100vh - ${taskbarHeight + outerHeight}px) / 2, 1px))`;
main.setAttribute('data-first-screen', '');
for (const t of tasks)
  t.setAttribute('data-first-screen', '');
// The focus where the program puts it, shown by the page's own rules for a focused element.
const focused = document.activeElement;
if (focused instanceof Element && main.contains(focused))
  focused.setAttribute('data-first-focus', '');
const styleCss = readFileSync(join(pageDir, 'style.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
for (const [, selectors, declarations] of styleCss.matchAll(/([^{}]+)\{([^}]*)\}/g)) {
  const focusing = selectors.split(',').map((x) => x.trim()).filter((x) => /:focus(?![-\w])/.test(x));
  if (focusing.length)
    rules.push(`${focusing.map((x) => x.replace(/:focus(?![-\w])/g, '[data-first-focus]')).join(', ')} {${declarations}}`);
}
const windowHtml = html(main);
const tasksHtml = tasks.map(html).join('');

let index = readFileSync(sourceIndex, 'utf8');
const put = (marker, what) => {
  if (index.split(marker).length !== 2)
    throw new Error(`first_screen: ${sourceIndex} must hold ${marker} once`);
  index = index.replace(marker, () => what);
};
put('<div id="desktop"></div>', `<div id="desktop">${windowHtml}</div>`);
put('<div id="taskbar" role="toolbar" aria-label="Панель задач"></div>',
    `<div id="taskbar" role="toolbar" aria-label="Панель задач">${tasksHtml}</div>`);
writeFileSync(join(pageDir, 'index.html'), index);
// Where the page fits its desktop to the screen (a window larger than the viewport, a touch
// screen) or draws it resampled (a fractional ratio), the program's own first frame differs from
// this one: there the page waits for it. Shown there, a window wider than the viewport would also
// widen a phone's page for good.
rules.push(`@media (max-width: ${outerWidth - 1}px), (max-height: ${taskbarHeight + outerHeight - 1}px), ` +
           '(pointer: coarse), (min-resolution: 1.01dppx) and (max-resolution: 1.99dppx) ' +
           '{ [data-first-screen] { display: none !important; } }');
writeFileSync(join(pageDir, 'first-screen.css'),
  '/* Written by the build (first_screen.mjs): the main window\'s first screen. */\n' + rules.join('\n') + '\n');
process.exit(0);
