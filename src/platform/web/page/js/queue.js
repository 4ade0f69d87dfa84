// The page's events to the program: one at a time, in order; a handler that opens a box
// finishes before the next starts. Nothing is sent while a box is open or after the end.
import { state } from './state.js';

const encoder = new TextEncoder();
const queue = [];
let running = null;  // the event being handled, a promise

function call(name, args) {
  return Module.ccall(name, null, args.map(() => 'number'), args, {async: true});
}

function enqueue(run) {
  if (state.modal || state.ended)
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

export function send(name, args) {
  enqueue(() => call(name, args));
}

// The text goes over as bytes with their length: a NUL in it is kept.
export function sendText(id, value) {
  enqueue(() => {
    const bytes = encoder.encode(value);
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    return Promise.resolve(call('quorvel_text', [id, at, bytes.length]))
      .finally(() => Module._free(at));
  });
}

// Resolves once every event sent so far has been handled.
export async function idle() {
  while (running)
    await running;
}
