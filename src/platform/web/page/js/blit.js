// The core's pixels onto the canvases, drawn at device pixels: at a whole device scale each
// pixel an exact block, at a fractional one resampled by area by the core's own routine, the
// one the desktop uses, and below 1 each device pixel the mean of the pixels it covers. What changed is gathered per window and copied once a frame: a handler
// that draws many lines would otherwise copy the same pixels for each of them.
import { deviceScale, onRescale } from './fit.js';
import { windows } from './state.js';

// Every canvas of the page is drawn through this. WebKit shows an accelerated canvas that was
// display: none blank until it is drawn again, and the program draws a face only when it
// changes; read-frequently canvases stay in memory, which costs nothing here: every frame's
// pixels come from the core's memory anyway.
export const context2d = (canvas) => canvas.getContext('2d', {willReadFrequently: true});

let blitFrame = 0;  // the frame that copies the windows' changed pixels, once asked for
const faces = new Set();  // {canvas, bits, width, height}: drawn again at a new scale

// The canvas sized for `width` x `height` core pixels at the scale; true when it was resized,
// which clears it.
function fitCanvas(canvas, width, height) {
  const s = deviceScale();
  const cw = Math.ceil(width * s - 1e-6), ch = Math.ceil(height * s - 1e-6);
  if (canvas.width === cw && canvas.height === ch && canvas.scale === s)
    return false;
  canvas.width = cw;
  canvas.height = ch;
  canvas.scale = s;
  canvas.style.width = cw / s + 'px';
  canvas.style.height = ch / s + 'px';
  return true;
}

export function blit(id, bits, width, height, stride, x, y, w, h) {
  const win = windows.get(id);
  if (!win)
    return;
  win.bits = bits;
  win.stride = stride;
  win.size = [width, height];
  if (fitCanvas(win.canvas, width, height))
    win.dirty = {left: 0, top: 0, right: width, bottom: height};  // resizing cleared it
  const d = win.dirty;
  win.dirty = d ? {
    left: Math.min(d.left, x), top: Math.min(d.top, y),
    right: Math.max(d.right, x + w), bottom: Math.max(d.bottom, y + h),
  } : {left: x, top: y, right: x + w, bottom: y + h};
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
    drawPixels(win.canvas, win.ctx, win.bits, win.size[0], win.size[1], win.stride,
               d.left, d.top, d.right - d.left, d.bottom - d.top);
  }
}

// A panel's or group box's face: the core's pixels of it, `width` words a row.
export function showFace(canvas, bits, width, height) {
  for (const f of faces)
    if (f.canvas === canvas || !f.canvas.isConnected)
      faces.delete(f);
  faces.add({canvas, bits, width, height});
  fitCanvas(canvas, width, height);
  drawPixels(canvas, context2d(canvas), bits, width, height, width, 0, 0, width, height);
}

onRescale(() => {
  for (const win of windows.values())
    if (win.size && fitCanvas(win.canvas, win.size[0], win.size[1])) {
      win.dirty = {left: 0, top: 0, right: win.size[0], bottom: win.size[1]};
      if (!blitFrame)
        blitFrame = requestAnimationFrame(copyChanged);
    }
  for (const f of [...faces])
    if (f.canvas.isConnected)
      showFace(f.canvas, f.bits, f.width, f.height);
    else
      faces.delete(f);
});

// Core pixels [x, x + w) x [y, y + h) of a surface of `width` x `height`, `stride` words a row,
// onto the canvas at its scale.
function drawPixels(canvas, ctx, bits, width, height, stride, x, y, w, h) {
  if (w <= 0 || h <= 0)
    return;
  const s = canvas.scale ?? 1;
  if (s === 1) {
    putWords(ctx, bits >> 2, stride, x, y, w, h);
    return;
  }
  const x0 = Math.floor(x * s), y0 = Math.floor(y * s);
  const x1 = Math.min(canvas.width, Math.ceil((x + w) * s)), y1 = Math.min(canvas.height, Math.ceil((y + h) * s));
  if (x1 <= x0 || y1 <= y0)
    return;
  const out = Module._quorvel_resample(bits, width, height, stride, s, x0, y0, x1, y1);
  putWords(ctx, out >> 2, x1 - x0, 0, 0, x1 - x0, y1 - y0, x0, y0);
}

// Core pixels are 0xFFRRGGBB words from word `base`; a canvas wants R, G, B, A bytes. The
// block [x, x + w) x [y, y + h) goes to the canvas at (toX, toY), by default where it is.
function putWords(ctx, base, stride, x, y, w, h, toX = x, toY = y) {
  const image = ctx.createImageData(w, h);
  const out = new Uint32Array(image.data.buffer);
  const words = Module.HEAPU32;
  let o = 0;
  for (let j = 0; j < h; ++j) {
    let at = base + (y + j) * stride + x;
    for (let i = 0; i < w; ++i) {
      const p = words[at++];
      out[o++] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
    }
  }
  ctx.putImageData(image, toX, toY);
}
