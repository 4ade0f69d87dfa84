// What the page knows of the program: its windows, controls and menu items under the numbers
// the C++ side gave them, the flags the rooms share, and the program's memory.

export const windows = new Map();   // form id -> {el, bar, host, client, canvas, ctx, menubar, ...}
export const controls = new Map();  // control id -> {el, form, kind}
export const menuItems = new Map(); // item id -> {el, form, parent, menu, id}

export const state = {
  modal: 0,            // boxes open: no event goes to the program meanwhile
  ended: false,        // the program has ended
  activeForm: 0,
  coreFocus: false,    // the focus moves by the program's word: not reported back
  pointerFocus: false, // the focus that comes now is the pointer's, not the keyboard's
};

export const desktop = () => document.getElementById('desktop');

export const css = (c) => '#' + (c & 0xFFFFFF).toString(16).padStart(6, '0');

const decoder = new TextDecoder();
// A text of the program's, as pointer and length: a NUL in it is kept.
export function text(ptr, length) {
  return decoder.decode(Module.HEAPU8.subarray(ptr, ptr + length));
}

// A record of the C++ side's as one object: `count` fields from `fields` (PageField in
// backend.cpp), each four words: its key as a C string, a number, a text's pointer and length
// (a length of -1: the field is the number).
export function record(fields, count) {
  const words = Module.HEAP32, pointers = Module.HEAPU32, bytes = Module.HEAPU8;
  const out = {};
  for (let k = 0; k < count; ++k) {
    const at = (fields >> 2) + 4 * k;
    const key = pointers[at];
    let end = key;
    while (bytes[end])
      ++end;
    const length = words[at + 3];
    out[text(key, end - key)] = length < 0 ? words[at + 1] : text(pointers[at + 2], length);
  }
  return out;
}

export function formOf(el) {
  const w = el && el.closest ? el.closest('.window') : null;
  return w ? Number(w.dataset.id) : 0;
}

export function controlOf(el) {
  while (el && el !== document.body) {
    if (el.dataset && el.dataset.control)
      return Number(el.dataset.control);
    el = el.parentElement;
  }
  return 0;
}
