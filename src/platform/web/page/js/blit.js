// The core's pixels onto the canvases. What changed is gathered per window and copied once a
// frame: a handler that draws many lines would otherwise copy the same pixels for each of them.
import { windows } from './state.js';

// Every canvas of the page is drawn through this. WebKit shows an accelerated canvas that was
// display: none blank until it is drawn again, and the program draws a face only when it
// changes; read-frequently canvases stay in memory, which costs nothing here: every frame's
// pixels come from the core's memory anyway.
export const context2d = (canvas) => canvas.getContext('2d', {willReadFrequently: true});

let blitFrame = 0;  // the frame that copies the windows' changed pixels, once asked for

export function blit(id, bits, width, height, stride, x, y, w, h) {
  const win = windows.get(id);
  if (!win)
    return;
  if (win.canvas.width !== width || win.canvas.height !== height) {
    win.canvas.width = width;
    win.canvas.height = height;
    win.canvas.style.width = width + 'px';
    win.canvas.style.height = height + 'px';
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
}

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

// Core pixels are 0xFFRRGGBB words; a canvas wants R, G, B, A bytes.
export function putPixels(ctx, bits, stride, x, y, w, h) {
  if (w <= 0 || h <= 0)
    return;
  const image = ctx.createImageData(w, h);
  const out = new Uint32Array(image.data.buffer);
  const words = Module.HEAPU32;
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
