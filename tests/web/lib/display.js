// A private X display with a window manager for the browsers that need a real window: headless
// Firefox never has the document's focus, and WebKitGTK's MiniBrowser has no headless mode.
import { spawn, execFileSync } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';

async function until(what, ok, child, tries = 100) {
  for (let i = 0; i < tries; ++i) {
    if (ok()) return;
    if (child.exitCode !== null) break;
    await sleep(100);
  }
  throw new Error(`${what} did not come up`);
}

// What is still running when the test process ends goes with it.
const running = new Set();
process.on('exit', () => {
  for (const child of running) child.kill('SIGKILL');
});
export function track(child) {
  running.add(child);
  child.once('exit', () => running.delete(child));
  return child;
}

function stop(child) {
  return new Promise((done) => {
    if (!child || child.exitCode !== null || child.signalCode !== null) return done();
    const kill = setTimeout(() => child.kill('SIGKILL'), 2000);
    child.once('exit', () => {
      clearTimeout(kill);
      done();
    });
    child.kill('SIGTERM');
  });
}

// Starts `command`, which prints what its users need on its first line, and resolves to
// [process, that line]; on failure stops it and the processes in `after`.
async function firstLine(what, command, args, after = []) {
  const child = track(spawn(command, args, { stdio: ['ignore', 'pipe', 'ignore'] }));
  child.on('error', () => {});
  let said = '';
  child.stdout.on('data', (b) => { said += b; });
  try {
    await until(what, () => /\n/.test(said), child, 100);
  } catch (e) {
    for (const p of [child, ...after])
      await stop(p);
    throw e;
  }
  return [child, said.trim()];
}

// { display, env, close() }: Xvfb on a display number it finds free itself, openbox managing it.
export async function startDisplay({ width = 1400, height = 1000 } = {}) {
  const [xvfb, number] = await firstLine('Xvfb', 'Xvfb',
    ['-displayfd', '1', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp']);
  const display = `:${number}`;
  // A session bus of the display's own: without one, the browsers' libraries start one through
  // X that outlives the tests.
  const [bus, address] = await firstLine('the session bus', 'dbus-daemon',
    ['--session', '--nofork', '--print-address=1'], [xvfb]);
  const env = { ...process.env, DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: address };
  delete env.WAYLAND_DISPLAY;
  // openbox announces itself on the root window once it manages the screen; under load it
  // sometimes gives up at the start, and a second one comes up.
  const managed = () => {
    try {
      return /window id/.test(execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'],
        { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
    } catch {
      return false;
    }
  };
  let wm;
  for (let attempt = 1; ; ++attempt) {
    wm = track(spawn('openbox', [], { env, stdio: ['ignore', 'ignore', 'pipe'] }));
    wm.on('error', () => {});
    let complaint = '';
    wm.stderr.on('data', (b) => { complaint += b; });
    try {
      await until('openbox', managed, wm);
      break;
    } catch (e) {
      await stop(wm);
      if (attempt === 2) {
        await stop(bus);
        await stop(xvfb);
        throw new Error(`${e.message} on ${display}: ${complaint.trim().split('\n').slice(-3).join(' / ')}`);
      }
    }
  }
  return {
    display,
    env,
    async close() {
      await stop(wm);
      await stop(bus);
      await stop(xvfb);
    },
  };
}
