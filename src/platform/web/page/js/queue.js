// The page's events to the program: one at a time, in order; a handler that opens a box
// finishes before the next starts. Nothing is sent while a box is open or after the end.
import { state } from './state.js';

const encoder = new TextEncoder();
const queue = [];
let running = null;  // the event being handled, a promise

export function call(name, args) {
  return Module.ccall(name, null, args.map(() => 'number'), args, {async: true});
}

// Whether the event was taken.
export function enqueue(run) {
  if (state.modal || state.ended)
    return false;
  queue.push(run);
  if (!running)
    pump();
  return true;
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

const latest = new Map();  // key -> the arguments of its event still waiting in the queue

// For reports of a state (a size, a scroll position) that only the last one counts of: while
// one under `key` waits in the queue, a new one takes its place there.
export function sendLatest(key, name, args) {
  const waiting = latest.get(key);
  if (waiting) {
    waiting.args = args;
    return;
  }
  const entry = {args};
  latest.set(key, entry);  // before: the queue may run it at once
  if (!enqueue(() => {
    latest.delete(key);
    return call(name, entry.args);
  }))
    latest.delete(key);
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
